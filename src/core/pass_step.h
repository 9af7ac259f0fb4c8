#pragma once
// The stepping of a display pass (its step 3): where count1 goes before the picture of the new
// view is opened. The display loop applies it; the start forecast asks it which picture the first
// pass will open, so that the two can't disagree.
struct viewer_state;

struct PassStep {
    int count1 = 0;   // the position the pass goes on from
    int gonext2 = 0;  // +2 or -2: a turn in SEQ mode leaves the move to the double step; 0: none
    bool single_step_taken = false;  // the single step after a new crop (Risaizumode3) is used up
};

// One place in the direction of travel from `count1` on a list of `count` pictures (the other
// fields from `s`). Nothing moves while a handler has set the position (count1disable) or,
// outside SEQ mode, after a jump by the slider (scalecommand). In SEQ mode a turn of direction
// since the strip was built keeps count1, wrapped only at the end the new direction moves toward,
// and asks for the double step, because the neighbour in the new direction is already on the
// screen; right after a new crop a single step is taken instead. count1 and count are given apart
// from the state because the start forecast asks before the list is read.
PassStep step_of_pass(const viewer_state& s, int count1, int count);
