#pragma once
// Names and looks that several subsystems share, so that each has one spelling.
//
// The canvas tags of the picture canvas: every item is drawn with one of these and removed by
// it, so a misspelt tag leaves an item on the canvas for good. Tags are used as QString
// (QString::fromUtf8(tag)); the values are fixed, other parts of the program and its tests look
// items up by them.
//
// The wheel notch belongs to the toolkit layer, which turns wheel events into notches:
// platform::wheel_notch in platform/window_bindings.h.
#include <QFont>
#include <QString>

class QColor;

// --- Canvas tags -------------------------------------------------------------------------
inline constexpr const char* picture_tag = "picture";    // the picture item (can1)
inline constexpr const char* panel_tag = "uno";          // the control panel's window item
inline constexpr const char* subwindow_tag = "zentai";   // sub-window: thumbnail, frame, crop box
inline constexpr const char* help_box_tag = "help_tag";  // help boxes of help mode
inline constexpr const char* splash_tag = "init";        // the start-up box
inline constexpr const char* warning_tag = "warning";    // folder warning box, save failure box
inline constexpr const char* message_tag = "message";    // save result box, name failure box
inline constexpr const char* save_question_tag = "message1";    // the save question's save box
inline constexpr const char* cancel_question_tag = "message2";  // and its cancel box
inline constexpr const char* renewed_tag = "renewed";           // renew result box
inline constexpr const char* saved_preview_tag = "savedimage";  // preview of a written picture

// --- Message boxes ------------------------------------------------------------------------
// Every message box (the click-to-continue boxes, the start-up box, the message of a failure
// that ends the program) is written in "Arial 14 bold".
inline constexpr const char* message_font_family = "Arial";
inline constexpr int message_font_points = 14;
inline constexpr QFont::Weight message_font_weight = QFont::Bold;
// A box button: black text on its colour, a raised border of that colour around a small margin.
inline constexpr const char* message_text_colour = "black";
inline constexpr int message_border_pixels = 2;
inline constexpr int message_padding_pixels = 4;

QFont message_font();
// The style sheet of a box button with background `colour` and a border of that width.
QString message_box_style(const QColor& colour, int border_pixels = message_border_pixels);
