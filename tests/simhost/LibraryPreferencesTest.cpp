/*
 * Checks how the preferences provider answers typed reads from two property lists, the user's file
 * and the defaults file, and how the color notation both may hold is parsed. Each fixture test
 * writes its files under a temporary device root, builds a provider through the runtime's messages
 * and asks it by key. An answer comes from the user's file if the value there is usable, then from
 * the defaults, then is zero or nil. A posted Darwin notification makes the provider read again,
 * but only once the main queue is drained.
 */
#include "LibraryFixture.h"

#include "simhost/libraries/HVPreferencesProvider.h"
#include "simhost/libraries/Libraries.h"
#include "simhost/libraries/SettingsColor.h"

#include "foundation/DarwinNotifyCenter.h"
#include "uikit/UIColor.h"

#include <optional>

using objc::Ref;
namespace lm = libraries::msg;
using simhost::libraries::parseSettingsColor;

namespace {

constexpr const char* kTweakID = "com.example.tests";
constexpr const char* kUserPath = "/var/mobile/Library/Preferences/com.example.tests.plist";
constexpr const char* kDefaultsPath = "/Library/PreferenceBundles/tests.bundle/defaults.plist";
constexpr const char* kChanged = "com.example.tests.prefschanged";

// Wraps key and value elements in a complete XML property list with a dictionary at its root; the
// body goes in as it is, so callers must pass well-formed elements.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

class Preferences : public DeviceRootTest {
protected:
    // The base class must run first, because it creates the root that writeFile puts the defaults
    // under. Every test therefore starts with defaults and no user file.
    void SetUp() override {
        DeviceRootTest::SetUp();
        simhost::libraries::registerLibraryClasses();
        writeFile(kDefaultsPath, plist("<key>kBool</key><true/>"
                                       "<key>kInt</key><integer>7</integer>"
                                       "<key>kFloat</key><real>0.25</real>"
                                       "<key>kString</key><string>default</string>"
                                       "<key>kColor</key><string>#0000FF:0.5</string>"));
    }

    // Paths are given as the device sees them, not as temporary host paths. Without an argument
    // the callback is an empty std::function, which the tests that only read values rely on.
    Ref<objc::Object> makeProvider(std::function<void()> callback = {}) {
        return send(objc::send(HVPreferencesProvider::staticClass(), objc::msg::alloc),
                    lm::initWithTweakIDDefaultsPathPostNotificationNotificationCallback, NSString::from(kTweakID).get(),
                    NSString::from(kDefaultsPath).get(), NSString::from(kChanged).get(), std::move(callback));
    }

