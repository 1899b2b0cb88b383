#pragma once
// A fresh device root set as the platform's root, for tests of the maker's
// libraries and the peers, which need files but no lock screen.

#include "foundation/DeviceRoot.h"
#include "foundation/NSRunLoop.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::setDeviceRoot(root_.path());
        previousSink_ = objc::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        objc::setLogSink(previousSink_);
    }

    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path underRoot(const std::string& devicePath) const {
        return root_.path() / std::filesystem::path(devicePath).relative_path();
    }

    void writeFile(const std::string& devicePath, const std::string& bytes) {
        std::filesystem::create_directories(underRoot(devicePath).parent_path());
        std::ofstream(underRoot(devicePath), std::ios::binary) << bytes;
    }

    // Runs what the main run loop has due (main-queue blocks, Darwin deliveries).
    void drainMainQueue() { NSRunLoop::main()->advance(0); }

    bool logged(const std::string& fragment) const {
        for (const std::string& line : log_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

private:
    sim::root::TemporaryRoot root_;
    objc::LogSink previousSink_;
    std::vector<std::string> log_;
};
