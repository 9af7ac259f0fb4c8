#include "core/click_box.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>

#include "core/constants.h"
#include "core/frame_schedule.h"
#include "core/pauses.h"
#include "core/viewer.h"

namespace {

// A text of more lines than the box is high shows its middle lines, as a centred text that the
// box cuts off at its top and bottom edges would.
QString lines_shown(const QString& text, int height_lines) {
    const QStringList lines = text.split(u'\n');
    if (height_lines <= 0 || lines.size() <= height_lines) return text;
    return lines.mid((lines.size() - height_lines) / 2, height_lines).join(u'\n');
}

}  // namespace

int box_chars_width(int chars) {
    return QFontMetrics(message_font()).horizontalAdvance(QString(chars, u'0'));
}

void xto1(Viewer& v) { v.stall = Stall::continued; }

void xto2(Viewer& v) { v.stall = Stall::cancelled; }

QPushButton* make_box_button(Viewer& v, const QString& text, const QString& colour, Stall command,
                             BoxShape shape) {
    // A button takes "&" for the mark of its shortcut letter; the box shows its text as it is.
    auto* button =
        new QPushButton(lines_shown(text, shape.height_lines).replace(u'&', QStringLiteral("&&")));
    button->setFont(message_font());
    button->setStyleSheet(message_box_style(QColor(colour), shape.border_pixels));
    const int frame = 2 * (shape.border_pixels + message_padding_pixels);
    if (shape.width_chars > 0) button->setFixedWidth(box_chars_width(shape.width_chars) + frame);
    if (shape.height_lines > 0)
        button->setFixedHeight(QFontMetrics(button->font()).lineSpacing() * shape.height_lines +
                               frame);
    // A box clicked twice only sets stall twice: the command has no other effect.
    QObject::connect(button, &QPushButton::clicked, button, [&v, command] {
        if (command == Stall::cancelled) {
            xto2(v);
        } else {
            xto1(v);
        }
    });
    return button;
}

void place_box(Viewer& v, QWidget* widget, double x, double y, platform::Anchor anchor,
               const QString& tag) {
    v.canvas->create_window(x, y, widget, anchor, {tag});
}

Stall wait_for_click(Viewer& v, double period_s, const QStringList& tags, QuitDuringWait quit) {
    const int quitnow_before = v.quitnow;
    if (quit == QuitDuringWait::immediate) v.quitnow = 1;
    v.stall = Stall::waiting;
    while (v.stall == Stall::waiting) {
        const long pumps_before = v.pump.pumps();
        sleeploop(v, period_s);
        // A period shorter than one frame holds no whole frame: pump once per frame anyway, or
        // the wait would spin without ever seeing the click.
        if (v.pump.pumps() == pumps_before) {
            frame_after_one_period(v);
        }
    }
    if (quit == QuitDuringWait::immediate) v.quitnow = quitnow_before;
    // The canvas may have been rebuilt during the wait (film reel, resize): the box went with the
    // old one, and removing by tag on the present canvas is then harmless.
    for (const QString& tag : tags) v.canvas->remove(tag);
    return v.stall;
}
