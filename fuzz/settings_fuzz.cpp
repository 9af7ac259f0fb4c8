// vertical_folder.txt and para_folder.txt as anyone may have left them: any bytes parse without a
// crash into a folder line and a position that start-up can use; and what the quit writes (a
// folder, a line end, a position) reads back as it was written.
#include <climits>
#include <cstring>
#include <optional>

#include "fuzz_input.h"
#include "pictures/settings_files.h"
#include "platform/file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz_bytes(data, size);

    const FolderFile file = parse_folder_file(bytes);
    FUZZ_REQUIRE(!file.folder.contains(u'\n') && !file.folder.contains(u'\r'));
    FUZZ_REQUIRE(file.position.has_value() != file.position_bad);
    if (file.position) {
        const int start = start_position_for(*file.position);
        FUZZ_REQUIRE(start >= 1 && start <= INT_MAX);
    }
    (void)parse_whole_number(bytes);

    // The written form: the first bytes choose count1, the rest (without line ends) the folder,
    // taken and written as the listing and the writer do, so any bytes come back as they were.
    if (size < sizeof(int)) return 0;
    int count1 = 0;
    std::memcpy(&count1, data, sizeof count1);
    QByteArray folder = bytes.mid(sizeof(int));
    folder.replace('\n', "").replace('\r', "");
    const QString folder_text = platform::decode_file_name(folder);
    const FolderFile back = parse_folder_file(
        platform::encode_file_name(folder_text + u'\n' + QString::number(count1)));
    FUZZ_REQUIRE(back.folder == folder_text);
    FUZZ_REQUIRE(platform::encode_file_name(back.folder) == folder);
    FUZZ_REQUIRE(back.position == std::optional<long long>(count1));
    return 0;
}
