#pragma once
// The three ways of quitting. Each writes the folder and position first. The exit itself is left
// to the display loop (at the top of its next pass), so that it never cuts into another handler's
// flow; only two cases end the process at once: a quit while a box of the save or renew flow
// waits (quitnow), and a second Escape or close request within one display-loop pass.
struct Viewer;

void getout(Viewer& v);       // the "QUIT" button
void getout2(Viewer& v);      // the Escape key
void quitprogram(Viewer& v);  // the window's close request
