#pragma once
// Single-widget refresh of the control panel: a control whose state changed has its widget
// built anew from the current state and put into its grid cell (widgets are never edited).
struct Viewer;

// clang-format off
enum class PanelWidget {
    button1, button2, button3, button4, button5, button6, button8, button9, buttona,
    buttoncn, buttoncount1, buttonej, buttonhp, buttoni6, buttonp1, buttonreel, buttonrotate,
    buttons, buttonwa, buttonws, buttonwz, button_kaeru, button_kesu, button_save,
    write1_button, mbutton1, mbutton2, mbutton3, mbutton4
};
// clang-format on

// Builds `widget` anew with the label and colour of the current state, binds its help hover
// while ghelp = 1 and places it in its cell. Does nothing while the panel has no container.
void refresh_widget(Viewer& v, PanelWidget widget);
// The four size-mode buttons.
void refresh_size_mode_buttons(Viewer& v);
