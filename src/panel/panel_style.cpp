/*
 * Measures panel buttons and colours them. A PanelButton keeps its raw label and a width in
 * characters; sizeHint turns these into pixels at each call, through button_width_px when the
 * width is positive and from the widest line otherwise. set_named_background replaces the button's
 * whole style sheet, so a second call drops the first.
 */
#include "panel/panel_style.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {
constexpr int named_border_px = 2;
constexpr int border_shade_percent = 130;  // darker() factor of the raised border
}  // namespace

int button_width_px(const QFont& font, int chars) {
    return chars * QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) +
           2 * button_side_margin_px;
}

// Only the text handed to QPushButton gets its "&" doubled; label_ stays raw because sizeHint
// measures what is shown, and a doubled "&" would count twice.
PanelButton::PanelButton(const QString& label, int width_chars, QWidget* parent)
    : QPushButton(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")), parent),
      label_(label),
      width_chars_(width_chars) {
    // Every panel widget fills its whole cell.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Keys belong to the window; a focused button would take the space key for itself.
    setFocusPolicy(Qt::NoFocus);
}

QSize PanelButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const QStringList lines = label_.split(QLatin1Char('\n'));
    int width = 0;
    if (width_chars_ > 0) {
        width = button_width_px(font(), width_chars_);
    } else {
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        width += 2 * button_side_margin_px;
    }
    // Two lines of 15 px give 2 * 15 + 2 * 3 = 36 px; an empty label still splits into one line.
    return {width, static_cast<int>(lines.size()) * metrics.height() + 2 * button_end_margin_px};
}

QSize PanelButton::minimumSizeHint() const { return sizeHint(); }

void set_named_background(QPushButton* button, const QColor& colour, bool left_text) {
    const QString align =
        left_text ? QStringLiteral("text-align: left; padding-left: 2px;") : QString();
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: %2px outset %3; %4 }"
                       "QPushButton:pressed { border-style: inset; }")
            .arg(colour.name())
            .arg(named_border_px)
            .arg(colour.darker(border_shade_percent).name(), align));
}

QColor named_colour(const char* name) { return QColor::fromString(QLatin1String(name)); }
