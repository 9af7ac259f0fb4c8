#pragma once
// Fills the viewer's operation slots with the subsystems' handlers, and gives main's process
// control. Tests wire their viewers the same way.
struct Viewer;
struct ProcessControl;

void wire_operations(Viewer& v);
// The process control of the real program: the real screen, exit and standard output.
ProcessControl real_process_control();
