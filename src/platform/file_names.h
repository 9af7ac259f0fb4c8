#pragma once
// File names as the file system stores them (bytes) and as the viewer holds them (text).
//
// Names are UTF-8 on this platform, but a name made elsewhere (an old archive, a network share)
// may hold bytes that are no UTF-8. Qt's own conversion turns each of them into U+FFFD, and the
// text then no longer names the file. Here each such byte becomes a code point of its own, a
// lone low surrogate from U+DC80 to U+DCFF (one for each byte value 0x80..0xFF); no UTF-8 text
// decodes to one of those, so encoding gives back exactly the bytes that were decoded. A name
// that is valid UTF-8 decodes and encodes as Qt would.
//
// Every path that may hold a listed file name goes to the file system through encode_file_name
// (or open_regular_file), never through QFile::encodeName or a QFile made from the path.
#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringView>

namespace platform {

QString decode_file_name(QByteArrayView bytes);
QByteArray encode_file_name(QStringView name);

// The name as people read it: each byte that was no UTF-8 as the Latin-1 character of that
// byte (the encoding of most old archives), or U+FFFD for the control range 0x80..0x9F, which
// shows nothing. Only for showing: the result may name another file or none.
QString shown_file_name(QStringView name);

// Opens the regular file that `path` names for reading and gives its descriptor (which the
// caller closes), with what fstat() says of it in `info`; -1 when the path names no regular file
// or it can't be opened. The name is looked up once, and the open never waits: a FIFO or a
// device put in the file's place (which would wait for a writer or a carrier for ever) is
// opened without waiting, found out on the descriptor and closed again.
enum class FollowLinks {
    always,            // a picture: opening the file named is the job
    by_the_link_rule,  // a settings file: only where link_may_be_followed() allows (link_rule.h)
};
int open_regular_file(const QString& path, struct stat* info,
                      FollowLinks links = FollowLinks::always);

}  // namespace platform
