#include "support/scripted_choosers.h"

#include <gtest/gtest.h>

using platform::ScriptedChoosers;

namespace {

TEST(PlatformScriptedChoosers, AnswersInOrderAndRecordsRequests) {
    ScriptedChoosers choosers;
    choosers.answer(QString("/pictures"));
    choosers.answer(QStringList{"/a.jpg", "/b.png"});
    choosers.answer(true);
    EXPECT_EQ(choosers.choose_folder(nullptr, "Folder", "/start"), QString("/pictures"));
    EXPECT_EQ(choosers.choose_files(nullptr, "Files", "/x"), (QStringList{"/a.jpg", "/b.png"}));
    EXPECT_TRUE(choosers.ask_yes_no(nullptr, "Delete", "Really?"));
    EXPECT_EQ(choosers.pending_answers(), 0u);

    // Stops the test here on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(choosers.requests().size(), 3u);
    EXPECT_EQ(choosers.requests()[0].kind, "folder");
    EXPECT_EQ(choosers.requests()[0].start_dir_or_text, "/start");
    EXPECT_EQ(choosers.requests()[2].kind, "question");
    EXPECT_EQ(choosers.requests()[2].title, "Delete");
    EXPECT_EQ(choosers.requests()[2].start_dir_or_text, "Really?");
}

TEST(PlatformScriptedChoosers, CancelMismatchAndExhaustedScriptMeanNo) {
    ScriptedChoosers choosers;
    choosers.answer(ScriptedChoosers::Cancel{});
    choosers.answer(true);                   // a file chooser answered with a bool
    choosers.answer(QStringList{"/a.jpg"});  // a question answered with files
    // A mismatched answer is used up too: if the bool stayed queued, ask_yes_no would return true,
    // and if the file list stayed, choose_files would return /a.jpg.
    EXPECT_FALSE(choosers.choose_file(nullptr, "File", "/"));
    EXPECT_FALSE(choosers.choose_file(nullptr, "File", "/"));
    EXPECT_FALSE(choosers.ask_yes_no(nullptr, "Q", "?"));
    EXPECT_TRUE(choosers.choose_files(nullptr, "Files", "/").isEmpty());
    EXPECT_FALSE(choosers.choose_folder(nullptr, "Folder", "/"));
    // Three calls met an answer and two an empty script; all five are recorded.
    EXPECT_EQ(choosers.requests().size(), 5u);
}

TEST(PlatformScriptedChoosers, OnePathAnswersTheManyFilesChooser) {
    ScriptedChoosers choosers;
    choosers.answer(QString("/one.tif"));
    EXPECT_EQ(choosers.choose_files(nullptr, "Files", "/"), QStringList{"/one.tif"});
}

}  // namespace
