/*
 * Checks the text table row by row, then the lookup that picks a language by number.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

TEST(Texts, EveryTextHasBothLanguagesInItsRow) {
    const TextPair* table = text_table();
    for (std::size_t i = 0; i < text_count; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i) << "row " << i << " is out of order";
        EXPECT_STRNE(table[i].english, "") << "row " << i;
        EXPECT_STRNE(table[i].japanese, "") << "row " << i;
    }
}

TEST(Texts, LanguageFlagChoosesTheText) {
    const QString en = text(TextId::demo_folder_missing, 1);
    const QString jp = text(TextId::demo_folder_missing, 0);
    // Were the flag ignored, both texts would match and the check of 7 below would still pass;
    // this one would fail.
    EXPECT_NE(en, jp);
    EXPECT_EQ(text(TextId::demo_folder_missing, 7), en);  // unknown numbers read as English
}
