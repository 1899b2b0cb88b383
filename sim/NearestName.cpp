#include "sim/NearestName.h"

#include <algorithm>
#include <cctype>

namespace sim {

size_t editDistance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // One row of the distance table at a time: row[j] is the distance
    // between the first i letters of a and the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = above;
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
