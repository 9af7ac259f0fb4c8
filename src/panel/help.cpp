#include "panel/help.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextOption>

#include "core/viewer.h"
#include "panel/help_table.h"
#include "panel/panel_show.h"

namespace {

constexpr const char* box_colour = "yellow";
constexpr int box_frame_px = 1;
constexpr int box_margin_px = 1;  // between the frame and the text

// Enter and leave of one widget; it belongs to that widget and goes with it.
class HelpHover : public QObject {
public:
    HelpHover(QWidget* widget, Viewer& v, PanelWidget id) : QObject(widget), v_(v), id_(id) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) show_help(v_, id_);
        if (event->type() == QEvent::Leave) erase(v_);
        return false;
    }

private:
    Viewer& v_;
    PanelWidget id_;
};

// The toolkit's multi-line text box; a line longer than the box goes on in its next line.
QWidget* make_box(const QString& text, HelpSize size) {
    auto* box = new QPlainTextEdit(text);
    box->setReadOnly(true);
    // The keys belong to the window, whatever lies under the pointer.
    box->setFocusPolicy(Qt::NoFocus);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(box_margin_px);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: black; "
                                      "border: %2px solid black; }")
                           .arg(QColor(box_colour).name())
                           .arg(box_frame_px));
    box->setFixedSize(help_box_size(box->font(), size.lines, size.chars));
    return box;
}

}  // namespace

QSize help_box_size(const QFont& font, int lines, int chars) {
    const QFontMetrics metrics(font);
    const int around = 2 * (box_frame_px + box_margin_px);
    return {chars * metrics.horizontalAdvance(QLatin1Char('0')) + around,
            lines * metrics.lineSpacing() + around};
}

void helpon(Viewer& v) {
    v.ghelp = 1 - v.ghelp;
    erase(v);
    dispbuttons(v);
}

void show_help(Viewer& v, PanelWidget widget) {
    const HelpEntry* entry = help_entry(widget);
    if (!entry || !v.canvas) return;
    QWidget* box = make_box(help_text(*entry, v, v.eng1jp0), help_size(*entry, v.eng1jp0));
    // The places are logical, like the panel they point at.
    const QPointF at = entry->place * v.screen_ratio;
    v.canvas->create_window(at.x(), at.y(), box, platform::Anchor::north_west,
                            {QString::fromLatin1(help_tag)});
}

void erase(Viewer& v) {
    if (v.canvas) v.canvas->remove(QString::fromLatin1(help_tag));
}

void bind_help_hover(Viewer& v, PanelWidget widget, QWidget* built) {
    if (v.ghelp != 1 || !help_entry(widget)) return;
    new HelpHover(built, v, widget);
}
