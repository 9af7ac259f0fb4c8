#pragma once
// "see & delete": files that the user picks are removed, each after its own yes/no question
// naming it, in the order the chooser gives them. A removed file goes to the user's trash (the
// freedesktop trash that file managers restore from); where no trash can take it, say on a file
// system without one, it is deleted. A file that can't be removed either way stays, without a
// message, and the next one is asked for. Nothing of the viewer changes: a removed entry of the
// picture list is skipped when its turn comes.
struct Viewer;

void delete_image(Viewer& v);
