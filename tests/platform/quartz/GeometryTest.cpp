/*
 * Checks that CGRectIntegral rounds a rectangle's edges outwards to whole numbers, and that the
 * null rectangle stays null.
 */
#include "quartz/CGGeometry.h"

#include <gtest/gtest.h>

namespace {

struct IntegralCase {
    const char* name;
    CGRect in;
    CGRect expected;
};

TEST(Geometry, CGRectIntegralIsTheSmallestIntegralRectangleContainingTheInput) {
    // Edges are rounded, not the size: x 1.222 with width 1 ends at 2.222, so the result runs from
    // 1 to 3, width 2.
    const IntegralCase cases[] = {
        {"fractional origin grows the size", {{1.222, 1.3333}, {1, 1}}, {{1, 1}, {2, 2}}},
        {"negative origin rounds down", {{-0.5, -1.5}, {1, 1}}, {{-1, -2}, {2, 2}}},
        {"integral input is unchanged", {{3, 4}, {5, 6}}, {{3, 4}, {5, 6}}},
        {"negative size is standardised first", {{2, 2}, {-1.5, -1.5}}, {{0, 0}, {2, 2}}},
        {"fractional size at integral origin", {{0, 0}, {10.01, 0.5}}, {{0, 0}, {11, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(CGRectIntegral(c.in), c.expected) << c.name;
    EXPECT_TRUE(CGRectIsNull(CGRectIntegral(CGRectNull)));
}

} // namespace
