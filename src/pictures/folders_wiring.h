#pragma once
struct Viewer;
// Fills the operation slots of the picture list, the openers, the read-folder choice, the
// settings files and the quit paths.
void wire_pictures(Viewer& v);
