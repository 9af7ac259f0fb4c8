#include "pictures/settings_files.h"

#include <algorithm>
#include <climits>

#include "core/viewer.h"
#include "pictures/folder_listing.h"
#include "platform/file_names.h"
#include "platform/link_rule.h"
#include "platform/safe_writer.h"
#include "platform/small_file.h"

bool overwrite(const QString& path, const QString& text) {
    const QByteArray name = platform::encode_file_name(path);
    QString target = path;
    switch (platform::check_link(name)) {
    case platform::LinkCheck::refused:
        // Someone else's link in a folder that others may write to: the reader counts it as
        // a file it can't read, and nothing is written through it.
        return false;
    case platform::LinkCheck::may_follow:
        // A settings file that is a link to a file elsewhere stays a link: the file it leads
        // to, as the kernel follows it, is written. A link that leads nowhere is replaced by
        // the file; one to something that is no regular file is refused by the writer.
        if (const auto followed = platform::followed_link_target(name))
            target = platform::decode_file_name(*followed);
        break;
    case platform::LinkCheck::not_a_link:
        break;
    }
    // A working directory that can't take a new file may still hold writable settings files:
    // then the file is rewritten in place. A folder name's bytes that are no UTF-8 are written
    // back as they were listed.
    return platform::write_file_safely(target, platform::encode_file_name(text),
                                       platform::Replace::in_one_step_or_in_place);
}

bool folder_line_can_be_stored(const QString& folder) {
    return !folder.contains(u'\n') && !folder.contains(u'\r');
}

namespace {

bool write_folder_file(const Viewer& v, const QString& text) {
    // The reader would split such a folder into a folder and a position: the file keeps what it
    // held.
    if (!folder_line_can_be_stored(v.filepath)) return false;
    return overwrite(v.verticalfolder, text);
}

}  // namespace

bool write_folder(const Viewer& v) { return write_folder_file(v, v.filepath); }

bool write_folder_and_position(const Viewer& v) {
    return write_folder_file(v, v.filepath + u'\n' + QString::number(v.count1));
}

bool write_language(const Viewer& v) {
    return overwrite(v.parafolder, v.eng1jp0 == 0 ? QStringLiteral("0") : QStringLiteral("1"));
}

int start_position_for(long long remembered) {
    // Compared before subtracting: the smallest number would overflow.
    if (remembered <= 2) return 1;
    return static_cast<int>(std::min<long long>(remembered - 1, INT_MAX));
}

std::optional<long long> parse_whole_number(const QByteArray& text) {
    const QByteArray t = text.trimmed();  // blanks, tabs and line ends
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    }
    bool ok = false;
    const long long value = t.toLongLong(&ok);
    if (!ok) return std::nullopt;  // too large to be a position anyway
    return value;
}

namespace {

// The line starting at `from` without its line end, and where the next line starts (-1 when the
// text ends inside this line, that is without a line end).
std::pair<QByteArray, qsizetype> line_at(const QByteArray& text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end == text.size()) return {text.mid(from), -1};
    qsizetype next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    return {text.mid(from, end - from), next};
}

}  // namespace

FolderFile parse_folder_file(const QByteArray& content) {
    FolderFile result;
    const auto [first, next] = line_at(content, 0);
    // The listing's own rule: a folder whose name holds bytes that are no UTF-8 is found again.
    result.folder = platform::decode_file_name(first);
    if (next < 0 || next == content.size()) {
        // The folder-only form: no second line (a line end closes line 1, it opens no line 2).
        result.position = 1;
        return result;
    }
    const auto [second, after] = line_at(content, next);
    (void)after;
    result.position = parse_whole_number(second);
    result.position_bad = !result.position;
    return result;
}

namespace {

// The language that para_folder.txt names (eng1jp0's values); nothing when it can't be read or
// holds no whole number.
std::optional<int> language_in_file(const QString& path) {
    const auto content = platform::read_small_file(path);
    if (!content) return std::nullopt;
    const std::optional<long long> value = parse_whole_number(*content);
    if (!value) return std::nullopt;
    // Only 0 and 1 have texts; any other number counts as English.
    return *value == 0 ? 0 : 1;
}

}  // namespace

void read_language_file(Viewer& v) {
    const std::optional<int> language = language_in_file(v.parafolder);
    v.eng1jp0 = language.value_or(1);
    if (!language) overwrite(v.parafolder, QStringLiteral("1"));  // a failure here leaves English
}

int language_at_next_start(const Viewer& v) { return language_in_file(v.parafolder).value_or(1); }

StartFolder choose_start_folder(const Viewer& v) {
    StartFolder start;
    // Taken as it is, like a folder chosen with the read-folder button: a folder that can't be
    // listed or holds no pictures brings the folder warning box.
    if (v.named_start) return {v.named_start->folder, true, 0};
    if (const auto bytes = platform::read_small_file(v.verticalfolder)) {
        const FolderFile content = parse_folder_file(*bytes);
        if (!content.position_bad) {
            start.start_position = start_position_for(*content.position);
            if (can_list_folder(content.folder)) {
                start.folder = content.folder;
                start.remembered = true;
                return start;
            }
        }
    }
    start.folder = file_locations_of(v).demo_folder;
    return start;
}

bool read_folder_file(Viewer& v) {
    const StartFolder start = choose_start_folder(v);
    if (start.start_position) v.start_position = *start.start_position;
    v.filepath = start.folder;
    v.write_folder_path = start.folder;
    return start.remembered || can_list_folder(start.folder);
}
