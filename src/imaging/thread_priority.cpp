/*
 * Reads and lowers the niceness of the calling thread alone, by giving getpriority and setpriority
 * its kernel task id.
 */
#include "imaging/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace imaging {

namespace {

id_t own_task() { return static_cast<id_t>(syscall(SYS_gettid)); }

}  // namespace

int own_niceness() {
    // -1 is a valid niceness as well as the error return, so only errno, cleared first, tells them
    // apart.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, own_task());
    return errno == 0 ? own : 0;
}

void run_below_the_frames() {
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, own_task());
    if (errno == 0)
        setpriority(PRIO_PROCESS, own_task(),
                    std::min(own + ahead_niceness_steps, lowest_niceness));
}

}  // namespace imaging
