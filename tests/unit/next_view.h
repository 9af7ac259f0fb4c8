#pragma once
// Runs display passes until the picture `in_view` is taken up, runs `action` `frames` frames into
// its scroll (through `at_frame`, the fixture's script of actions by frame number), and returns the
// picture that the display loop takes up next, that pass run to its end; 0 when `in_view` never
// came within `max_passes` passes.
#include <functional>
#include <map>
#include <vector>

#include "core/display_loop.h"
#include "core/viewer.h"

inline int next_view_after(Viewer& v, std::map<long, std::function<void()>>& at_frame, int in_view,
                           long frames, const std::function<void()>& action, int max_passes) {
    int armed_at = -1;  // index in `opened` of the pass that the action falls into
    std::vector<int> opened;
    v.probes.on_view_opened = [&] {
        opened.push_back(v.count1);
        if (armed_at >= 0 || v.count1 != in_view) return;
        armed_at = static_cast<int>(opened.size()) - 1;
        at_frame[v.pump.pumps() + frames] = action;
    };
    const auto next_came = [&] {
        return armed_at >= 0 && static_cast<int>(opened.size()) > armed_at + 1;
    };
    for (int i = 0; i < max_passes && !next_came(); ++i) display_pass(v);
    v.probes.on_view_opened = {};
    return next_came() ? opened[armed_at + 1] : 0;
}
