#pragma once
// A lock screen with the module loaded, built the way quorvel-sim builds
// it: a fresh device root laid out with the shipped files, the simulated
// host booted on it, and the DynamicLibraries folder loaded through the
// substrate loader. The module installs itself into the process once, and
// each test lays out a root of its own, so each test must run in a process
// of its own: CTest runs every test case separately.

#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSNotificationCenter.h"
#include "objc/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ModuleHostTest : public ::testing::Test {
protected:
    void SetUp() override { host = std::make_unique<simhost::Host>(root.path()); }

    // Lays out the device (after any boot settings were changed) and loads.
    void load() {
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        host->load(true);
    }

    // The local posts since the last take, as the host records them for
    // the simulator's dumps.
    std::vector<simhost::PostedNotification> takePosted() { return host->takePosted(); }
    static NSDictionary* userInfoOf(const simhost::PostedNotification& post) {
        return dynamic_cast<NSDictionary*>(post.userInfo.get());
    }

    sim::root::TemporaryRoot root;
    std::unique_ptr<simhost::Host> host;
};
