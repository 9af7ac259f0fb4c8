#pragma once
// Help mode: while it is on, the pointer resting on a panel control shows a yellow box that
// explains it, and leaving the control removes the box. Every builder of a panel widget binds
// that hover pair while help mode is on, so a control rebuilt by its own command keeps it.
#include <QSize>

#include "panel/panel_refresh.h"

class QFont;
class QWidget;
struct Viewer;

inline constexpr const char* help_tag = "help_tag";  // the boxes, and nothing else

// The Help button: help mode on or off, and the panel rebuilt to show it (boxes on the screen
// go at once).
void helpon(Viewer& v);
// The box of `widget`'s control in the present language, with the folder paths of this moment.
void show_help(Viewer& v, PanelWidget widget);
// Removes every help box.
void erase(Viewer& v);
// While help mode is on: entering `built` shows the help of `widget`, leaving it erases. Does
// nothing for controls without help.
void bind_help_hover(Viewer& v, PanelWidget widget, QWidget* built);
// The pixel size of a box of `lines` x `chars` in `font`, its frame and margins included.
QSize help_box_size(const QFont& font, int lines, int chars);
