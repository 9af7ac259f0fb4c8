#pragma once
// The steering controls: speed steps, stop, fast, SEQ mode, sub-window switch and the steps to
// the next and the previous picture. Each control has a button handler and a key handler that
// change the state alike; a key handler refreshes its panel button only while the panel is
// shown, because showing the panel rebuilds every button from the state anyway.
struct Viewer;

// Button handlers (panel commands).
void next(Viewer& v);
void back(Viewer& v);
void scrolldown(Viewer& v);
void scrollup(Viewer& v);
void sbutton(Viewer& v);
void fastscroll(Viewer& v);
void renzokubutton(Viewer& v);
void zbutton(Viewer& v);

// Key handlers (the key event carries nothing they use).
void next2(Viewer& v);
void back2(Viewer& v);
void scrolldown2(Viewer& v);
void scrollup2(Viewer& v);
void sbutton2(Viewer& v);
void fastscroll2(Viewer& v);
void renzokubutton2(Viewer& v);
void zbutton2(Viewer& v);
