/*
 * Checks what the settings page is given and what it may send back. One path is
 * SettingsPane::check, which takes a catalogue setting found by key and a JSON value and answers
 * with either a value to store or a problem in words. The other is describe(), whose JSON lists
 * the groups, their settings and the installed fonts, and is compared here with the same
 * catalogue. The last test covers userValues(), which reduces a stored dictionary to the settings
 * the catalogue knows.
 */
#include "sim/serve/SettingsPane.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace sim::serve {
namespace {

// A value is written only in the form its accessor reads; the edges of
// each form are accepted and stored as sent.
TEST(SettingsPane, ValuesAreTakenInTheFormTheirAccessorReads) {
    SettingsPane pane;
    // The kind of setting decides, not just the JSON type: 0 is no switch value, and "120" in
    // quotes is no number. 1e3 is accepted for an integer setting because its value is whole,
    // while 2147483648 is one more than a 32-bit signed integer holds. A colour's alpha may be
    // exactly 0 or 1 but not lie below 0.
    const struct {
        const char* key;
        const char* json;
        bool accepted;
    } cases[] = {
        {"kQVLEnabled", "false", true},
        {"kQVLEnabled", "0", false},
        {"kQVLWeatherUpdateInterval", "86400", true},
        {"kQVLWeatherUpdateInterval", "2147483648", false},
        {"kQVLWeatherUpdateInterval", "1e3", true},
        {"kQVLWeatherUpdateInterval", "60.5", false},
        {"kQVLWeatherUpdateInterval", "true", false},
        {"kQVLScrollSensitivity", "0.25", true},
        {"kQVLScrollSensitivity", "\"120\"", false},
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
        // find() returns null for a key that is not a setting, and check() takes a reference, so
        // the assertion must come first.
        const root::DefaultSetting* setting = pane.find(c.key);
        ASSERT_TRUE(setting) << c.key;
        std::optional<Json> value = Json::parse(c.json);
        // A row whose JSON does not parse is a mistake in the table and must not be taken for a
        // refusal by check().
        ASSERT_TRUE(value) << c.json;
        CheckedValue checked = SettingsPane::check(*setting, *value);
        // Value and problem exclude each other: an accepted value comes without a problem, and a
        // refused one with a text and no value. Both are checked, since a caller may look at
        // either.
        EXPECT_EQ(checked.value.has_value(), c.accepted) << c.key << " " << c.json << ": " << checked.problem;
        EXPECT_EQ(checked.problem.empty(), c.accepted) << c.key << " " << c.json;
    }
    // The settings of a per-state family carry the state's digit at the end, as in
    // kQVLTimeFormat3; without it the name belongs to no single setting.
    EXPECT_EQ(pane.find("kQVLTimeFormat"), nullptr) << "a family's base is not a setting";
    EXPECT_EQ(pane.find("kQVLState"), nullptr) << "a runtime key is not a setting";
}

// Every setting of the catalogue is offered once, in its pane, and a pane
// of per-state families says so.
TEST(SettingsPane, ThePaneOffersEverySettingOnceInItsGroup) {
    SettingsPane pane;
    Json described = pane.describe();
    // Counted over all groups and compared with the catalogue's size at the end, so a setting
    // missing from the pane shows up even though each one offered is known.
    size_t offered = 0;
    std::vector<std::string> names;
    for (const Json& group : described.find("groups")->asArray()) {
        names.push_back(group.find("name")->asString());
        // Starts anew with each group and becomes true at the first setting whose "state" is not
        // null; the group's own perState flag must say the same.
        bool anyState = false;
        for (const Json& setting : group.find("settings")->asArray()) {
            ++offered;
            const root::DefaultSetting* known = pane.find(setting.find("key")->asString());
            ASSERT_TRUE(known);
            // names.back() is the group being walked, as its name was added before its settings
            // are visited.
            EXPECT_EQ(known->group, names.back());
            anyState = anyState || !setting.find("state")->isNull();
        }
        EXPECT_EQ(group.find("perState")->asBool(), anyState) << names.back();
    }
    EXPECT_EQ(offered, root::defaultSettings().size());
    // The order counts as well, not only the names: the groups are expected in exactly this
    // sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"General", "Time label", "Date label", "Weather label", "Animation",
                                               "Date view", "Battery gauge", "Notification list", "Dashboard chrome",
                                               "Screen and idle", "Passcode keypad", "Media controls", "Artwork",
                                               "Notification cells"}));
}

// A number outside its setting's range is refused, and the refusal names
// the range (and its unit), so the page and the server say the same.
TEST(SettingsPane, NumbersOutsideTheirRangeAreRefusedWithTheRangeNamed) {
    // Both ends of a range belong to it: 1 and 300 are accepted for a font size, 3 for the dim
    // delay, and 2.99 is already refused. The message says "a whole number" for settings of that
    // kind and adds the unit in parentheses only where there is one.
    const struct {
        const char* key;
        double value;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"kQVLTimeFontSize2", 300, ""},
        {"kQVLTimeFontSize2", 1, ""},
        {"kQVLTimeFontSize2", 100000, "kQVLTimeFontSize2 takes a number from 1 to 300 (points)"},
        {"kQVLTimeFontSize2", 0.5, "kQVLTimeFontSize2 takes a number from 1 to 300 (points)"},
        {"kQVLDimDelay", 3, ""},
        {"kQVLDimDelay", 2.99, "kQVLDimDelay takes a number from 3 to 3600 (seconds)"},
        {"kQVLArtworkAnimationOption", 7, ""},
        {"kQVLArtworkAnimationOption", 8, "kQVLArtworkAnimationOption takes a whole number from 0 to 7"},
        {"kQVLWeatherStringAlignment4", -1, "kQVLWeatherStringAlignment4 takes a whole number from 0 to 4"},
        {"kQVLArtworkBlurBrightness", -1, ""},
        {"kQVLArtworkBlurBrightness", -1.01, "kQVLArtworkBlurBrightness takes a number from -1 to 1"},
        {"kQVLNotificationWithMediaOriginY", 1.5,
         "kQVLNotificationWithMediaOriginY takes a number from 0 to 1 (share of the screen height)"},
    };
    SettingsPane pane;
    for (const auto& c : cases) {
        // Every number is passed as a double, so 7 reaches the animation option as 7.0 and must
        // still count as whole.
        CheckedValue checked = SettingsPane::check(*pane.find(c.key), Json(c.value));
        EXPECT_EQ(checked.problem, c.problem) << c.key << " " << c.value;
        // An empty expected problem marks an accepted row, and then a value must be present.
        EXPECT_EQ(checked.value.has_value(), *c.problem == '\0') << c.key << " " << c.value;
    }
}

