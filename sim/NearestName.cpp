#include "sim/NearestName.h"

#include <algorithm>
#include <cctype>

namespace sim {

size_t editDistance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // The distance table a row at a time: row[j] is the distance between
    // the first i letters of a and the first j of b; two letters swapped
    // count as one edit, the commonest slip of all.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        before.swap(previous);
        previous.swap(row);
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
    }
    return row[b.size()];
}

std::optional<std::string> nearestName(std::string_view written, const std::vector<std::string>& names) {
    size_t limit = std::clamp<size_t>(written.size() / 4, 1, 3);
    std::optional<std::string> nearest;
    size_t best = limit + 1;
    for (const std::string& name : names) {
        size_t distance = editDistance(written, name);
        if (distance < best) best = distance, nearest = name;
    }
    return nearest;
}

} // namespace sim
