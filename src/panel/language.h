#pragma once
// The language switch: every text shown from now on in the other language, the panel relabelled
// at once, and the choice written to para_folder.txt for the next start.
struct Viewer;

void ej(Viewer& v);
