// The save-name rule on any source name and any folder: the name it returns is never taken in
// the folder (no file there has that base, in any letter case), and it gives up only when the
// folder holds at least the hundred numbered names.
#include "fileops/name_rule.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList names = fuzz_names(fuzz_bytes(data, size));
    const QString source = names.takeFirst();  // the first name is the saved picture's own
    const std::optional<QString> base = new_base(source, names);
    if (!base) {
        FUZZ_REQUIRE(names.size() >= number_suffixes);
        return 0;
    }
    const QString saved = *base + name_extension(source);
    FUZZ_REQUIRE(name_base(saved) == *base);
    for (const QString& file : names) {
        FUZZ_REQUIRE(file.compare(saved, Qt::CaseInsensitive) != 0);
        FUZZ_REQUIRE(name_base(file).compare(*base, Qt::CaseInsensitive) != 0);
    }
    return 0;
}
