#include "sim/NearestName.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(NearestName, EditDistanceIgnoresCase) {
    const struct {
        const char *a, *b;
        size_t distance;
    } cases[] = {
        {"", "", 0},        {"abc", "", 3},        {"", "abc", 3},          {"kitten", "sitting", 3},
        {"LOAD", "load", 0}, {"lod", "load", 1},   {"swipe", "wipes", 2},   {"flaw", "lawn", 2},
        {"lsit", "list", 1},  {"ab", "ba", 1},         {"abc", "ca", 3},        {"kQVLTiemFormat0", "kQVLTimeFormat0", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(editDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

// A slip of a letter or two in a long key is guessed; a word that is only
// somewhat like a name is not.
TEST(NearestName, SuggestsOnlyWhenClose) {
    const std::vector<std::string> keys{"kQVLTimeFontSize0", "kQVLTimeFontSize1", "kQVLDateFontSize0", "kQVLEnabled"};
    const struct {
        const char* written;
        const char* nearest;  // null: no suggestion
    } cases[] = {
        {"kQVLTimeFontSiz0", "kQVLTimeFontSize0"},
        {"kqvltimefontsize1", "kQVLTimeFontSize1"},  // the case alone
        {"kQVLTimeFontSize", "kQVLTimeFontSize0"},   // the first of equally close names
        {"kQVLTymeFontSyze2", "kQVLTimeFontSize0"},  // three edits in seventeen letters
        {"kQVLEnable", "kQVLEnabled"},
        {"kQVLVisible", nullptr},  // five edits from kQVLEnabled: another word
        {"kQVL", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<std::string> nearest = nearestName(c.written, keys);
        if (c.nearest) EXPECT_EQ(nearest, std::optional<std::string>(c.nearest)) << c.written;
        else EXPECT_EQ(nearest, std::nullopt) << c.written << " -> " << nearest.value_or("");
    }
}

} // namespace
} // namespace sim
