// `snapshot` writes a picture of the screen's pixel size: points times
// scale, before and after the lock screen is shown, and refuses one beyond
// the pixel budget rather than spend minutes and gigabytes drawing it.

#include "sim/Scenario.h"
#include "sim/Session.h"
#include "sim/root/DeviceLayout.h"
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
