#pragma once
// "see & delete": files that the user picks are removed, each after its own yes/no question
// naming it, in the order the chooser gives them. A file that can't be removed stays, without a
// message, and the next one is asked for. Nothing of the viewer changes: a removed entry of the
// picture list is skipped when its turn comes.
struct Viewer;

void delete_image(Viewer& v);