// What the page explains each setting with: a description, a unit and a
// range where they apply, the named choices of an enumeration, and the
// installed fonts for a font setting.
TEST(SettingsPane, EachSettingComesWithItsExplanation) {
    Json described = SettingsPane().describe();
    // Collects the settings of all groups by key, so that the checks below do not depend on the
    // group a setting is in.
    std::map<std::string, Json> byKey;
    for (const Json& group : described.find("groups")->asArray())
        for (const Json& setting : group.find("settings")->asArray()) {
            const std::string key = setting.find("key")->asString();
            EXPECT_FALSE(setting.find("description")->asString().empty()) << key;
            // Only the presence of the field is required here; where it does not apply it is there
            // with the value null, as the checks below show.
            for (const char* field : {"unit", "min", "max", "choices"}) EXPECT_TRUE(setting.find(field)) << key << " " << field;
            byKey[key] = setting;
        }
    // Gives the field as JSON text, so one string comparison serves every type: a text keeps its
    // quotes, a number has none and an absent range reads null. at() throws for a key that was not
    // described, which fails the test.
    auto field = [&](const char* key, const char* name) { return byKey.at(key).find(name)->write(false); };

    EXPECT_EQ(field("kQVLDimDelay", "unit"), "\"seconds\"");
    EXPECT_EQ(field("kQVLDimDelay", "min"), "3");
    EXPECT_EQ(field("kQVLDimDelay", "max"), "3600");
    EXPECT_EQ(field("kQVLDimDelay", "choices"), "null");
    EXPECT_EQ(field("kQVLBatteryWidth3", "unit"), "\"share of the screen width\"");
    EXPECT_EQ(field("kQVLBatteryWidth3", "meaning"), "\"fraction\"");
    // A switch, a colour and a format text have neither a unit nor a range nor named choices, so
    // all four fields are null.
    for (const char* key : {"kQVLEnabled", "kQVLCellBlurCustomColor", "kQVLDateFormat1"}) {
        for (const char* name : {"unit", "min", "max", "choices"}) EXPECT_EQ(field(key, name), "null") << key << " " << name;
    }
    // Each choice pairs the value to be stored with its label. Here the values are numbers; for
    // the icon style below they are texts.
    EXPECT_EQ(field("kQVLTimeStringAlignment1", "choices"),
              R"([{"value": 0, "label": "left"}, {"value": 1, "label": "centre"}, {"value": 2, "label": "right"}, )"
              R"({"value": 3, "label": "justified"}, {"value": 4, "label": "natural"}])");
    EXPECT_EQ(field("kQVLWeatherIconStyle", "choices"),
              R"([{"value": "kWeatherIconColor", "label": "in colour"}, {"value": "kWeatherIconWhite", "label": "white"}, )"
              R"({"value": "kWeatherIconDark", "label": "dark"}])");
    // Eight choices, for the values 0 to 7 that the range test above accepts.
    EXPECT_EQ(byKey.at("kQVLArtworkAnimationOption").find("choices")->asArray().size(), 8u);

    // Font settings are offered from the installed families, the defaults'
    // own among them.
    EXPECT_EQ(field("kQVLDateFontFamily0", "meaning"), "\"font\"");
    std::vector<std::string> fonts;
    for (const Json& family : described.find("fonts")->asArray()) fonts.push_back(family.asString());
    // The order has to hold for the next check too: adjacent_find sees only neighbours, so it
    // finds every repeated family only in a sorted list.
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end()));
    EXPECT_EQ(std::adjacent_find(fonts.begin(), fonts.end()), fonts.end()) << "each family once";
    // The catalogue's default for this setting must itself be on offer, or the page could not show
    // the current choice in its list. std::get throws if the default is not a text.
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), std::get<std::string>(root::findSetting("kQVLDateFontFamily0")->value)),
              fonts.end());
}

// A settings file may hold keys of other origin; they are left out of the answer and do not cause
// an error.
TEST(SettingsPane, UserValuesShowOnlyTheCataloguesSettings) {
    SettingsPane pane;
    auto user = NSDictionary::with({{"kQVLEnabled", NSNumber::withBool(false)},
                                    {"kQVLBatteryLabelColor", NSString::from("#FF0000:1")},
                                    {"SomethingElse", NSNumber::withInteger(3)}});
    // The keys come out in alphabetical order, not in the order they were put in, and each value
    // keeps its type.
    EXPECT_EQ(pane.userValues(user.get()).write(false), R"({"kQVLBatteryLabelColor": "#FF0000:1", "kQVLEnabled": false})");
    // Without any stored settings the answer is an empty object and not null.
    EXPECT_EQ(pane.userValues(nullptr).write(false), "{}");
}

} // namespace
} // namespace sim::serve
