#pragma once
// Lets a test run a saver that the viewer's start of the image library blocks.
#include <vips/vips8>

// Whether the library refuses to run the operation `name` (false when it has no such one).
inline bool operation_blocked(const char* name) {
    const GType type = g_type_from_name(name);
    if (type == 0) return false;
    auto* operation_class = static_cast<VipsOperationClass*>(g_type_class_ref(type));
    const bool blocked = (operation_class->flags & VIPS_OPERATION_BLOCKED) != 0;
    g_type_class_unref(operation_class);
    return blocked;
}

// Lets the library run a saver that the viewer's start blocks, for as long as it lives, and
// then blocks it again if it was blocked before, so that later tests in the same process see
// the library as the viewer leaves it.
class SaverUnblocked {
public:
    // `family` unblocks its variants; `file_saver` is the one that tells whether it was blocked.
    SaverUnblocked(const char* family, const char* file_saver)
        : family_(family), was_blocked_(operation_blocked(file_saver)) {
        vips_operation_block_set(family_, FALSE);
    }
    ~SaverUnblocked() {
        if (was_blocked_) vips_operation_block_set(family_, TRUE);
    }
    SaverUnblocked(const SaverUnblocked&) = delete;
    SaverUnblocked& operator=(const SaverUnblocked&) = delete;

private:
    const char* family_;
    bool was_blocked_;
};
