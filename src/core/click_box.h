#pragma once
// Click-to-continue boxes: the modal wait of every message box. There is no toolkit main loop, so
// the wait pumps the events itself until the box's button sets stall; the window stays live
// meanwhile (panel, keys and quit requests all run inside the wait).
#include <QFont>
#include <QString>
#include <QStringList>

#include "core/constants.h"
#include "core/hand_over_states.h"
#include "platform/canvas.h"

class QPushButton;
struct Viewer;

inline constexpr double box_wait_seconds = 1.0;       // a click is acted on within this
inline constexpr double question_wait_seconds = 0.1;  // the save question answers faster

// The width in pixels of `chars` characters of the message font.
int box_chars_width(int chars);

// A box's size: a dimension given as 0 is the natural size of the text.
struct BoxShape {
    int width_chars = 0;   // width in characters of the message font
    int height_lines = 0;  // height in text lines; a longer text shows its middle lines
    int border_pixels = message_border_pixels;
};

// The commands of the boxes: which box was clicked is read from stall after the wait.
void xto1(Viewer& v);  // stall = continued
void xto2(Viewer& v);  // stall = cancelled

// A button for a box: `text` may hold "\n" (centred lines) and is shown as it stands (an "&" too,
// which the button's own text holds doubled), `colour` is a colour name or #RRGGBB,
// `command` continued gives it the command xto1, cancelled xto2. Owned by the caller until it is placed on a
// canvas.
QPushButton* make_box_button(Viewer& v, const QString& text, const QString& colour,
                             Stall command = Stall::continued, BoxShape shape = {});

// Puts `widget` on the picture canvas as a window item with `tag`.
void place_box(Viewer& v, QWidget* widget, double x, double y, platform::Anchor anchor,
               const QString& tag);

// How a quit request is treated while the wait runs: the save and renew flows can't be resumed
// by the display loop in time, so there a quit ends the program at once (quitnow).
enum class QuitDuringWait { deferred, immediate };

// Sets stall = waiting, pumps (through sleeploop with `period_s`) until a box's command sets stall,
// then removes every item with one of `tags`. Returns stall: which command ended the wait.
Stall wait_for_click(Viewer& v, double period_s, const QStringList& tags,
                     QuitDuringWait quit = QuitDuringWait::deferred);
