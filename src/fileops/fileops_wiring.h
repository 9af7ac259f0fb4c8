#pragma once
struct Viewer;
// Fills the operation slots of saving, renewing and deleting pictures.
void wire_fileops(Viewer& v);
