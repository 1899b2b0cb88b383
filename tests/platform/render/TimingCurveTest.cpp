/*
 * Checks the arithmetic behind animated and blurred drawing: easing and spring curves, the
 * progress of an animation record at a given moment, and the spread of a blurred alpha plane. The
 * functions get the moment as an argument, so no clock or run loop is involved. Curves are held to
 * ranges, end values and slopes rather than to tables of exact results.
 */
#include "render/AlphaBlur.h"
#include "render/TimingCurve.h"
#include "uikit/UIViewAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace render;

TEST(TimingCurve, EaseCurvesKeepTheirEndsAndShape) {
    struct Case {
        unsigned long options;
        double at, low, high;
    };
    const Case cases[] = {
        {UIViewAnimationOptionCurveEaseInOut, 0.5, 0.499, 0.501},  // symmetric
        {UIViewAnimationOptionCurveEaseInOut, 0.2, 0.05, 0.15},
        {UIViewAnimationOptionCurveEaseIn, 0.5, 0.25, 0.35},       // starts slow
        {UIViewAnimationOptionCurveEaseOut, 0.5, 0.65, 0.75},      // ends slow
        {UIViewAnimationOptionCurveLinear, 0.3, 0.2999, 0.3001},
    };
    for (const Case& c : cases) {
        // UIKit keeps the curve in the option bits from 16 up, so a failure is labelled 0 for
        // ease-in-out, 1 for ease-in, 2 for ease-out and 3 for linear.
        SCOPED_TRACE(c.options >> 16);
        double p = easeProgress(c.options, c.at);
        EXPECT_GE(p, c.low);
        EXPECT_LE(p, c.high);
        EXPECT_EQ(easeProgress(c.options, 0), 0);
        EXPECT_EQ(easeProgress(c.options, 1), 1);
    }
}

TEST(TimingCurve, SpringStartsWithItsVelocityAndSettlesByTheEnd) {
    for (double damping : {0.2, 0.5, 1.0, 2.0}) {
        SCOPED_TRACE(damping);
        EXPECT_EQ(springProgress(damping, 0, 0.5, 0), 0);
        EXPECT_NEAR(springProgress(damping, 0, 0.5, 0.5), 1, 0.01);
        // The initial slope is the initial velocity, in distances per second.
        double h = 1e-6;
        // Progress starts at 0, so progress after a tiny step divided by that step approximates
        // the slope at the start. A larger step would let the curve's bend into the result.
        EXPECT_NEAR(springProgress(damping, 3, 0.5, h) / h, 3, 0.01);
    }
    // Less damping swings further past the end.
    auto peak = [](double damping) {
        double best = 0;
        for (double t = 0; t <= 1; t += 0.001) best = std::max(best, springProgress(damping, 0, 1, t));
        return best;
    };
    EXPECT_GT(peak(0.2), peak(0.5));
    EXPECT_GT(peak(0.5), 1.05);
    // Damping of 1 is critical: the spring approaches its end without swinging past it, so even
    // the highest sample stays within 1.
    EXPECT_LE(peak(1.0), 1.0);
}

TEST(TimingCurve, RecordProgressHonoursDelayRepeatAndAutoreverse) {
    uikit::AnimationRecord record;
    record.kind = "basic";
    record.duration = 1;
    record.delay = 0.5;
    record.startTime = 10;
    record.options = UIViewAnimationOptionCurveLinear;
    EXPECT_EQ(recordProgress(record, 10.2), 0.0);  // waiting: the start value shows
    // One second after the start, less the delay of 0.5, is half of the one-second duration.
    EXPECT_NEAR(*recordProgress(record, 11.0), 0.5, 1e-9);
    EXPECT_FALSE(recordProgress(record, 11.5));   // ended: the model shows

    record.options |= UIViewAnimationOptionAutoreverse;
    // 12.25 is 1.75 s after the delay: 1 s forward, then 0.75 s back, which leaves 0.25. Both ways
    // end at 12.5, so 12.6 gives no value.
    EXPECT_NEAR(*recordProgress(record, 12.25), 0.25, 1e-9);  // on the way back
    EXPECT_FALSE(recordProgress(record, 12.6));

    record.options |= UIViewAnimationOptionRepeat;
    // One cycle there and back takes 2 s, so 20.25 s is ten whole cycles and 0.25 s of the next
    // way forward.
    EXPECT_NEAR(*recordProgress(record, 10.5 + 20.25), 0.25, 1e-9);
    // A zero duration gives no progress even with the repeat option still set.
    record.duration = 0;
    EXPECT_FALSE(recordProgress(record, 11));
}

TEST(AlphaBlur, SpreadsALineWithTheGaussiansVariance) {
    // The stride is wider than the picture, so a blur that stepped rows by width would smear the
    // line sideways.
    const int width = 101, height = 60, stride = 104;
    for (double sigma : {1.0, 4.0, 9.0}) {
        SCOPED_TRACE(sigma);
        std::vector<uint8_t> plane(stride * height, 0);
        for (int y = 0; y < height; ++y) plane[y * stride + 50] = 255;
        blurAlpha(plane.data(), width, height, stride, sigma);
        const uint8_t* row = plane.data() + (height / 2) * stride;
        double mass = 0, variance = 0;
        for (int x = 0; x < width; ++x) {
            mass += row[x];
            variance += row[x] * (x - 50.0) * (x - 50.0);
        }
        variance /= mass;
        // Blurring moves coverage without adding any, so the middle row, far from both ends of the
        // line, should still sum to about the single 255 it began with.
        EXPECT_NEAR(mass, 255, 255 * 0.08);
        // For a sigma of 4 the margin is 0.68; the fixed 0.2 matters most at small sigmas.
        EXPECT_NEAR(std::sqrt(variance), sigma, sigma * 0.12 + 0.2);
        EXPECT_EQ(row[50 - 15], row[50 + 15]);  // symmetric
        EXPECT_EQ(plane[stride * height - stride + 99], 0);  // the bottom-right corner stays clear
    }
}
