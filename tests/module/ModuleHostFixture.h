#pragma once
// A lock screen with the module loaded, built the way quorvel-sim builds
// it: a fresh device root laid out with the shipped files, the simulated
// host booted on it, and the DynamicLibraries folder loaded through the
// substrate loader. The module installs itself into the process once and
// keeps its state for the life of the process, so each test boots the host
// in a process of its own: CTest runs every case separately, and run
// directly the program hands each case to a process of its own (see
// CaseProcessesMain.cpp). A second boot in one process fails at once.
//
// What the tests reach for lives here: settings written as the settings
// bundle writes them, views and host objects found by class, the module's
// runtime store.

#include "../ViewsByClass.h"

#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "objc/Log.h"
#include "objc/Runtime.h"
#include "uikit/UIView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ModuleHostTest : public ::testing::Test {
protected:
    // Settings in the order they are written.
    using Settings = std::vector<std::pair<std::string, simhost::SettingValue>>;

    void SetUp() override {
        if (bootedInThisProcess()) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            GTEST_FAIL() << "the module was loaded by an earlier test of this process; run each test in a process of "
                            "its own: "
                         << program() << " --gtest_filter=" << info->test_suite_name() << "." << info->name();
        }
        host = std::make_unique<simhost::Host>(root.path());
    }
    void TearDown() override {
        if (capturingLog_) objc::setLogSink(nullptr);
    }

    // Lays out the device (after any boot settings were changed) and loads.
    void load() { boot({}); }
    // The same with `settings` in place before the host builds the lock
    // screen (some host objects read them only once, when built), and the
    // work the load queued done.
    void loadWith(const Settings& settings) {
        boot(settings);
        host->advance(0);
    }

    // Settings changed as the settings bundle changes them, delivered
    // before the next step.
    void set(const Settings& settings) {
        for (const auto& [key, value] : settings) host->setSetting(key, value);
        host->advance(0);
    }
    void set(const std::string& key, const simhost::SettingValue& value) { set(Settings{{key, value}}); }

    // The `index`-th view of exactly `className` below `below` (the window
    // when null), itself included, depth first; null when there is none.
    UIView* viewOfClass(const char* className, UIView* below = nullptr, int index = 0) const {
        return views_by_class::viewOfClass(below ? below : host->window(), className, index);
    }
    // The first controller or other host object of exactly that class.
    objc::Ref<objc::Object> hostObject(const char* className) const {
        for (const auto& list : {host->controllers(), host->objects()})
            for (const auto& object : list)
                if (object->isa()->name() == std::string_view(className)) return object;
        return nullptr;
    }

    // The module's runtime store, as its messages answer and change it.
    static objc::Ref<objc::Object> runtimeValue(const char* key) {
        const objc::Message<objc::Ref<objc::Object>(NSString*)> valueForKey{"valueForKey:"};
        return objc::send(runtimeStore(), valueForKey, NSString::from(key));
    }
    static bool storedFlag(const char* key) { return foundation::boolOf(runtimeValue(key)); }
    static void setRuntimeValue(const char* key, objc::Object* value) {
        const objc::Message<void(objc::Object*, NSString*)> setValueForKey{"setValue:forKey:"};
        objc::send(runtimeStore(), setValueForKey, value, NSString::from(key));
    }
    static void setRuntimeFlag(const char* key, bool value) { setRuntimeValue(key, NSNumber::withBool(value)); }
    static objc::Ref<objc::Object> runtimeStore() {
        const objc::Message<objc::Ref<objc::Object>()> sharedRuntimeProvider{"sharedRuntimeProvider"};
        return objc::send(objc::objc_getClass("QVLProvider"), sharedRuntimeProvider);
    }

    // Every log line from now on, until the test ends.
    std::vector<std::string>& captureLog() {
        capturingLog_ = true;
        objc::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
        return logLines_;
    }
    bool logged(std::string_view text) const {
        for (const std::string& line : logLines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // The local posts since the last take, as the host records them for
    // the simulator's dumps.
    std::vector<simhost::PostedNotification> takePosted() { return host->takePosted(); }
    static NSDictionary* userInfoOf(const simhost::PostedNotification& post) {
        return dynamic_cast<NSDictionary*>(post.userInfo.get());
    }

    sim::root::TemporaryRoot root;
    std::unique_ptr<simhost::Host> host;

private:
    bool capturingLog_ = false;
    std::vector<std::string> logLines_;

    void boot(const Settings& settings) {
        bootedInThisProcess() = true;
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        for (const auto& [key, value] : settings) host->setSetting(key, value);
        host->load(true);
    }
    static bool& bootedInThisProcess() {
        static bool booted = false;
        return booted;
    }
    static std::string program() {
        std::error_code error;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string("the test program") : self.string();
    }
};
