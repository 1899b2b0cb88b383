#include "sim/serve/SettingsPane.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"

#include <gtest/gtest.h>

namespace sim::serve {
namespace {

// A value is written only in the form its accessor reads; the edges of
// each form are accepted and stored as sent.
TEST(SettingsPane, ValuesAreTakenInTheFormTheirAccessorReads) {
    SettingsPane pane;
    const struct {
        const char* key;
        const char* json;
        bool accepted;
    } cases[] = {
        {"kQVLEnabled", "false", true},
        {"kQVLEnabled", "0", false},
        {"kQVLWeatherUpdateInterval", "2147483647", true},
        {"kQVLWeatherUpdateInterval", "-2147483648", true},
        {"kQVLWeatherUpdateInterval", "2147483648", false},
        {"kQVLWeatherUpdateInterval", "1e3", true},
        {"kQVLWeatherUpdateInterval", "true", false},
        {"kQVLScrollSensitivity", "1e300", true},
        {"kQVLScrollSensitivity", "-0.25", true},
        {"kQVLNotificationOriginY", "1.5", true},  // a share past 1 is the module's to clamp, not refused
        {"kQVLTimeFormat3", "\"\"", true},
        {"kQVLTimeFormat3", "\"h:mm*EEEE '-temp'\"", true},
        {"kQVLTimeFormat3", "[\"h:mm\"]", false},
        {"kQVLTimeFormat3", "\"h:mm \\u00b0\"", true},
        {"kQVLTimeFormat3", "\"h:mm\\u0000EEEE\"", false},  // the settings file would keep only "h:mm"
        {"kQVLBatteryLabelColor", "\"#12ab9F\"", true},
        {"kQVLBatteryLabelColor", "\"#000000:0\"", true},
        {"kQVLBatteryLabelColor", "\"#000000:1\"", true},
        {"kQVLBatteryLabelColor", "\"#000000:-0.1\"", false},
        {"kQVLBatteryLabelColor", "\"#GG0000\"", false},
        {"kQVLBatteryLabelColor", "\"red\"", false},
    };
    for (const auto& c : cases) {
        const root::DefaultSetting* setting = pane.find(c.key);
        ASSERT_TRUE(setting) << c.key;
        std::optional<Json> value = Json::parse(c.json);
        ASSERT_TRUE(value) << c.json;
        CheckedValue checked = SettingsPane::check(*setting, *value);
        EXPECT_EQ(checked.value.has_value(), c.accepted) << c.key << " " << c.json << ": " << checked.problem;
        EXPECT_EQ(checked.problem.empty(), c.accepted) << c.key << " " << c.json;
    }
    EXPECT_EQ(pane.find("kQVLTimeFormat"), nullptr) << "a family's base is not a setting";
    EXPECT_EQ(pane.find("kQVLState"), nullptr) << "a runtime key is not a setting";
}

// Every setting of the catalogue is offered once, in its pane, and a pane
// of per-state families says so.
TEST(SettingsPane, ThePaneOffersEverySettingOnceInItsGroup) {
    SettingsPane pane;
    Json described = pane.describe();
    size_t offered = 0;
    std::vector<std::string> names;
    for (const Json& group : described.find("groups")->asArray()) {
        names.push_back(group.find("name")->asString());
        bool anyState = false;
        for (const Json& setting : group.find("settings")->asArray()) {
            ++offered;
            const root::DefaultSetting* known = pane.find(setting.find("key")->asString());
            ASSERT_TRUE(known);
            EXPECT_EQ(known->group, names.back());
            anyState = anyState || !setting.find("state")->isNull();
        }
        EXPECT_EQ(group.find("perState")->asBool(), anyState) << names.back();
    }
    EXPECT_EQ(offered, root::defaultSettings().size());
    EXPECT_EQ(names, (std::vector<std::string>{"General", "Time label", "Date label", "Weather label", "Animation",
                                               "Date view", "Battery gauge", "Notification list", "Dashboard chrome",
                                               "Screen and idle", "Passcode keypad", "Media controls", "Artwork",
                                               "Notification cells"}));
}

TEST(SettingsPane, UserValuesShowOnlyTheCataloguesSettings) {
    SettingsPane pane;
    auto user = NSDictionary::with({{"kQVLEnabled", NSNumber::withBool(false)},
                                    {"kQVLBatteryLabelColor", NSString::from("#FF0000:1")},
                                    {"SomethingElse", NSNumber::withInteger(3)}});
    EXPECT_EQ(pane.userValues(user.get()).write(false), R"({"kQVLBatteryLabelColor": "#FF0000:1", "kQVLEnabled": false})");
    EXPECT_EQ(pane.userValues(nullptr).write(false), "{}");
}

} // namespace
} // namespace sim::serve
