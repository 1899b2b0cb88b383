/*
 * Runs the plugin loader on a temporary device root holding two plugin libraries and a file that
 * is not one. Each library's constructor looks up the widget class by name, hooks it and reports
 * its own name, so the class must be registered before loading. The tests check the load order,
 * the chain of hooks, the single run of constructors and the quiet handling of absent paths.
 */
#include "TestHost.h"
#include "foundation/DeviceRoot.h"
#include "substrate/Loader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace objc;
namespace fs = std::filesystem;

// Filled by the plugins' constructors and not cleared between tests, so another test that loads
// plugins in the same process could change what the order check sees.
std::vector<std::string> loadOrder;

Class* widgetClass() {
    // The static local defines the class once per process, although both SetUp and a test call
    // this function.
    static Class* cls = defineClass<Object>("TestHostWidget", Object::staticClass(), [](Class* c) {
        addMethod(c, testhost::describe, +[](id, SEL) { return std::string("widget"); });
        // Added to the metaclass because plugins send this message to the class itself, not to an
        // instance.
        addMethod(c->metaclass(), testhost::noteLoaded, +[](id, SEL, std::string name) { loadOrder.push_back(name); });
    });
    return cls;
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        widgetClass();
        // The process id keeps simultaneous runs apart; clearing the folder removes leftovers of
        // an earlier run with the same id.
        root = fs::temp_directory_path() / ("quorvel-loader-" + std::to_string(::getpid()));
        fs::remove_all(root);
        libraries = root / "Library/MobileSubstrate/DynamicLibraries";
        fs::create_directories(libraries);
        // Installed out of name order on purpose; the loader sorts.
        fs::copy_file(fs::path(PLUGIN_DIR) / "BetaPlugin.dylib", libraries / "BetaPlugin.dylib");
        fs::copy_file(fs::path(PLUGIN_DIR) / "AlphaPlugin.dylib", libraries / "AlphaPlugin.dylib");
        // The loader must pass over this file: the test expects two loaded libraries, not three.
        std::ofstream(libraries / "AlphaPlugin.plist") << "not a library";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, libraries;
};

TEST_F(LoaderTest, LoadsInNameOrderHooksOnceAndReachesTheHost) {
    auto loaded = substrate::loadDynamicLibraries(root);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].name, "AlphaPlugin.dylib");
    EXPECT_EQ(loadOrder, (std::vector<std::string>{"AlphaPlugin", "BetaPlugin"}));
    // Beta hooked after Alpha, so Beta's replacement runs first and each
    // slot reaches the implementation below it.
    Ref<Object> widget = allocInit(widgetClass());
    EXPECT_EQ(send(widget, testhost::describe), "BetaPlugin(AlphaPlugin(widget))");

    // Loading the same files again does not run their constructors again.
    substrate::loadDynamicLibraries(root);
    EXPECT_EQ(loadOrder.size(), 2u);
    EXPECT_EQ(send(widget, testhost::describe), "BetaPlugin(AlphaPlugin(widget))");
}

TEST_F(LoaderTest, DevicePathOpenIsQuietForMissingFiles) {
    foundation::setDeviceRoot(root);
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(substrate::dlopenDevicePath("/Library/MobileSubstrate/DynamicLibraries/Absent.dylib", RTLD_NOW), nullptr);
    // The sink holds a reference to the local list, so it is replaced before that list goes away.
    setLogSink(previous);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(substrate::loadDynamicLibraries(root / "nowhere").empty());
}

} // namespace
