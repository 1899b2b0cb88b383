// `quorvel-sim hooks` reads a device root without changing it: peers
// installed there earlier are still installed after a listing, and the
// listing shows their rows.

#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the simulator through the shell and returns what it printed. The root is quoted so that it
// stays one argument, while options is left bare so that the shell splits it into several. Error
// output is dropped, and a pipe that cannot be opened gives an empty string.
std::string hooks(const fs::path& root, const std::string& options = "") {
    std::string command = std::string(QUORVEL_SIM) + " hooks --root '" + root.string() + "' " + options + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose waits for the command and gives its exit status.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

TEST(HooksListing, LeavesThePeersOfTheRootInstalled) {
    sim::root::TemporaryRoot root;
    const fs::path calendar = root.path() / "Library/MobileSubstrate/DynamicLibraries/CalendarforLockscreen2.dylib";
    const fs::path colorFlow = root.path() / "Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib";
    const std::string calendarRow = "1\tCFLSBDashBoardViewControllerBase\tpresentationPriority\treplaced\n";

    std::string first = hooks(root.path(), "--peer calendar --peer colorflow");
    EXPECT_NE(first.find(calendarRow), std::string::npos) << first;
    ASSERT_TRUE(fs::exists(calendar));
    ASSERT_TRUE(fs::exists(colorFlow));

    // No peers are named this time, so their rows can come only from what the first run left in
    // the root.
    std::string again = hooks(root.path());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(fs::exists(calendar));
    EXPECT_TRUE(fs::exists(colorFlow));
}

} // namespace
