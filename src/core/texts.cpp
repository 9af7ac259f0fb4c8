#include "core/texts.h"

#include <iterator>

namespace {

constexpr TextPair table[] = {
    {TextId::demo_folder_missing_title, "ZELVANE 3.0 by Mirrow", "ZELVANE 3.0 by Mirrow"},
    {TextId::demo_folder_missing, "The demo folder can't be read, so there is nothing to show:\n",
     "デモフォルダを読めないため、表示するものがありません:\n"},
};
static_assert(std::size(table) == text_count, "every TextId needs a row");

}  // namespace

QString text(TextId id, int eng1jp0) {
    const TextPair& row = table[static_cast<std::size_t>(id)];
    return QString::fromUtf8(eng1jp0 == 0 ? row.japanese : row.english);
}

const TextPair* text_table() { return table; }
