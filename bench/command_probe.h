#pragma once
// How soon each command's result is on screen: on the stream running, Down, Up, full screen on
// and off (the a key), a release of the position slider after a drag that rested on its target,
// and a read-folder change (the same folder chosen again, which lists it anew and shows its
// first picture) are given in turn, round after round, then as many releases of the slider
// with its value set at once (no drag); for each the time from the command (for the slider its
// release) to the first frame of the view it brings is taken. Before each command the stream
// scrolls until the worker has nothing left to prepare (and at least a second), as when a user
// looks at a picture before the next command.
// Driven from the viewer's frame and view probes.
#include <QString>
#include <atomic>
#include <cstdio>
#include <vector>

struct Viewer;
namespace platform {
class ScriptedChoosers;
}

class CommandProbe {
public:
    // `rounds` rounds of every command, then asks the viewer to quit; `folder` is the read
    // folder that the read-folder change chooses again; `preparations` counts the worker's
    // preparations (PrepareAhead::before_preparing).
    CommandProbe(Viewer& v, int rounds, platform::ScriptedChoosers& choosers, QString folder,
                 const std::atomic<int>& preparations);
    void frame(double now);
    void view_opened();
    // command_rounds, then each command's mean and largest time, ms, and the most pictures
    // prepared from one command to its view.
    void print(std::FILE* out) const;

    enum class Command {
        down,
        up,
        full_screen_on,
        full_screen_off,
        slider,
        read_folder,
        // In rounds of its own after the others, so that they follow the same commands as they
        // did before this line was measured (which pictures are kept depends on them).
        slider_no_drag
    };
    static constexpr int commands = 7;

private:
    void give(Command c, double now);
    // The command given as the given-th.
    Command command_of(int given) const;
    void start_measuring(double now);
    // One frame of the slider's drag: the value moved toward its target, held, then let go.
    void drag(double now);

    Viewer& v_;
    int rounds_;
    platform::ScriptedChoosers& choosers_;
    QString folder_;
    int given_ = 0;  // commands given so far; the next is given_ % commands
    bool awaiting_ = false;
    bool view_seen_ = false;
    int frames_settled_ = 0;
    double command_at_ = 0;
    int drag_frame_ = -1;  // frames into the slider's drag; -1: none under way
    int drag_from_ = 1, drag_to_ = 1;
    std::vector<double> ms_[commands];
    const std::atomic<int>& preparations_;
    int preparations_before_ = 0;  // when the command was given
    int most_preparations_[commands] = {};
};
