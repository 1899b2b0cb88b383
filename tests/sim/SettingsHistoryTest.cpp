// The preview's settings history: steps back and forth over whole settings
// files, as many as it keeps and in the order they were made.

#include "sim/serve/PreviewFeed.h"
#include "sim/serve/SettingsHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sim::serve::SettingsBytes;
using sim::serve::SettingsHistory;

// Makes a different content for each n, so that a comparison tells exactly which state came back.
SettingsBytes settings(int n) {
    std::string text = "settings " + std::to_string(n);
    return SettingsBytes(text.begin(), text.end());
}

TEST(SettingsHistoryTest, StepsBackAndForthInOrderUpToWhatItKeeps) {
    SettingsHistory history;
    // Twenty more changes than are kept, so the oldest twenty must fall out.
    const int changes = static_cast<int>(SettingsHistory::kSteps) + 20;
    for (int n = 1; n <= changes; ++n) history.changed(settings(n - 1), settings(n));
    EXPECT_EQ(history.undoSteps(), SettingsHistory::kSteps);

    SettingsBytes now = settings(changes);
    // With K steps kept there are K + 20 changes, and undo leads from state K + 19 down to state
    // 20; states 0 to 19 are gone.
    for (int n = changes - 1; n >= changes - static_cast<int>(SettingsHistory::kSteps); --n) {
        // Undo is handed the present state, which redo has to be able to give back later.
        std::optional<SettingsBytes> back = history.undo(now);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, settings(n));
        now = *back;
    }
    EXPECT_FALSE(history.undo(now)) << "the oldest steps are not kept";
    // One redo from state 20 leads to 21, the nearest state and not the newest.
    EXPECT_EQ(history.redo(now), settings(changes - static_cast<int>(SettingsHistory::kSteps) + 1));
}

TEST(SettingsHistoryTest, ANewChangeForgetsTheRedoAndASameChangeIsNoStep) {
    SettingsHistory history;
    history.changed(settings(0), settings(1));
    history.changed(settings(1), settings(2));
    ASSERT_EQ(history.undo(settings(2)), settings(1));
    EXPECT_EQ(history.redoSteps(), 1u);
    history.changed(settings(1), settings(1));
    EXPECT_EQ(history.redoSteps(), 1u) << "a change that changed nothing";
    history.changed(settings(1), settings(3));
    EXPECT_EQ(history.redoSteps(), 0u);
    EXPECT_FALSE(history.redo(settings(3)));
    // State 2 was dropped with the redo and the unchanged save added no step, so undo goes from 3
    // to 1 and then to 0.
    EXPECT_EQ(history.undo(settings(3)), settings(1));
    EXPECT_EQ(history.undo(settings(1)), settings(0));
}

TEST(Base64Test, DecodesWhatItEncodesAndRefusesWhatIsNotBase64) {
    // Lengths of 0 to 4 bytes go through each padding: "a" becomes YQ==, "ab" ends in one equals
    // sign and "abc" in none.
    for (std::string text : {"", "a", "ab", "abc", "abcd", "<?xml\x00\xff"}) {
        SettingsBytes bytes(text.begin(), text.end());
        std::string encoded = sim::serve::base64(bytes);
        EXPECT_EQ(sim::serve::fromBase64(encoded), bytes) << encoded;
        while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
        EXPECT_EQ(sim::serve::fromBase64(encoded), bytes) << "unpadded " << encoded;
    }
    // A lone character carries only 6 bits, less than a byte. Padding may be left out entirely, as
    // above, but not given in part: YQ= is refused.
    for (const char* bad : {"a", "ab$d", "abc===", "ab=c", "YQ=", "=", "Zm9v\n"}) EXPECT_FALSE(sim::serve::fromBase64(bad)) << bad;
}

} // namespace
