/*
 * Builds the font and the button style sheet of message boxes from the shared constants.
 */
#include "core/constants.h"

#include <QColor>

QFont message_font() {
    return QFont(QString::fromUtf8(message_font_family), message_font_points, message_font_weight);
}

QString message_box_style(const QColor& colour, int border_pixels) {
    // Each later arg() fills the lowest marker left, so border must precede padding.
    return QStringLiteral(
               "QPushButton { background-color: %1; color: %2; "
               "border: %3px outset %1; padding: %4px; }")
        .arg(colour.name(), QString::fromUtf8(message_text_colour))
        .arg(border_pixels)
        .arg(message_padding_pixels);
}
