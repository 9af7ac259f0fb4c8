#pragma once
// The keys of the viewer, bound on the window whatever has the focus. A row names the handler it
// calls and the argument it calls it with.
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

// Every key's handler takes the row's argument, which tells apart the keys that share one
// handler (the digit keys of the size modes); a handler that needs none is bound through
// ignoring_argument.
using KeyHandler = void (*)(Viewer& v, int argument);

template <void (*handler)(Viewer&)>
void ignoring_argument(Viewer& v, int /*argument*/) {
    handler(v);
}

struct KeyRow {
    void run(Viewer& v) const { handler(v, argument); }

    HelpPlace place;   // rows of one place do the same and share one line
    int key;           // Qt::Key of a named key (space, arrows, Escape); 0 when `text` names it
    const char* text;  // exact text of a letter or digit key; empty for a named key
    const char* what;  // what the key does, as --help and the manual page list it
    KeyHandler handler;
    int argument = 0;
};

// Every row, in the order of binding.
std::span<const KeyRow> key_rows();
// The key's name as the user reads it: the letter or digit, or the named key's name ("space",
// "Down", "Page Down", "F11").
const char* key_name(const KeyRow& row);
// Binds every row on the viewer's window (start-up does it once, through its operation slot).
void bind_key_table(Viewer& v);
