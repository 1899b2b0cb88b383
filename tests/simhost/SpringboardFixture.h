#pragma once
// A host booted on a fresh, nearly empty device root with no library
// loaded: the lock screen as the home screen builds it on its own.

#include "../ViewsByClass.h"

#include "objc/Runtime.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"
#include "simhost/springboard/SBDashBoardViewController.h"
#include "simhost/springboard/SBLockScreenManager.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SpringboardHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.path() / "Library/MobileSubstrate/DynamicLibraries");
        std::filesystem::create_directories(root_.path() / "var/mobile/Library/Preferences");
        host_ = std::make_unique<simhost::Host>(root_.path());
        host_->load(false);
        layout();
    }

    void TearDown() override { host_.reset(); }

    // What the platform runs before every frame.
    void layout() { uikit::layoutAllWindows(); }

    simhost::Host& host() { return *host_; }
    SBDashBoardViewController* dashboard() {
        return dynamic_cast<SBDashBoardViewController*>(
            objc::send(SBLockScreenManager::shared(), springboard::msg::lockScreenViewController).get());
    }

    // The first view of exactly `className` below `root`, depth first.
    static UIView* find(UIView* root, const char* className, int index = 0) {
        return views_by_class::viewOfClass(root, className, index);
    }

    template <class T>
    static T ivar(objc::Object* object, const char* name) {
        std::optional<T> value = objc::object_getIvar<T>(object, name);
        EXPECT_TRUE(value.has_value()) << "no " << name << " of that type";
        return value.value_or(T{});
    }

private:
    sim::root::TemporaryRoot root_;
    std::unique_ptr<simhost::Host> host_;
};
