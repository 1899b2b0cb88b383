#pragma once
// Comparing rendered pictures with golden PNGs in the source tree. With
// QUORVEL_REWRITE_GOLDENS=1 in the environment the picture replaces the
// golden instead (look at it before keeping it).

#include "quartz/CGImage.h"

#include <gtest/gtest.h>

#include <string>

namespace golden {

struct Tolerance {
    int channel = 12;              // largest difference of a channel that still counts as equal
    double differingFraction = 0.01;  // share of pixels allowed to differ by more
};

// Whether this run rewrites the goldens rather than comparing with them.
bool rewriting();

// golden/<name>.png against `picture`: same size, and few enough pixels
// differing by more than the tolerance. A failing picture is written to
// the test's temporary folder, its path in the message.
::testing::AssertionResult matches(const CGImage* picture, const std::string& name, Tolerance tolerance = {});

} // namespace golden
