#pragma once
// Single-widget refresh of the control panel: a control whose state changed has its widget
// built anew from the current state and put into its grid cell (widgets are never edited).
#include <cstddef>

struct Viewer;

// Every panel widget, in the order in which a full rebuild builds them. The panel table
// (panel_table.h) has one row per value in this order; the compiler checks that none lacks it.
// clang-format off
enum class PanelWidget {
    button1, button2, button3, button4, buttona, button5, button6,
    mbutton4, mbutton1, mbutton2, mbutton3, button8, button9, buttonwa, buttonwz, buttonws,
    buttons, buttoncount1, buttonej, buttonhp, buttoncn, buttonp1, buttonreel, buttonrotate,
    buttoni6, write1_button, button_save, button_kaeru, button_kesu,
    end  // not a widget: the number of them
};
// clang-format on

inline constexpr std::size_t panel_widget_count = static_cast<std::size_t>(PanelWidget::end);

// Widgets that are refreshed together, in the order of the rebuild.
enum class RefreshGroup {
    none,
    size_modes,  // the four size-mode buttons
    position,    // the position slider and the counter
};

// Builds `widget` anew with the label and colour of the current state, binds its help hover
// while ghelp = 1 and places it in its cell. Does nothing while the panel has no container.
void refresh_widget(Viewer& v, PanelWidget widget);
// Every widget of `group`, as refresh_widget does.
void refresh_group(Viewer& v, RefreshGroup group);