    // A key as the callers pass it; lives for the whole call expression.
    struct Key {
        // Owns the string while the conversion below lends the plain pointer the message takes.
        Ref<NSString> text;
        operator NSString*() const { return text.get(); }
    };
    static Key key(const char* name) { return {NSString::from(name)}; }
};

TEST_F(Preferences, UserValuesWinThenDefaultsThenZero) {
    // The user's kBool is false and the default true, so a false answer shows that a stored false
    // counts as a value and not as absent. kFloat and kString are left out here to make the
    // defaults answer.
    writeFile(kUserPath, plist("<key>kBool</key><false/><key>kInt</key><integer>3</integer>"
                               "<key>kColor</key><string>#FF8000</string>"));
    Ref<objc::Object> prefs = makeProvider();
    EXPECT_FALSE(send(prefs, lm::boolForKey, key("kBool")));
    EXPECT_EQ(send(prefs, lm::intForKey, key("kInt")), 3);
    EXPECT_FLOAT_EQ(send(prefs, lm::floatForKey, key("kFloat")), 0.25f);
    EXPECT_EQ(stringText(send(prefs, lm::stringForKey, key("kString")).get()), "default");
    Ref<UIColor> color = send(prefs, lm::colorForKey, key("kColor"));
    ASSERT_TRUE(color);
    EXPECT_DOUBLE_EQ(color->red(), 1.0);
    // The middle pair 80 is 128, so green is 128/255, about 0.502. The text has no alpha part,
    // which means 1.0; the default color's 0.5 must not leak into it.
    EXPECT_NEAR(color->green(), 128 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(color->alpha(), 1.0);
    // Neither file has it.
    EXPECT_FALSE(send(prefs, lm::boolForKey, key("kMissing")));
    EXPECT_EQ(send(prefs, lm::doubleForKey, key("kMissing")), 0.0);
    EXPECT_FALSE(send(prefs, lm::stringForKey, key("kMissing")));
    EXPECT_FALSE(send(prefs, lm::colorForKey, key("kMissing")));
}

TEST_F(Preferences, WrongTypesInTheUserFileReadAsAbsent) {
    // Each value has a type or text its getter can't use, and nothing is converted: the string 12
    // is not read as an integer. kOnlyUser has five digits and no default behind it, so its answer
    // is nil.
    writeFile(kUserPath, plist("<key>kBool</key><string>yes</string>"
                               "<key>kInt</key><string>12</string>"
                               "<key>kString</key><integer>5</integer>"
                               "<key>kColor</key><string>orange</string>"
                               "<key>kOnlyUser</key><string>#12345</string>"));
    Ref<objc::Object> prefs = makeProvider();
    EXPECT_TRUE(send(prefs, lm::boolForKey, key("kBool")));
    EXPECT_EQ(send(prefs, lm::intForKey, key("kInt")), 7);
    EXPECT_EQ(stringText(send(prefs, lm::stringForKey, key("kString")).get()), "default");
    Ref<UIColor> color = send(prefs, lm::colorForKey, key("kColor"));
    ASSERT_TRUE(color);
    // Full blue comes from the default #0000FF:0.5, so a string that is no color falls back just
    // as a wrong type does.
    EXPECT_DOUBLE_EQ(color->blue(), 1.0);
    EXPECT_FALSE(send(prefs, lm::colorForKey, key("kOnlyUser")));
    EXPECT_TRUE(logged("kColor"));
}

TEST_F(Preferences, UnreadableFilesLeaveTheOtherInForce) {
    // Truncated user file: the defaults answer.
    std::string user = plist("<key>kInt</key><integer>3</integer>");
    // Half the text lacks the closing tags, so the 3 must not be picked up from it.
    writeFile(kUserPath, user.substr(0, user.size() / 2));
    EXPECT_EQ(send(makeProvider(), lm::intForKey, key("kInt")), 7);
    // A defaults file of the wrong shape: zero.
    writeFile(kUserPath, plist(""));
    // This is valid XML but has an array at its root. It replaces the defaults from SetUp, and the
    // user file is an empty dictionary, so neither file can supply the 7.
    writeFile(kDefaultsPath, "<plist version=\"1.0\"><array><integer>1</integer></array></plist>");
    EXPECT_EQ(send(makeProvider(), lm::intForKey, key("kInt")), 0);
}

TEST_F(Preferences, ChangeNotificationReloadsBeforeTheCallback) {
    int calls = 0;
    // Neither file holds -1, so it would show that the callback never ran.
    int seen = -1;
    // Declared before the provider is built because the callback captures this variable by
    // reference and reads it when the notification arrives.
    Ref<objc::Object> prefs;
    prefs = makeProvider([&] {
        ++calls;
        // Reading inside the callback proves the order: it gives 42 only if the file was read
        // again first, and the old 7 otherwise.
        seen = send(prefs, lm::intForKey, key("kInt"));
    });
    EXPECT_EQ(send(prefs, lm::intForKey, key("kInt")), 7);
    writeFile(kUserPath, plist("<key>kInt</key><integer>42</integer>"));
    foundation::DarwinNotifyCenter::shared().post(kChanged);
    // The delivery waits on the main run loop, so the checks must come after this call.
    drainMainQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 42);
    foundation::DarwinNotifyCenter::shared().post("com.example.other.prefschanged");
    drainMainQueue();
    EXPECT_EQ(calls, 1);
    // Lets go of the provider while the locals its callback refers to still exist.
    prefs = nullptr;
}

TEST(SettingsColor, Notation) {
    struct Case {
        const char* text;
        // Holds red, green, blue and alpha in that order; nullopt marks text that must be refused.
        std::optional<std::array<double, 4>> rgba;
    };
    // Exactly six hex digits must follow the #, in either case. "#-10000" has six characters
    // there, but a sign is not a digit. A colon must be followed by a number, and 2 is clamped to
    // 1.
    const Case cases[] = {
        {"#FF0000", std::array<double, 4>{1, 0, 0, 1}},
        {"#00ff80:0.25", std::array<double, 4>{0, 1, 128 / 255.0, 0.25}},
        {"#000000:2", std::array<double, 4>{0, 0, 0, 1}},  // alpha clamped
        {"FF0000", std::nullopt},
        {"#FF00", std::nullopt},
        {"#FF00000", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#-10000", std::nullopt},
        {"#FF0000:", std::nullopt},
        {"#FF0000:half", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto color = parseSettingsColor(c.text);
        ASSERT_EQ(color.has_value(), c.rgba.has_value()) << c.text;
        // Both sides agree on having a value at this point, so a refused text has no components to
        // compare.
        if (!color) continue;
        EXPECT_NEAR(color->red, (*c.rgba)[0], 1e-9) << c.text;
        EXPECT_NEAR(color->green, (*c.rgba)[1], 1e-9) << c.text;
        EXPECT_NEAR(color->blue, (*c.rgba)[2], 1e-9) << c.text;
        EXPECT_NEAR(color->alpha, (*c.rgba)[3], 1e-9) << c.text;
    }
}

} // namespace
