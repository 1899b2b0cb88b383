#include "sim/root/Defaults.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "sim/SettingText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace sim::root {
namespace {

enum class Kind { Bool, Int, Float, String, Colour };

// The settings the module reads, with the accessor each is read with. The
// per-state families are listed by their base and expanded with 0..4.
std::map<std::string, Kind> settingsTheModuleReads() {
    std::map<std::string, Kind> keys;
    const std::pair<const char*, Kind> labelFields[] = {
        {"Format", Kind::String},          {"FontFamily", Kind::String},      {"FontSize", Kind::Float},
        {"StringAlignment", Kind::Int},    {"TextColor", Kind::Colour},       {"ViewAlignmentX", Kind::Float},
        {"ViewAlignmentY", Kind::Float},   {"LegibilityShadows", Kind::Bool}, {"LabelEnabled", Kind::Bool},
        {"UseSystemFont", Kind::Bool},     {"SystemFontWeight", Kind::Float},
    };
    std::map<std::string, Kind> perState = {
        {"kQVLDateViewBatteryEnabled", Kind::Bool}, {"kQVLBatteryOriginX", Kind::Float}, {"kQVLBatteryOriginY", Kind::Float},
        {"kQVLBatteryWidth", Kind::Float},          {"kQVLBatteryHeight", Kind::Float},
    };
    for (const char* type : {"Time", "Date", "Weather"})
        for (const auto& [field, kind] : labelFields) perState[std::string("kQVL") + type + field] = kind;
    for (const auto& [base, kind] : perState)
        for (int state = 0; state < 5; ++state) keys[base + std::to_string(state)] = kind;

    auto add = [&](Kind kind, std::initializer_list<const char*> names) {
        for (const char* name : names) keys[name] = kind;
    };
    add(Kind::Bool, {"kQVLEnabled", "kQVLDateViewHideWithDefault", "kQVLDateViewHideWithNotifications",
                     "kQVLHideDateViewWithMedia", "kQVLNotificationHintText", "kQVLCallToActionLabelDisabled",
                     "kQVLStatusBarTimeDisabled", "kQVLStatusBarTimeForced", "kQVLLookLater", "kQVLPasscodeEnabled",
                     "kQVLRemoveVolumeSlider", "kQVLShuffleRepeat", "kQVLForceArtworkVisible", "kQVLArtworkBlurEnabled",
                     "kQVLArtworkBlurUseDominantColor", "kQVLArtworkAnimationDisabled", "kQVLCellBackgroundDisabled",
                     "kQVLCellBackgroundColored", "kQVLCellBackgroundBlurDisabled", "kQVLCellHeadersDisabled",
                     "kQVLCellHeadersColored", "kQVLCellHeadersRemoved", "kQVLNotificationCellLegibleTextColor",
                     "kQVLNotificationCellLongLookBackgroundColored", "kQVLNotificationCellLongLookHeadersColored",
                     "kQVLNotificationCellLongLookLegibleLabels"});
    add(Kind::Int, {"kQVLWeatherUpdateInterval", "kQVLArtworkAnimationOption"});
    add(Kind::String, {"kQVLWeatherIconStyle"});
    add(Kind::Colour, {"kQVLPrimaryLegibilityColor", "kQVLBatteryBackgroundColor", "kQVLBatteryFillColorNormal",
                       "kQVLBatteryFillColorLow", "kQVLBatteryLabelColor", "kQVLMediaControlsPrimaryColor",
                       "kQVLMediaControlsSecondaryColor", "kQVLArtworkBlurTintColor", "kQVLCellBlurCustomColor",
                       "kQVLNotificationCellTextColor", "kQVLNotificationCellLongLookTextColor"});
    add(Kind::Float, {"kQVLWeatherIconScale", "kQVLAnimationDuration", "kQVLAnimationDelay", "kQVLAnimationDamping",
                      "kQVLAnimationVelocity", "kQVLBatteryCornerRadius", "kQVLBatteryTipEnabled",
                      "kQVLNotificationOriginY", "kQVLNotificationHeight", "kQVLNotificationWithMediaOriginY",
                      "kQVLNotificationWithMediaHeight", "kQVLScrollSensitivity", "kQVLDimDelay",
                      "kQVLMediaControlsTransformScale", "kQVLMediaControlsTransformScaleWithNotifications",
                      "kQVLArtworkOriginX", "kQVLArtworkOriginY", "kQVLArtworkScale", "kQVLArtworkOriginXWithNotifications",
                      "kQVLArtworkOriginYWithNotifications", "kQVLArtworkScaleWithNotifications",
                      "kQVLArtworkBlurTransitionLength", "kQVLArtworkBlurRadius", "kQVLArtworkBlurSaturation",
                      "kQVLArtworkBlurBrightness", "kQVLArtworkBlurContrast", "kQVLArtworkBlurDominantSaturation",
                      "kQVLArtworkBlurPanningSpeed", "kQVLCellBackgroundAlpha", "kQVLCellHeadersAlpha"});
    for (const char* media : {"OriginX", "OriginY", "ScaleX", "ScaleY"}) {
        keys[std::string("kQVLMediaControls") + media] = Kind::Float;
        keys[std::string("kQVLMediaControls") + media + "WithNotifications"] = Kind::Float;
    }
    for (const char* piece : {"Time", "Titles", "Transport", "Volume"})
        for (const char* field : {"OriginX", "OriginY", "ScaleX"}) {
            keys[std::string("kQVLMediaControls") + piece + field] = Kind::Float;
            keys[std::string("kQVLMediaControlsWithNotifications") + piece + field] = Kind::Float;
        }
    return keys;
}

bool isKind(const DefaultValue& value, Kind kind) {
    switch (kind) {
    case Kind::Bool: return std::holds_alternative<bool>(value);
    case Kind::Int: return std::holds_alternative<int>(value);
    case Kind::Float: return std::holds_alternative<double>(value);
    case Kind::String: return std::holds_alternative<std::string>(value);
    case Kind::Colour: return std::holds_alternative<Colour>(value) && isColourText(std::get<Colour>(value).text);
    }
    return false;
}

TEST(Defaults, EverySettingHasADefaultOfItsKind) {
    std::map<std::string, DefaultValue> defaults;
    for (const DefaultSetting& setting : defaultSettings()) {
        EXPECT_TRUE(defaults.emplace(setting.key, setting.value).second) << "twice: " << setting.key;
        EXPECT_EQ(setting.key.rfind("kQVL", 0), 0u) << setting.key;
    }
    auto expected = settingsTheModuleReads();
    for (const auto& [key, kind] : expected) {
        auto found = defaults.find(key);
        ASSERT_NE(found, defaults.end()) << "no default for " << key;
        EXPECT_TRUE(isKind(found->second, kind)) << key << " has a default of the wrong kind";
    }
    for (const auto& [key, value] : defaults) EXPECT_TRUE(expected.count(key)) << "not a setting: " << key;
}

// The settings pane is built from this table: every setting names its
// pane, a per-state member carries the state its key ends with, and a
// pane's settings stand together.
TEST(Defaults, EverySettingSaysWhichPaneOffersIt) {
    std::vector<std::string> panes;
    for (const DefaultSetting& setting : defaultSettings()) {
        EXPECT_FALSE(setting.group.empty()) << setting.key;
        if (panes.empty() || panes.back() != setting.group) {
            EXPECT_EQ(std::count(panes.begin(), panes.end(), setting.group), 0) << setting.group << " is split";
            panes.push_back(setting.group);
        }
        if (setting.state) {
            EXPECT_EQ(setting.key.back(), '0' + *setting.state) << setting.key;
        }
        if (setting.meaning == Meaning::Fraction) {
            ASSERT_TRUE(std::holds_alternative<double>(setting.value)) << setting.key;
            double share = std::get<double>(setting.value);
            EXPECT_TRUE(share >= 0 && share <= 1) << setting.key << " is not a share: " << share;
        }
        if (setting.meaning == Meaning::Format) {
            EXPECT_TRUE(std::holds_alternative<std::string>(setting.value)) << setting.key;
        }
    }
    EXPECT_EQ(panes.front(), "General");
}

TEST(Defaults, TheFileReadsBackAsTheTable) {
    auto file = std::filesystem::temp_directory_path() / "quorvel-defaults-test.plist";
    ASSERT_TRUE(writeDefaultsPlist(file));
    std::ifstream stream(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    std::filesystem::remove(file);
    auto dict = objc::dynamic_ref_cast<NSDictionary>(foundation::parsePropertyList(bytes, "defaults"));
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->count(), defaultSettings().size());
    EXPECT_EQ(stringText(dict->get("kQVLTimeFormat0")), "h:mm");
    EXPECT_EQ(stringText(dict->get("kQVLBatteryFillColorNormal")), "#4CD964:1");
    auto* enabled = dict->getAs<NSNumber>("kQVLEnabled");
    ASSERT_TRUE(enabled);
    EXPECT_EQ(enabled->kind(), NSNumber::Kind::Bool);
    auto* option = dict->getAs<NSNumber>("kQVLArtworkAnimationOption");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->intValue(), 5);
    EXPECT_DOUBLE_EQ(foundation::doubleOf(dict->get("kQVLNotificationOriginY")), 0.36);
}

} // namespace
} // namespace sim::root
