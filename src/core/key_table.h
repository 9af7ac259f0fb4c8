#pragma once
// The keys of the viewer, bound on the window whatever has the focus, in the order of binding.
#include <vector>

#include "platform/window_bindings.h"

struct Viewer;

std::vector<platform::KeyBinding> key_table(Viewer& v);
