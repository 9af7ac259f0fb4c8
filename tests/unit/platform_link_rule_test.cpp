// The link rule on stat data (any user can run it), and on real links of our own.
#include "platform/link_rule.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::check_link;
using platform::link_may_be_followed;
using platform::LinkCheck;

// The rule works from the two stat records and the uid handed to it, so links of root and of other
// users can be tried without making any.
TEST(LinkRule, FollowsOnlyOurOwnLinksOrLinksInAFolderOnlyWeMayWrite) {
    constexpr uid_t us = 1000, other = 1001, root = 0;
    struct Case {
        const char* what;
        uid_t link_owner;
        uid_t folder_owner;
        mode_t folder_mode;
        bool followed;
    };
    // Our own link passes anywhere. Any other link passes only if the folder is ours and neither
    // group nor others may write to it: 0755 passes, 0775 fails on the group's write bit. The
    // sticky bit doesn't help, and root's links get no exception.
    const Case cases[] = {
        {"ours in /tmp", us, root, 01777, true},
        {"another user's in /tmp", other, root, 01777, false},
        {"root's in /tmp", root, root, 01777, false},
        {"another user's in our own open sticky folder", other, us, 01777, false},
        {"another user's in his own open sticky folder", other, other, 01777, false},
        {"another user's in a sticky folder others can't write", other, root, 01775, false},
        {"another user's in an open folder that isn't sticky", other, root, 0777, false},
        {"another user's in our folder that our group may write", other, us, 0775, false},
        {"another user's in our folder that only we may write", other, us, 0755, true},
        {"another user's in our private folder", other, us, 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat link {};
        link.st_uid = c.link_owner;
        link.st_mode = S_IFLNK | 0777;
        struct stat folder {};
        folder.st_uid = c.folder_owner;
        folder.st_mode = S_IFDIR | c.folder_mode;
        EXPECT_EQ(link_may_be_followed(link, folder, us), c.followed);
    }
}

// These links are made by the running user, so they pass on ownership alone.
TEST(LinkRule, OurOwnLinksAreFollowedAndWhatIsNoLinkIsNone) {
    QTemporaryDir dir;
    const QByteArray at = QFile::encodeName(dir.path());
    QFile file(dir.path() + "/file.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::symlink((at + "/file.txt").constData(), (at + "/link.txt").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", (at + "/dangling.txt").constData()), 0);
    EXPECT_EQ(check_link(at + "/file.txt"), LinkCheck::not_a_link);
    // A missing name gives the same answer as a plain file, so not_a_link doesn't mean that the
    // file exists.
    EXPECT_EQ(check_link(at + "/missing.txt"), LinkCheck::not_a_link);
    EXPECT_EQ(check_link(at + "/link.txt"), LinkCheck::may_follow);
    // The check judges the link and not its target, so a dangling link may be followed; only
    // asking for the target shows that there is none.
    EXPECT_EQ(check_link(at + "/dangling.txt"), LinkCheck::may_follow);
    EXPECT_EQ(platform::followed_link_target(at + "/link.txt"), at + "/file.txt");
    EXPECT_FALSE(platform::followed_link_target(at + "/dangling.txt"));
}

}  // namespace
