#pragma once
// Writing a file so that no failure costs a file or leaves half of one. The bytes go into a new
// temporary file in the target's own folder and are flushed to the disk; only then does the file
// take the target's name, in one step. Whatever fails, the temporary file is removed and the
// target is as it was.
//
// Nor does a kill at any moment leave a file that wasn't there: where the file system has them
// the temporary file is an unnamed one (O_TMPFILE), linked in under its name at the end. Where it
// hasn't (and for the moment between its temporary name and the rename, when a file is replaced),
// the temporary file has a hidden name of its own (is_temporary_name); one that a killed write
// left is cleared by the next write into that folder that uses such a name (in the settings
// folder: the first write of the next start), and the folder listing never takes one up.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

enum class Replace {
    // The target must not exist. The name is taken by a step that fails if a file of that name
    // exists at that moment (also one that appeared after any earlier check): renameat2 with
    // RENAME_NOREPLACE, or, on file systems without it, a hard link and the removal of the
    // temporary name.
    never,
    // The target is replaced by a rename: anyone opening it sees the old file or the new one,
    // never a part. The new file keeps the old one's permission bits. A target that exists and
    // is no regular file (a folder, a device, a FIFO) is left alone and the write fails.
    in_one_step,
    // As in_one_step; but where the folder takes no new file (no write permission for it) while
    // the target itself may be written, the target is rewritten in place. Its old bytes stay
    // until the new ones can all go in: the space is taken first, and a write that still fails
    // puts the old bytes back. Only for small files (in_place_max_bytes), whose old bytes are
    // kept in memory meanwhile.
    in_one_step_or_in_place,
};

inline constexpr qsizetype in_place_max_bytes = 1024 * 1024;

// true once `path` holds `bytes`; on failure the reason goes into `why` when given.
[[nodiscard]] bool write_file_safely(const QString& path, const QByteArray& bytes, Replace mode,
                                     QString* why = nullptr);

// Whether `name` (a file name without its folder) is one this writer gives its temporary files.
bool is_temporary_name(QByteArrayView name);

// Removes the temporary files of this writer in `folder` that writes killed before their end left
// behind: those of this user whose writer is gone. A write still under way keeps its file.
void clear_stale_temporaries(const QByteArray& folder);

// The step of Replace::never that gives the written temporary file `from` the name `to`; `step`
// chooses the form (tests reach the fallback, which most file systems never need). On success
// `from` is gone; on failure both are as they were and errno tells why.
enum class NoReplaceStep { rename, link };
[[nodiscard]] bool take_name_without_replacing(const QByteArray& from, const QByteArray& to,
                                               NoReplaceStep step);

}  // namespace platform
