// `snapshot` writes a picture of the screen's pixel size: points times
// scale, before and after the lock screen is shown, and refuses one beyond
// the pixel budget rather than spend minutes and gigabytes drawing it.

#include "sim/Scenario.h"
#include "sim/Session.h"
#include "sim/root/DeviceLayout.h"
#include "tests/sim/WebPFrames.h"
#include "uikit/UIView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace {

// Width and height from a PNG file's header chunk.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto bigEndian = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3];
    };
    return {bigEndian(16), bigEndian(20)};
}

TEST(Snapshot, PicturesHaveTheScreensPixelSize) {
    sim::root::TemporaryRoot root, out;
    sim::root::layOutDevice(root.path(), {});
    sim::Scenario scenario = sim::compileScenario("screen 320 568 3\nsnapshot before.png\nload host\nadvance 1\nsnapshot after.png at 0.5\n",
                                                  "snapshot.scn", out.path());
    sim::Session session(root.path(), out.path(), "snapshot.scn");
    ASSERT_EQ(session.play(scenario), 0);
    EXPECT_EQ(pngSize(out.path() / "before.png"), std::make_pair(960u, 1704u));
    EXPECT_EQ(pngSize(out.path() / "after.png"), std::make_pair(960u, 1704u));
}

// An animated snapshot on a screen other than the demo's: one frame per
// step of the stretch, each the screen's pixels, each shown for its step;
// the frames of a spring in motion all differ.
TEST(Snapshot, AnAnimationHasAFrameEveryStepOfTheStretch) {
    sim::root::TemporaryRoot root, out;
    sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
    sim::Scenario scenario = sim::compileScenario(R"(screen 320 568 1
load
advance 1
notify Mail "Bob" "The report is ready."
snapshot spring.webp at 0.05 to 0.25 every 0.05
)",
                                                  "animation.scn", out.path());
    sim::Session session(root.path(), out.path(), "animation.scn");
    ASSERT_EQ(session.play(scenario), 0);

    std::optional<testing_webp::Animation> spring = testing_webp::readAnimation(out.path() / "spring.webp");
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->width, 320);
    EXPECT_EQ(spring->height, 568);
    ASSERT_EQ(spring->frames.size(), 5u);
    for (size_t i = 0; i < spring->frames.size(); ++i) {
        EXPECT_EQ(spring->frames[i].startMilliseconds, int(i) * 50);
        if (i > 0) {
            EXPECT_NE(spring->frames[i].rgba, spring->frames[i - 1].rgba) << "frame " << i << " did not move";
        }
    }
    ASSERT_EQ(session.pictures().size(), 1u);
    EXPECT_EQ(session.pictures()[0].frames, 5);
    EXPECT_EQ(session.pictures()[0].until, 0.25);
}

TEST(Snapshot, AnimationMomentsAreCountedFromTheStart) {
    struct Case {
        double from, to, every;
        std::vector<double> moments;
    };
    const Case cases[] = {
        {0, 0.1, 1 / 30.0, {0, 1 / 30.0, 2 / 30.0, 0.1}},  // the end falls on a step
        {1, 2, 0.3, {1, 1.3, 1.6, 1.9}},                   // and here it does not
        {2, 2, 0.5, {2}},
        {0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> moments = sim::animationMoments(c.from, c.to, c.every);
        ASSERT_EQ(moments.size(), c.moments.size()) << c.from << " to " << c.to;
        for (size_t i = 0; i < moments.size(); ++i) EXPECT_NEAR(moments[i], c.moments[i], 1e-9);
    }
    // The 1800th step of a minute at the frame rate lands on its end, not past it.
    EXPECT_EQ(sim::animationMoments(0, 60, 1 / 30.0).size(), 1801u);
    EXPECT_EQ(sim::animationFramesProblem(0, 59.99, 1 / 30.0), "");
    EXPECT_EQ(sim::animationFramesProblem(0, 60, 1 / 30.0),
              "1801 frames are more than 1800; take a shorter stretch or a longer `every`");
}

// The screen command is refused at compile time; a window that grew past
// the budget after the boot is refused when the picture would be drawn.
TEST(Snapshot, AWindowBeyondThePixelBudgetIsNotDrawn) {
    sim::root::TemporaryRoot root, out;
    sim::root::layOutDevice(root.path(), {});
    sim::Session session(root.path(), out.path(), "big.scn");
    ASSERT_EQ(session.play(sim::compileScenario("load host\n", "big.scn", out.path())), 0);
    session.host().window()->setBounds(CGRectMake(0, 0, 3000, 3000));  // at scale 2: 36 million pixels
    try {
        session.play(sim::compileScenario("\nsnapshot big.png\n", "big.scn", out.path()));
        ADD_FAILURE() << "the snapshot was drawn";
    } catch (const sim::ScenarioError& error) {
        EXPECT_STREQ(error.what(), "big.scn:2: snapshot: 3000 x 3000 points at scale 2 is 36000000 pixels, more than the "
                                   "32000000 a picture may have");
    }
    EXPECT_FALSE(std::filesystem::exists(out.path() / "big.png"));
}

} // namespace
