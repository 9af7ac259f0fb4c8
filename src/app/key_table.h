#pragma once
// The keys of the viewer, bound on the window whatever has the focus. A row names the handler it
// calls; where several keys share one handler (the digit keys of the size modes) the row also
// holds the argument that tells them apart.
#include <span>

struct Viewer;

// Where a key's line stands in --help and the manual page: in the README's order, next and
// previous together, the speed steps together, the size modes from 1 to 4.
enum class HelpPlace {
    next_picture,
    previous_picture,
    speed_down,
    speed_up,
    stop,
    fast,
    seq,
    sub_window,
    size_1,
    size_2,
    size_3,
    size_4,
    jump,
    panel,
    full_screen,
    quit,
};

struct KeyRow {
    constexpr KeyRow(HelpPlace place, int key, const char* text, const char* what,
                     void (*handler)(Viewer&))
        : place(place), key(key), text(text), what(what), handler(handler) {}
    constexpr KeyRow(HelpPlace place, int key, const char* text, const char* what,
                     void (*handler)(Viewer&, int), int argument)
        : place(place),
          key(key),
          text(text),
          what(what),
          handler_with_argument(handler),
          argument(argument) {}

    void run(Viewer& v) const {
        if (handler) handler(v);
        if (handler_with_argument) handler_with_argument(v, argument);
    }

    HelpPlace place;   // rows of one place do the same and share one line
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
