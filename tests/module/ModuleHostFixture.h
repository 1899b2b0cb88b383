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
#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "objc/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ModuleHostTest : public ::testing::Test {
protected:
    struct Post {
        std::string name;
        objc::Ref<NSDictionary> userInfo;
    };

    void SetUp() override { host = std::make_unique<simhost::Host>(root.path()); }
    // The recorder captures the fixture: it must not outlive it.
    void TearDown() override {
        if (recorder) NSNotificationCenter::defaultCenter()->removeObserver(recorder.get());
    }

    // Lays out the device (after any boot settings were changed) and loads.
    void load() {
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        host->load(true);
        recorder = objc::send(NSNotificationCenter::defaultCenter(), msg::addObserverForNameObjectQueueUsingBlock,
                              nullptr, nullptr, nullptr, [this](NSNotification* note) {
                                  posted.push_back(Post{stringText(note->name()), objc::Ref<NSDictionary>(note->userInfo())});
                              });
    }

    // The posts seen since the last call, by name.
    std::vector<std::string> takePostedNames() {
        std::vector<std::string> names;
        for (auto& post : posted) names.push_back(post.name);
        posted.clear();
        return names;
    }

    sim::root::TemporaryRoot root;
    std::unique_ptr<simhost::Host> host;
    std::vector<Post> posted;
    objc::Ref<objc::Object> recorder;
};
