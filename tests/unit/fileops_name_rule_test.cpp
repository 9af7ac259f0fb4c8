/*
 * Pins down how a saved picture gets a name that clashes with nothing in the save folder, using
 * plain strings and no disk. The first test is a table: a source name and a folder listing go in,
 * and a base without extension comes out, or nothing when every number is used up. The second test
 * covers the helpers that split a name at its last period and drop a number suffix.
 */
#include "fileops/name_rule.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// Index 0 is the bare name and the numbered names follow, padded to two digits: cat.jpg,
// cat__00.jpg, cat__01.jpg and so on. The case that wants the bare name free relies on this order,
// because mid(1) drops just that entry.
QStringList all_numbers_taken(const QString& stem, const QString& extension) {
    QStringList files{stem + extension};
    for (int n = 0; n < number_suffixes; ++n)
        files << QStringLiteral("%1__%2%3").arg(stem).arg(n, 2, 10, QChar('0')).arg(extension);
    return files;
}

}  // namespace

TEST(NameRule, NewNameInTheSaveFolder) {
    struct Case {
        const char* why;
        QString source;
        QStringList folder;
        // An empty string is a result too and differs from nothing: "__07.png" loses its whole
        // base as a suffix and gives "".
        std::optional<QString> base;  // nothing: the name-generation failure
        QStringList others = {};      // entries that are no files: folders, links to nowhere
    };
    // A numbered name alone is enough to make the bare stem unavailable. With only cat__07.jpg
    // present, the source cat__07.jpg has the stem "cat"; no cat.* exists, yet the answer is
    // cat__00, the lowest free number.
    const Case cases[] = {
        {"free stem: the source's own name", "cat.jpg", {"dog.jpg", "cattle.png"}, "cat"},
        {"extensions don't matter for the clash", "cat.jpg", {"cat.png"}, "cat__00"},
        {"first free number", "cat.jpg", {"cat.jpg", "cat__00.jpg", "cat__01.png"}, "cat__02"},
        {"a source's number suffix is dropped when its stem is free",
         "cat__07.jpg",
         {"dog.jpg"},
         "cat"},
        {"the first free number, not the source's next", "cat__07.jpg", {"cat__07.jpg"}, "cat__00"},
        {"a gap is filled", "cat.jpg", {"cat.jpg", "cat__00.jpg", "cat__02.jpg"}, "cat__01"},
        {"all hundred numbers taken", "cat.jpg", all_numbers_taken("cat", ".jpg"), std::nullopt},
        {"the stem alone free but numbers taken: still the stem's numbers", "cat.jpg",
         all_numbers_taken("cat", ".png").mid(1), std::nullopt},
        // Widened beyond exact comparison: case-insensitive file systems.
        {"another case of the same name is taken", "cat.jpg", {"Cat.JPG"}, "cat__00"},
        {"another case of a numbered name is taken",
         "cat.jpg",
         {"CAT.jpg", "Cat__00.jpg"},
         "cat__01"},
        // Widened: a base that itself ends in a number suffix.
        {"two suffixes: the stem with one is present whole",
         "x__ab__cd.jpg",
         {"x__ab.jpg"},
         "x__ab__00"},
        {"two suffixes: free", "x__ab__cd.jpg", {"y.jpg"}, "x__ab"},
        {"two suffixes: numbered names of the stem",
         "x__ab__cd.jpg",
         {"x__ab__00.jpg"},
         "x__ab__01"},
        // Entries of other kinds hold their own names, which the write could never take.
        {"a link or folder at the next number: the number after it",
         "p2.jpg",
         {"p2.jpg"},
         "p2__01",
         {"p2__00.jpg"}},
        {"a link or folder at the stem's own name", "cat.jpg", {}, "cat__00", {"CAT.jpg"}},
        {"such an entry takes no other extension and no bare base",
         "p2.jpg",
         {"p2.jpg"},
         "p2__00",
         {"p2__00.png", "p2__00", "p2"}},
        // Name parts.
        {"no period: all base", "cat", {"cat.png"}, "cat__00"},
        {"only the last period ends the base", "a.b.jpg", {"a.b.png"}, "a.b__00"},
        {"a base of exactly the suffix", "__07.png", {}, ""},
        {"suffix characters are any characters", "cat__ab.png", {"cat.gif"}, "cat__00"},
        {"code points, not UTF-16 units",
         QString::fromUtf8("\U0001F431__\U0001F431\U0001F431.png"),
         {QString::fromUtf8("\U0001F431.png")},
         QString::fromUtf8("\U0001F431__00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The second argument holds files only, the third every entry. A file blocks its base
        // under any extension, another entry just its exact name: p2__00.png as a folder leaves
        // p2__00 free for a .jpg.
        EXPECT_EQ(new_base(c.source, c.folder, c.folder + c.others), c.base);
    }
}

TEST(NameRule, NameParts) {
    EXPECT_EQ(name_base("cat.tar.gz"), "cat.tar");
    EXPECT_EQ(name_extension("cat.tar.gz"), ".gz");
    EXPECT_EQ(name_extension("cat"), "");
    EXPECT_EQ(name_extension(".hidden"), ".hidden");
    EXPECT_EQ(without_number_suffix("cat__07"), "cat");
    // A suffix is the last four characters, starting with two underscores. Here they are "t_07",
    // so nothing is dropped.
    EXPECT_EQ(without_number_suffix("cat_07"), "cat_07");
    EXPECT_EQ(without_number_suffix("__7"), "__7");  // shorter than a suffix
}
