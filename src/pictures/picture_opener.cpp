#include "pictures/picture_opener.h"

#include <QStringList>

#include "core/picture_positions.h"
#include "core/prepare_ahead.h"
#include "core/prepared_opening.h"
#include "core/viewer.h"

namespace {

enum class Direction { forward, backward };

bool in_range(const Viewer& v, Direction d) {
    return d == Direction::forward ? v.count1 <= v.count : v.count1 >= 1;
}

// The wrap-around never lands on the sentinel at 0.
void step(Viewer& v, Direction d) {
    v.count1 = neighbour_in_travel(v.count1, v.count, d == Direction::forward);
}

enum class Pass { this_one, next_one };

// What a display pass does to picture `index` (its rotation and crop steps) once it has opened
// it. A new crop waiting now is mapped and applied by this pass; the next one only cuts the
// crop's owner again.
PrepareRequest request_for(const Viewer& v, int index, Pass pass = Pass::this_one) {
    PrepareRequest r{entry_path(v, index), v.canvas_width, v.canvas_height, v.mode};
    if (v.rotatecount1 == index && v.rotatecount >= 1 && v.rotatecount <= 3)
        r.quarter_turns = v.rotatecount;
    if (pass == Pass::this_one && v.Risaizumode == 1) {
        r.new_crop = drawn_rectangle(v);
    } else if (v.area_count1 == index && (v.Risaizumode == 0 || pass == Pass::next_one)) {
        r.crop = CropBox{v.rx0, v.ry0, v.rx1, v.ry1};
    }
    return r;
}

// The neighbour in the direction of travel is what the next pass most likely opens.
void prepare_next(Viewer& v) {
    if (v.count < 2) return;
    v.prepare_ahead.request(
        request_for(v, neighbour_in_travel(v.count1, v.count, v.incr <= 0), Pass::next_one));
}

bool open_count1(Viewer& v) {
    if (v.count1 == 0) return false;  // the sentinel is never a file, whatever the folder holds
    PassOpening opening = open_for_pass(v, request_for(v, v.count1));
    if (opening.interrupted) v.opening_interrupted = true;
    if (!opening.picture) return false;
    prepare_next(v);
    v.img0 = std::move(*opening.picture);
    if (v.setprevfolder == 1) {
        v.prevfolder = v.filepath;
        v.setprevfolder = 0;
    }
    return true;
}

// What a recovery must change for the skipping to make progress. A real recovery always lists
// a folder anew (count1 = 0 afterwards); one that leaves all of this as it was would send the
// opener round the same failing list for ever.
struct ListState {
    QStringList name, randomname;
    QString filepath;
    int count, count1, randomorder;
    bool operator==(const ListState&) const = default;
};

ListState list_state(const Viewer& v) {
    return {v.name, v.randomname, v.filepath, v.count, v.count1, v.randomorder};
}

void open_with_skip(Viewer& v, Direction d) {
    int tries = 0;
    while (in_range(v, d) && !v.opening_interrupted) {
        if (open_count1(v) || v.opening_interrupted) return;
        step(v, d);
        tries += 1;
        if (tries > v.count) {
            const ListState before = list_state(v);
            v.ops.go_exception();
            tries = 0;
            // Nothing to open, or nothing new to try: img0 and count1 stay as the recovery left
            // them and the display loop decides at its next pass.
            if (v.count == 0 || list_state(v) == before) return;
        }
    }
}

}  // namespace

void prepare_position_soon(Viewer& v, int position, double rest_seconds) {
    if (position < 1 || position > v.count) return;
    v.prepare_ahead.prepare_soon(request_for(v, position), rest_seconds);
}

void gonextimage(Viewer& v) { open_with_skip(v, Direction::forward); }

void gopreviousimage(Viewer& v) { open_with_skip(v, Direction::backward); }

void gonextpicture(Viewer& v) {
    open_with_skip(v, v.incr <= 0 ? Direction::forward : Direction::backward);
}
