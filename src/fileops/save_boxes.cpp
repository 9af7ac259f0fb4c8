/*
 * Puts the save flow's boxes on the canvas centre and waits for a click on them. A box is built,
 * placed under a tag, and that same tag is then handed to the wait, so the two must agree. Only
 * the question passes the outcome of its wait back to the caller; the other boxes just hold the
 * flow up until their wait returns. The result box is a small grid of labels over one button, its
 * folder and file texts first cut down to a fixed number of characters.
 */
#include "fileops/save_boxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/texts.h"
#include "core/viewer.h"

namespace {

constexpr const char* question_colour = "pink";
constexpr const char* result_button_colour = "yellow";
constexpr const char* label_colour = "pink";
constexpr int question_width_chars = 25;
constexpr double cancel_below_pixels = 70;  // the cancel box's centre under the canvas centre
constexpr int name_failure_width_chars = 40;
constexpr int warning_width_chars_english = 30;
constexpr int warning_width_chars_japanese = 32;
constexpr int warning_height_lines = 3;
// The caption column and the text column together take 10 + 25 = 35 characters, the width asked
// for the button beneath them.
constexpr int result_caption_chars = 10;
constexpr int result_button_chars = 35;
constexpr int result_button_border_pixels = 1;
constexpr int label_side_pixels = 2;  // inside a label, left and right of its text
constexpr const char* shortened_mark = ".. ";

double centre_x(const Viewer& v) { return v.canvas_width / 2.0; }
double centre_y(const Viewer& v) { return v.canvas_height / 2.0; }

// `below` is logical, like the box.
void place_at_centre(Viewer& v, QWidget* box, double below, const char* tag) {
    // Only the offset is scaled, since the centre is already in canvas units: at a screen_ratio of
    // 2, 70 logical pixels become 140.
    place_box(v, box, centre_x(v), centre_y(v) + below * v.screen_ratio, platform::Anchor::center,
              QString::fromUtf8(tag));
}

// The last n code points, or the whole text when it has no more than n. Counting code points
// rather than UTF-16 units keeps a cut from splitting a surrogate pair.
QString last_code_points(const QList<uint>& code_points, qsizetype n) {
    const qsizetype from = std::max<qsizetype>(0, code_points.size() - n);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(code_points.constData() + from),
                             code_points.size() - from);
}

QLabel* result_label(const QString& text, int width_chars, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(message_font());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: black; padding: 0 %2px; }")
            .arg(QColor(QString::fromUtf8(label_colour)).name())
            .arg(label_side_pixels));
    // The padding comes on top of the characters, 2 pixels on either side, so 4 are added. As a
    // minimum, it lets a wider text stretch its column.
    label->setMinimumWidth(box_chars_width(width_chars) + 2 * label_side_pixels);
    return label;
}

}  // namespace

// The blank counts towards the limit. A text of 24 characters becomes 25 with it and is returned
// whole; one of 25 becomes 26 and is shortened to the mark and 22 more, which are its last 21
// characters and the blank. An empty text gives a single blank.
QString result_text(const QString& text) {
    QString tail = last_code_points(text.toUcs4(), result_text_chars) + u' ';
    const QList<uint> code_points = tail.toUcs4();
    if (code_points.size() <= result_text_chars) return tail;
    // The mark is plain ASCII, so its UTF-16 size equals its code points: 25 - 3 = 22.
    const qsizetype kept = result_text_chars - QString::fromUtf8(shortened_mark).size();
    return QString::fromUtf8(shortened_mark) + last_code_points(code_points, kept);
}

Stall ask_save(Viewer& v) {
    place_at_centre(v,
                    make_box_button(v, text(TextId::save_question, v.eng1jp0),
                                    QString::fromUtf8(question_colour), Stall::continued,
                                    {question_width_chars}),
                    0, save_question_tag);
    place_at_centre(
        v,
        make_box_button(v, text(TextId::save_cancel, v.eng1jp0), QString::fromUtf8(question_colour),
                        Stall::cancelled, {question_width_chars}),
        cancel_below_pixels, cancel_question_tag);
    // Both tags go into one wait, so a click on either box ends it; the Stall given to the clicked
    // box tells the answers apart.
    return wait_for_click(
        v, question_wait_seconds,
        {QString::fromUtf8(cancel_question_tag), QString::fromUtf8(save_question_tag)},
        QuitDuringWait::immediate);
}

void name_generation_failed(Viewer& v) {
    place_at_centre(v,
                    make_box_button(v, text(TextId::name_generation_failed, v.eng1jp0),
                                    QString::fromUtf8(question_colour), Stall::continued,
                                    {name_failure_width_chars}),
                    0, message_tag);
    wait_for_click(v, box_wait_seconds, {QString::fromUtf8(message_tag)},
                   QuitDuringWait::immediate);
}

void warning_message(Viewer& v) {
    const int width = v.eng1jp0 == 0 ? warning_width_chars_japanese : warning_width_chars_english;
    place_at_centre(
        v,
        make_box_button(v, text(TextId::save_failed, v.eng1jp0), QString::fromUtf8(question_colour),
                        Stall::continued, {width, warning_height_lines}),
        0, warning_tag);
    // No quit mode is passed here, unlike in the two waits above, so a quit request doesn't cut
    // the flow short.
    wait_for_click(v, box_wait_seconds, {QString::fromUtf8(warning_tag)});
}

void show_save_result(Viewer& v, const QString& folder, const QString& base) {
    // Labels and button become children of this frame, so the single tag it is placed under covers
    // them all.
    auto* box = new QFrame;
    box->setFrameShape(QFrame::NoFrame);
    box->setLineWidth(0);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(
        result_label(text(TextId::save_result_folder, v.eng1jp0), result_caption_chars, box), 1, 0);
    grid->addWidget(result_label(result_text(folder), result_text_chars, box), 1, 1);
    grid->addWidget(
        result_label(text(TextId::save_result_file, v.eng1jp0), result_caption_chars, box), 2, 0);
    grid->addWidget(result_label(result_text(base), result_text_chars, box), 2, 1);
    QPushButton* button = make_box_button(v, text(TextId::save_result_button, v.eng1jp0),
                                          QString::fromUtf8(result_button_colour), Stall::continued,
                                          {result_button_chars, 0, result_button_border_pixels});
    button->setMaximumWidth(QWIDGETSIZE_MAX);  // at least 35 characters, stretched to the labels
    button->setParent(box);
    grid->addWidget(button, 3, 0, 1, 2);
    place_at_centre(v, box, 0, message_tag);
    wait_for_click(v, box_wait_seconds,
                   {QString::fromUtf8(message_tag), QString::fromUtf8(saved_preview_tag)});
}
