// The natural order on names of any characters: a strict weak order (irreflexive, asymmetric,
// transitive on every triple of the input), and the order of many names at once agrees with it.
#include <algorithm>
#include <vector>

#include "fuzz_input.h"
#include "pictures/natural_order.h"

namespace {
constexpr qsizetype names_checked_in_triples = 12;  // cubic: a few names are enough
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList list = fuzz_names(fuzz_bytes(data, size));
    const std::vector<QString> names(list.begin(), list.end());

    const qsizetype n = std::min<qsizetype>(list.size(), names_checked_in_triples);
    for (qsizetype a = 0; a < n; ++a) {
        FUZZ_REQUIRE(!natural_less(list[a], list[a]));
        for (qsizetype b = 0; b < n; ++b) {
            const bool ab = natural_less(list[a], list[b]);
            FUZZ_REQUIRE(!(ab && natural_less(list[b], list[a])));
            for (qsizetype c = 0; ab && c < n; ++c)
                if (natural_less(list[b], list[c])) FUZZ_REQUIRE(natural_less(list[a], list[c]));
        }
    }

    const std::vector<std::uint32_t> order = natural_order_of(names);
    FUZZ_REQUIRE(order.size() == names.size());
    std::vector<bool> seen(names.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        FUZZ_REQUIRE(order[i] < names.size() && !seen[order[i]]);
        seen[order[i]] = true;
        if (i > 0) FUZZ_REQUIRE(!natural_less(names[order[i]], names[order[i - 1]]));
    }
    return 0;
}
