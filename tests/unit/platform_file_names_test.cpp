#include "platform/file_names.h"

#include <gtest/gtest.h>

using platform::decode_file_name;
using platform::encode_file_name;
using platform::shown_file_name;

// Whatever bytes a name holds, the text made of it gives them back; names that are UTF-8 become
// the text Qt makes of them.
TEST(FileNames, BytesComeBackUnchanged) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"ASCII", "IMG 0001.jpg", true},
        {"Japanese", "\xe5\x86\x99\xe7\x9c\x9f.png", true},
        {"beyond the basic plane", "\xf0\x9f\x93\xb7.png", true},
        // U+10080: its second UTF-16 unit lies in the range that stands for kept bytes.
        {"beyond the basic plane, low half like a kept byte", "\xf0\x90\x82\x80\xe9", false},
        {"Latin-1", "caf\xe9.png", false},
        {"control range byte", "\x85.png", false},
        {"encoded surrogate", "\xed\xb3\xa9.png", false},
        {"overlong slash",
         "a\xc0\xaf"
         "b",
         false},
        {"sequence cut short", "\xe3\x81.png", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lone continuation bytes", "\x80\xbf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = decode_file_name(c.bytes);
        EXPECT_EQ(encode_file_name(name), c.bytes);
        if (c.utf8) {
            EXPECT_EQ(name, QString::fromUtf8(c.bytes));
        }
    }
    // Two names that differ only in a byte that is no UTF-8 stay two names.
    EXPECT_NE(decode_file_name("caf\xe9"), decode_file_name("caf\xe8"));
}

TEST(FileNames, ShownReadable) {
    EXPECT_EQ(shown_file_name(decode_file_name("caf\xe9.png")), QString::fromUtf8("café.png"));
    EXPECT_EQ(shown_file_name(decode_file_name("\x85.png")), QString::fromUtf8("\uFFFD.png"));
    EXPECT_EQ(shown_file_name(decode_file_name("\xf0\x90\x82\x80")),
              QString::fromUtf8("\xf0\x90\x82\x80"));
    EXPECT_EQ(shown_file_name(QString::fromUtf8("写真.png")), QString::fromUtf8("写真.png"));
}
