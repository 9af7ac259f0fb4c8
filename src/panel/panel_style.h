#pragma once
// How panel widgets look: widths counted in characters of the default font, and backgrounds in
// the system's named colours painted over the whole widget.
#include <QColor>
#include <QPushButton>

// Extra pixels around a button's text, on each side. The width of "n characters" is n times the
// advance of the digit 0 in the button's font plus twice the side margin; the 2 px of a border
// and 2 px of padding.
inline constexpr int button_side_margin_px = 4;
inline constexpr int button_end_margin_px = 3;  // above and below the text lines

// Pixel width of `chars` characters of `font` inside a button, margins included.
int button_width_px(const QFont& font, int chars);

// A button whose requested size is that of its text, or of a fixed number of characters when
// `width_chars` > 0. The toolkit's own minimum widths would make the three-character arrow
// buttons as wide as the labelled ones. The label is shown as it stands: an "&" is a character,
// not the toolkit's shortcut marker ("see & delete").
class PanelButton : public QPushButton {
public:
    PanelButton(const QString& label, int width_chars, QWidget* parent);
    // The text as shown, without the escaping that keeps "&" visible.
    const QString& label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QString label_;
    int width_chars_;
};

// Paints `colour` over the whole button, border included, instead of the style's shaded
// button face; a style's own palette tint would only colour part of it. `left_text` moves the
// label to the left edge.
void set_named_background(QPushButton* button, const QColor& colour, bool left_text = false);
// The system's colour names ("pink", "yellow", "red", "green", "blue", "brown", "white",
// "black"): the SVG colours, #FFC0CB for pink.
QColor named_colour(const char* name);
