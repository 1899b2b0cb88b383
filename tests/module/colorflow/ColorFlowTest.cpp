#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "simhost/peers/Peers.h"

#include <fstream>
#include "uikit/UIColor.h"

namespace {

using namespace objc;

const Message<bool()> colorFlowExistsAndIsEnabled{"colorFlowExistsAndIsEnabled"};
const Message<Ref<Object>()> sharedProvider{"sharedProvider"};
const Message<void()> initialize{"initialize"};
const Message<Ref<UIColor>()> primaryColor{"primaryColor"};
const Message<Ref<UIColor>()> backgroundColor{"backgroundColor"};
const Message<Ref<UIColor>()> secondaryColor{"secondaryColor"};
const Message<bool()> isBackgroundDark{"isBackgroundDark"};

class ColorFlow : public ModuleHostTest {
protected:
    bool detected() { return send(objc_getClass("CheckFor3rdPartyLibraries"), colorFlowExistsAndIsEnabled); }
    Ref<Object> provider() { return send(objc_getClass("CFWDataProvider"), sharedProvider); }
    int countPosted(const std::string& name) {
        int n = 0;
        for (auto& post : takePosted()) n += post.name == name;
        return n;
    }
    void postColorFlow(const char* name, Ref<NSDictionary> info) {
        NSNotificationCenter::defaultCenter()->post(NSString::from(name), nullptr, info.get());
    }
};

TEST_F(ColorFlow, DetectionFollowsTheFilesAtEveryCall) {
    load();
    namespace fs = std::filesystem;
    fs::path library = sim::root::underRoot(root.path(), simhost::peers::kColorFlowLibraryPath);
    fs::path preferences = sim::root::underRoot(root.path(), simhost::peers::kColorFlowPreferencesPath);

    EXPECT_FALSE(detected());  // not installed
    simhost::peers::installColorFlow(root.path(), true, true);
    EXPECT_TRUE(detected());
    simhost::peers::installColorFlow(root.path(), true, false);
    EXPECT_FALSE(detected());
    simhost::peers::installColorFlow(root.path(), true, std::nullopt);  // no "LockScreenEnabled" entry
    EXPECT_FALSE(detected());
    fs::remove(preferences);  // installed, never configured
    EXPECT_TRUE(detected());
    simhost::peers::installColorFlow(root.path(), true, true);
    fs::remove(library);  // the preferences alone do not count
    EXPECT_FALSE(detected());
    std::ofstream(preferences, std::ios::trunc) << "<plist><dict><key>LockScreen";  // unreadable
    simhost::peers::installColorFlow(root.path(), true, true);
    std::ofstream(preferences, std::ios::trunc) << "<plist><dict><key>LockScreen";
    EXPECT_FALSE(detected());
}

TEST_F(ColorFlow, InitializeTwiceRegistersOnce) {
    load();
    send(provider(), initialize);
    send(provider(), initialize);
    takePosted();
    postColorFlow("ColorFlowLockScreenColorizationNotification",
                  NSDictionary::with({{"PrimaryColor", UIColor::rgb(1, 0, 0, 1)},
                                      {"BackgroundColor", UIColor::rgb(0, 0, 1, 1)},
                                      {"IsBackgroundDark", NSNumber::withBool(true)}}));
    EXPECT_EQ(countPosted("kQVLCFWColorize"), 1);
    EXPECT_NE(send(provider(), primaryColor), nullptr);
    EXPECT_TRUE(send(provider(), isBackgroundDark));

    // A reversion clears the colours and keeps the dark flag.
    postColorFlow("ColorFlowLockScreenColorReversionNotification", nullptr);
    EXPECT_EQ(countPosted("kQVLCFWRevert"), 1);
    EXPECT_EQ(send(provider(), primaryColor), nullptr);
    EXPECT_EQ(send(provider(), backgroundColor), nullptr);
    EXPECT_TRUE(send(provider(), isBackgroundDark));
}

TEST_F(ColorFlow, AColorizationWithoutUserInfoClearsEverythingAndStillPosts) {
    load();
    send(provider(), initialize);
    postColorFlow("ColorFlowLockScreenColorizationNotification",
                  NSDictionary::with({{"PrimaryColor", UIColor::rgb(1, 0, 0, 1)},
                                      {"SecondaryColor", UIColor::rgb(0, 1, 0, 1)},
                                      {"IsBackgroundDark", NSNumber::withBool(true)}}));
    takePosted();
    postColorFlow("ColorFlowLockScreenColorizationNotification", nullptr);
    EXPECT_EQ(countPosted("kQVLCFWColorize"), 1);
    EXPECT_EQ(send(provider(), primaryColor), nullptr);
    EXPECT_EQ(send(provider(), secondaryColor), nullptr);
    EXPECT_FALSE(send(provider(), isBackgroundDark));
}

} // namespace
