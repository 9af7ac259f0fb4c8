#pragma once
// The keys of the viewer, bound on the window whatever has the focus. A row names the handler it
// calls; where several keys share one handler (the digit keys of the size modes) the row also
// holds the argument that tells them apart.
#include <span>

struct Viewer;

struct KeyRow {
    constexpr KeyRow(int key, const char* text, const char* what, void (*handler)(Viewer&))
        : key(key), text(text), what(what), handler(handler) {}
    constexpr KeyRow(int key, const char* text, const char* what, void (*handler)(Viewer&, int),
                     int argument)
        : key(key), text(text), what(what), handler_with_argument(handler), argument(argument) {}

    void run(Viewer& v) const {
        if (handler) handler(v);
        if (handler_with_argument) handler_with_argument(v, argument);
    }

    int key;           // Qt::Key of a named key (space, arrows, Escape); 0 when `text` names it
    const char* text;  // exact text of a letter or digit key; empty for a named key
    const char* what;  // what the key does, as --help and the manual page list it
    void (*handler)(Viewer&) = nullptr;
    void (*handler_with_argument)(Viewer&, int) = nullptr;
    int argument = 0;
};

// Every row, in the order of binding.
std::span<const KeyRow> key_rows();
// The key's name as the user reads it: the letter or digit, or the named key's name ("space",
// "Down", "Page Down", "F11").
const char* key_name(const KeyRow& row);
// Binds every row on the viewer's window (start-up does it once, through its operation slot).
void bind_key_table(Viewer& v);
