#include "platform/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/link_rule.h"

namespace platform {

namespace {

constexpr char16_t kept_byte_base = 0xDC00;  // + the byte value 0x80..0xFF
constexpr char16_t first_kept_byte = 0xDC80;
constexpr char16_t last_kept_byte = 0xDCFF;
constexpr unsigned char first_shown_latin1 = 0xA0;  // below it, Latin-1 has only controls

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `b` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF) and its code point; 0 when there is none.
int utf8_sequence(const unsigned char* b, qsizetype left, char32_t& code_point) {
    const unsigned char lead = b[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // U+D800..U+DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (left < length || b[1] < low || b[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (!is_continuation(b[k])) return 0;
    code_point = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) code_point = code_point << 6 | (b[k] & 0x3F);
    return length;
}

// A kept byte is a lone low surrogate in its range; the same unit after a high surrogate is the
// second half of a character beyond the basic plane.
bool is_kept_byte(QStringView name, qsizetype i) {
    const char16_t u = name[i].unicode();
    return u >= first_kept_byte && u <= last_kept_byte &&
           (i == 0 || !name[i - 1].isHighSurrogate());
}

}  // namespace

QString decode_file_name(QByteArrayView bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && b[i] < 0x80) ++i;
    if (i == n) return QString::fromLatin1(bytes);  // plain ASCII, most names

    QString name;
    name.reserve(n);
    name.append(QLatin1StringView(bytes.first(i)));
    while (i < n) {
        if (b[i] < 0x80) {
            name.append(QChar(b[i++]));
            continue;
        }
        char32_t code_point = 0;
        const int length = utf8_sequence(b + i, n - i, code_point);
        if (length == 0) {
            name.append(QChar(static_cast<char16_t>(kept_byte_base + b[i++])));
            continue;
        }
        if (QChar::requiresSurrogates(code_point)) {
            name.append(QChar(QChar::highSurrogate(code_point)));
            name.append(QChar(QChar::lowSurrogate(code_point)));
        } else {
            name.append(QChar(static_cast<char16_t>(code_point)));
        }
        i += length;
    }
    return name;
}

QByteArray encode_file_name(QStringView name) {
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!is_kept_byte(name, i)) continue;
        bytes += name.sliced(from, i - from).toUtf8();
        bytes += static_cast<char>(name[i].unicode() - kept_byte_base);
        from = i + 1;
    }
    if (from == 0) return name.toUtf8();  // no kept byte: what Qt makes of it
    bytes += name.sliced(from).toUtf8();
    return bytes;
}

QString shown_file_name(QStringView name) {
    QString shown = name.toString();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!is_kept_byte(shown, i)) continue;
        const auto byte = static_cast<unsigned char>(shown[i].unicode() - kept_byte_base);
        shown[i] = byte >= first_shown_latin1 ? QChar(byte) : QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

namespace {

// `fd` (closed here unless it is given back) when it is a regular file, with O_NONBLOCK taken
// off again; -1 otherwise.
int regular_file_of(int fd, struct stat* info) {
    if (fd < 0) return -1;
    // Reads of a regular file never wait on O_NONBLOCK, but the readers need not know that.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int open_regular_file(const QString& path, struct stat* info, FollowLinks links) {
    const QByteArray name = encode_file_name(path);
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (links == FollowLinks::always) return regular_file_of(::open(name.constData(), flags), info);
    int fd = ::open(name.constData(), flags | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP && check_link(name) == LinkCheck::may_follow)
        fd = ::open(name.constData(), flags);
    return regular_file_of(fd, info);
}

}  // namespace platform
