// The settings tool, run as a separate process on the same device root,
// reaches a host that is running there: the preferences provider's
// callback runs with the new value already visible. Runs of it in parallel
// take turns, so none loses another's change.

#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include "foundation/DeviceRoot.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSRunLoop.h"
#include "foundation/PropertyList.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

// The parent's environment, passed on unchanged to the tool when posix_spawn starts it.
extern char** environ;

namespace {

using namespace objc;

// One argument type for each colon of the selector, in the same order; the last is the block that
// runs on a change.
const Message<Ref<Object>(NSString*, NSString*, NSString*, std::function<void()>)> initProvider{
    "initWithTweakID:defaultsPath:postNotification:notificationCallback:"};
const Message<double(NSString*)> doubleForKey{"doubleForKey:"};

TEST(PrefsTool, ASettingWrittenByAnotherProcessReachesTheRunningHost) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    simhost::Host host(root.path());
    host.load(false);

    int callbacks = 0;
    double seen = 0;
    // Declared before it is assigned because the callback captures it by reference and asks it for
    // the value later, when the notification arrives.
    Ref<Object> provider;
    provider = send(send(objc_getClass("HVPreferencesProvider"), objc::msg::alloc), initProvider,
                    NSString::from("com.halvane.quorvel"),
                    NSString::from("/Library/PreferenceBundles/quorvel.bundle/defaults.plist"),
                    NSString::from("com.halvane.quorvel.prefschanged"), [&] {
                        ++callbacks;
                        seen = send(provider, doubleForKey, NSString::from("kQVLDimDelay"));
                    });

    // The quotes keep a root with spaces one argument for the shell. std::system returns once the
    // tool has exited, so the setting is written before the wait begins.
    std::string command = std::string(QUORVEL_SIM) + " prefs set kQVLDimDelay 42 --root '" + root.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The notification crosses processes on a background thread and is
    // delivered on the main run loop.
    for (int i = 0; i < 200 && callbacks == 0; ++i) {
        // The callback can run only while this thread turns its run loop, so sleeping alone would
        // never see it. 200 turns of 10 ms give it about two seconds.
        NSRunLoop::main()->advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seen, 42);
}

TEST(PrefsTool, ParallelRunsKeepEveryChange) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    const int runs = 40;
    std::vector<pid_t> children;
    for (int i = 0; i < runs; ++i) {
        std::string key = "key" + std::to_string(i), value = std::to_string(i), rootText = root.path().string();
        // posix_spawn uses no shell, so the root needs no quotes. The strings need to live only
        // until the call returns, and the list must end in null.
        const char* argv[] = {QUORVEL_SIM, "prefs", "set", key.c_str(), value.c_str(), "--root", rootText.c_str(), nullptr};
        pid_t child = 0;
        // Returns without waiting for the child, so the runs overlap.
        ASSERT_EQ(posix_spawn(&child, QUORVEL_SIM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        children.push_back(child);
    }
    // The file is read only after every run has ended.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The root is process-wide; it is put back before the assertions, since a failed ASSERT leaves
    // the test at once.
    foundation::setDeviceRoot(root.path());
    Ref<NSDictionary> settings = foundation::readPropertyListFile<NSDictionary>(sim::root::kUserSettingsPath);
    foundation::setDeviceRoot("/");
    ASSERT_TRUE(settings);
    // A run that wrote back a stale copy would drop another's key and leave fewer than 40.
    EXPECT_EQ(settings->entries().size(), size_t(runs));
    for (int i = 0; i < runs; ++i) EXPECT_EQ(foundation::intOf(settings->get("key" + std::to_string(i))), i) << i;
}

// A binary plist of `levels` arrays, each holding the next.
std::string nestedBinaryPlist(uint32_t levels) {
    std::string bytes = "bplist00";
    auto bigEndian = [&](uint64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bytes += char(value >> (8 * i));
    };
    std::vector<uint64_t> offsets;
    for (uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(bytes.size());
        // 0xA1 marks an array of one element, 0xA0 an empty one. With three levels the arrays
        // start at 8, 13 and 18, and the offset table at 19.
        bytes += char(i + 1 < levels ? 0xA1 : 0xA0);
        // The reference is the next array's index, not its offset; four bytes, as 100000 does not
        // fit in two.
        if (i + 1 < levels) bigEndian(i + 1, 4);
    }
    uint64_t table = bytes.size();
    for (uint64_t offset : offsets) bigEndian(offset, 4);
    // The trailer is 32 bytes: six zeros, the widths of an offset and a reference, then object
    // count, top object and table position.
    bytes += std::string(6, '\0') + "\4\4";
    bigEndian(levels, 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return bytes;
}

// Nested deep enough to overflow a recursive parser's stack: the tool
// reads past it to the defaults, and a change replaces it.
TEST(PrefsTool, ADeeplyNestedSettingsFileIsRefusedAndReplaced) {
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the tool starts.
    std::ofstream(sim::root::underRoot(root.path(), sim::root::kUserSettingsPath), std::ios::binary) << nestedBinaryPlist(100000);
    // Standard error joins the output, so one pipe carries both the refusal and the value.
    std::string tool = std::string(QUORVEL_SIM) + " prefs ", where = " --root '" + root.path().string() + "' 2>&1";

    FILE* get = popen((tool + "get kQVLDimDelay" + where).c_str(), "r");
    ASSERT_TRUE(get);
    std::string output;
    for (int c; (c = std::fgetc(get)) != EOF;) output += char(c);
    EXPECT_EQ(pclose(get), 0) << output;
    EXPECT_NE(output.find("is refused: nesting deeper than 512"), std::string::npos) << output;
    EXPECT_NE(output.find("8 (default)"), std::string::npos) << output;

    ASSERT_EQ(std::system((tool + "set kQVLDimDelay 42" + where).c_str()), 0);
    foundation::setDeviceRoot(root.path());
    Ref<NSDictionary> settings = foundation::readPropertyListFile<NSDictionary>(sim::root::kUserSettingsPath);
    foundation::setDeviceRoot("/");
    ASSERT_TRUE(settings);
    EXPECT_EQ(foundation::intOf(settings->get("kQVLDimDelay")), 42);
}

} // namespace
