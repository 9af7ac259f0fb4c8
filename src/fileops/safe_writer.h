#pragma once
// Writing a file so that no failure costs a file or leaves half of one. The bytes go into a new
// temporary file in the target's own folder and are flushed to the disk; only then does the file
// take the target's name, in one step. Whatever fails, the temporary file is removed and the
// target is as it was.
#include <QByteArray>
#include <QString>

enum class Replace {
    // The target must not exist. The name is taken by a step that fails if a file of that name
    // exists at that moment (also one that appeared after any earlier check): renameat2 with
    // RENAME_NOREPLACE, or, on file systems without it, a hard link and the removal of the
    // temporary name.
    never,
    // The target is replaced by a rename: anyone opening it sees the old file or the new one,
    // never a part. The new file keeps the old one's permission bits.
    in_one_step,
};

// true once `path` holds `bytes`; on failure the reason goes into `why` when given.
[[nodiscard]] bool write_file_safely(const QString& path, const QByteArray& bytes, Replace mode,
                                     QString* why = nullptr);

// The step of Replace::never that gives the written temporary file `from` the name `to`; `step`
// chooses the form (tests reach the fallback, which most file systems never need). On success
// `from` is gone; on failure both are as they were and errno tells why.
enum class NoReplaceStep { rename, link };
[[nodiscard]] bool take_name_without_replacing(const QByteArray& from, const QByteArray& to,
                                               NoReplaceStep step);
