#pragma once
// The position slider and the position counter: where count1 lies in the list, and a jump to
// another picture on release of the slider.
//
// Up to 100 pictures the slider has one step per picture; beyond that it always has 100 steps
// and the position is scaled to them.
#include <functional>

class QWidget;
struct Viewer;

inline constexpr int slider_steps_max = 100;
// A value the slider has kept this many frame periods before its release has its picture
// prepared: a drag moves the value about once a frame, so a fast one over the folder starts no
// preparation, and one that stops on its target has it under way at once.
inline constexpr int slider_rest_frames = 2;

// Largest slider value for `count` pictures (the range starts at 1).
int slider_top(int count);
// The slider value that shows picture `count1` of `count`.
int slider_value(int count, int count1);
// The picture that slider value `x` names among `count` pictures.
int slider_picture(int count, int x);

// scbutton: builds the slider and the counter anew from count and count1 and places them.
void scbutton(Viewer& v);
// renewbuttoncount1: builds the counter anew with the current count1.
void renewbuttoncount1(Viewer& v);
// scale2: the slider's release: jumps to the picture its value names.
void scale2(Viewer& v);
// A new slider in the panel's container (which must exist), set from count and count1, that
// runs `on_release` on the release of the left button; its row of the panel table places it.
QWidget* make_position_slider(const Viewer& v, std::function<void()> on_release);
