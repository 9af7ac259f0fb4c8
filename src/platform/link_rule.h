#pragma once
// Following a link that someone else may have planted. In a folder that others may write to
// (mode 1777, like /tmp), another user can make a file name that we are about to read or write a
// link to one of our own files elsewhere. The kernel's protected-links rule refuses to follow
// such a link, but only where it is switched on (fs.protected_symlinks), and never for a program
// that reads a link and opens what it names by itself. Here a stricter form of that rule is
// applied to every settings file, whatever the kernel is set to.
#include <sys/stat.h>
#include <sys/types.h>
#include <QByteArray>
#include <optional>

namespace platform {

// A link may be followed when the follower owns it, or when the follower owns the folder holding
// it and nobody else may write there (neither group nor others). The kernel also follows links of
// the folder's owner and any link in a folder that isn't sticky; both would let another user
// point our write at a file of ours, so neither is followed here.
bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t follower);

enum class LinkCheck {
    not_a_link,  // no link (also: nothing there at all)
    may_follow,  // a link that the rule lets us follow
    refused,     // a link that the rule forbids, or one whose folder can't be examined
};
// The rule above for the last part of `path`, for this process.
LinkCheck check_link(const QByteArray& path);

// Where the link `path` leads, as the kernel follows it (with its own rule where that is on):
// the path of what it opens. Nothing when it leads nowhere or the place can't be told.
std::optional<QByteArray> followed_link_target(const QByteArray& path);

}  // namespace platform
