#include "sim/root/Defaults.h"

#include <plist/plist.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace sim::root {

namespace {

using PerState = std::array<DefaultValue, 5>;  // lock-screen states 0..4

Colour colour(const char* text) { return {text}; }

void add(std::vector<DefaultSetting>& out, const std::string& key, DefaultValue value) {
    out.push_back({key, std::move(value)});
}

void addPerState(std::vector<DefaultSetting>& out, const std::string& base, const PerState& values) {
    for (int state = 0; state < 5; ++state) add(out, base + std::to_string(state), values[state]);
}

// States: 0 nothing listed, 1 notifications, 2 media, 3 both, 4 today view.
// The clock is large on an empty lock screen and moves up and shrinks as
// notifications claim the middle of the screen; while media controls show,
// the labels stand in a column at the top left, clear of the track's titles
// and the artwork, and the weather line gives way when notifications are
// listed as well.
void addLabels(std::vector<DefaultSetting>& out) {
    const std::string font = "DejaVu Sans";
    const Colour white = colour("#FFFFFF:1");

    addPerState(out, "kQVLTimeFormat", {"h:mm", "h:mm", "h:mm", "h:mm", "h:mm"});
    addPerState(out, "kQVLTimeFontFamily", {font, font, font, font, font});
    addPerState(out, "kQVLTimeFontSize", {76.0, 60.0, 44.0, 38.0, 34.0});
    addPerState(out, "kQVLTimeStringAlignment", {1, 1, 1, 1, 1});
    addPerState(out, "kQVLTimeTextColor", {white, white, white, white, white});
    addPerState(out, "kQVLTimeViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5});
    addPerState(out, "kQVLTimeViewAlignmentY", {0.17, 0.11, 0.05, 0.045, 0.07});
    addPerState(out, "kQVLTimeLegibilityShadows", {true, true, true, true, true});
    addPerState(out, "kQVLTimeLabelEnabled", {true, true, true, true, true});
    addPerState(out, "kQVLTimeUseSystemFont", {false, false, false, false, false});
    addPerState(out, "kQVLTimeSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});

    addPerState(out, "kQVLDateFormat", {"EEEE, MMMM d", "EEEE, MMMM d", "EEE, MMM d", "EEE, MMM d", "EEEE, MMMM d"});
    addPerState(out, "kQVLDateFontFamily", {font, font, font, font, font});
    addPerState(out, "kQVLDateFontSize", {20.0, 18.0, 17.0, 15.0, 15.0});
    addPerState(out, "kQVLDateStringAlignment", {1, 1, 1, 1, 1});
    addPerState(out, "kQVLDateTextColor", {white, white, white, white, white});
    addPerState(out, "kQVLDateViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5});
    addPerState(out, "kQVLDateViewAlignmentY", {0.30, 0.235, 0.135, 0.12, 0.13});
    addPerState(out, "kQVLDateLegibilityShadows", {true, true, true, true, true});
    addPerState(out, "kQVLDateLabelEnabled", {true, true, true, true, true});
    addPerState(out, "kQVLDateUseSystemFont", {false, false, false, false, false});
    addPerState(out, "kQVLDateSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});

    addPerState(out, "kQVLWeatherFormat",
                {"'-icon -temp, -cond'", "'-icon -temp, -cond'", "'-icon -temp'", "'-icon -temp'", "'-loc: -temp, -cond'"});
    addPerState(out, "kQVLWeatherFontFamily", {font, font, font, font, font});
    addPerState(out, "kQVLWeatherFontSize", {17.0, 15.0, 15.0, 14.0, 14.0});
    addPerState(out, "kQVLWeatherStringAlignment", {1, 1, 1, 1, 1});
    addPerState(out, "kQVLWeatherTextColor", {white, white, white, white, white});
    addPerState(out, "kQVLWeatherViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5});
    addPerState(out, "kQVLWeatherViewAlignmentY", {0.36, 0.29, 0.18, 0.19, 0.17});
    addPerState(out, "kQVLWeatherLegibilityShadows", {true, true, true, true, true});
    addPerState(out, "kQVLWeatherLabelEnabled", {true, true, true, false, true});
    addPerState(out, "kQVLWeatherUseSystemFont", {false, false, false, false, false});
    addPerState(out, "kQVLWeatherSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});

    add(out, "kQVLWeatherIconScale", 0.5);
    add(out, "kQVLWeatherIconStyle", std::string("kWeatherIconWhite"));
    add(out, "kQVLWeatherUpdateInterval", 1800);

    add(out, "kQVLAnimationDuration", 0.6);
    add(out, "kQVLAnimationDelay", 0.0);
    add(out, "kQVLAnimationDamping", 0.8);
    add(out, "kQVLAnimationVelocity", 0.4);
}

// The gauge sits at the right end of the date line (beside the time while
// media controls show), and leaves the today view to the widgets. Its
// percentage is dark, to read over the fill, and its corners are rounded
// by a third of its half-width.
void addDateViewAndBattery(std::vector<DefaultSetting>& out) {
    add(out, "kQVLDateViewHideWithDefault", false);
    add(out, "kQVLDateViewHideWithNotifications", false);
    add(out, "kQVLHideDateViewWithMedia", false);
    add(out, "kQVLPrimaryLegibilityColor", colour("#FFFFFF:1"));

    addPerState(out, "kQVLDateViewBatteryEnabled", {true, true, true, true, false});
    addPerState(out, "kQVLBatteryOriginX", {0.9, 0.9, 0.9, 0.9, 0.9});
    addPerState(out, "kQVLBatteryOriginY", {0.30, 0.235, 0.065, 0.06, 0.13});
    addPerState(out, "kQVLBatteryWidth", {0.07, 0.064, 0.064, 0.056, 0.056});
    addPerState(out, "kQVLBatteryHeight", {0.06, 0.054, 0.054, 0.048, 0.048});

    add(out, "kQVLBatteryBackgroundColor", colour("#FFFFFF:0.25"));
    add(out, "kQVLBatteryFillColorNormal", colour("#4CD964:1"));
    add(out, "kQVLBatteryFillColorLow", colour("#FFCC00:1"));
    add(out, "kQVLBatteryLabelColor", colour("#1C1C1E:1"));
    add(out, "kQVLBatteryCornerRadius", 0.3);
    add(out, "kQVLBatteryTipEnabled", 1.0);
}

// Notifications take the lower part of the screen below the labels, and
// the bottom third while media controls hold the middle.
void addLockScreen(std::vector<DefaultSetting>& out) {
    add(out, "kQVLEnabled", true);
    add(out, "kQVLNotificationHintText", true);
    add(out, "kQVLNotificationOriginY", 0.36);
    add(out, "kQVLNotificationHeight", 0.56);
    add(out, "kQVLNotificationWithMediaOriginY", 0.64);
    add(out, "kQVLNotificationWithMediaHeight", 0.3);

    add(out, "kQVLCallToActionLabelDisabled", false);
    add(out, "kQVLStatusBarTimeDisabled", true);
    add(out, "kQVLStatusBarTimeForced", false);
    add(out, "kQVLScrollSensitivity", 120.0);

    add(out, "kQVLDimDelay", 8.0);
    add(out, "kQVLLookLater", false);
    add(out, "kQVLPasscodeEnabled", true);
}

void addMedia(std::vector<DefaultSetting>& out) {
    add(out, "kQVLMediaControlsTransformScale", 1.0);
    add(out, "kQVLMediaControlsTransformScaleWithNotifications", 0.85);
    add(out, "kQVLMediaControlsOriginX", 0.5);
    add(out, "kQVLMediaControlsOriginY", 0.55);
    add(out, "kQVLMediaControlsScaleX", 1.0);
    add(out, "kQVLMediaControlsScaleY", 0.62);
    add(out, "kQVLMediaControlsOriginXWithNotifications", 0.5);
    add(out, "kQVLMediaControlsOriginYWithNotifications", 0.3);
    add(out, "kQVLMediaControlsScaleXWithNotifications", 1.0);
    add(out, "kQVLMediaControlsScaleYWithNotifications", 0.5);

    // Per piece: horizontal and vertical position in the free space, and
    // width as a fraction of the screen. With notifications the pieces
    // keep above the notification band (kQVLNotificationWithMediaOriginY);
    // without, the volume slider keeps above the call-to-action label.
    struct Piece {
        const char* name;
        double x, y, width;              // without notifications
        double xWith, yWith, widthWith;  // with notifications
    };
    const Piece pieces[] = {
        {"Time", 0.5, 0.54, 0.86, 0.5, 0.4, 0.8},
        {"Titles", 0.5, 0.18, 0.86, 0.5, 0.1, 0.8},
        {"Transport", 0.5, 0.76, 0.7, 0.5, 0.52, 0.64},
        {"Volume", 0.5, 0.88, 0.86, 0.5, 0.6, 0.8},
    };
    for (const Piece& p : pieces) {
        std::string plain = std::string("kQVLMediaControls") + p.name;
        std::string with = std::string("kQVLMediaControlsWithNotifications") + p.name;
        add(out, plain + "OriginX", p.x);
        add(out, plain + "OriginY", p.y);
        add(out, plain + "ScaleX", p.width);
        add(out, with + "OriginX", p.xWith);
        add(out, with + "OriginY", p.yWith);
        add(out, with + "ScaleX", p.widthWith);
    }
    add(out, "kQVLRemoveVolumeSlider", false);

    add(out, "kQVLShuffleRepeat", true);
    add(out, "kQVLMediaControlsPrimaryColor", colour("#FFFFFF:1"));
    add(out, "kQVLMediaControlsSecondaryColor", colour("#FFFFFF:0.6"));
}

// The artwork square sits above the controls and shrinks to a corner while
// notifications are listed; behind everything the artwork, blurred and
// tinted with its own dominant colour, pans slowly.
void addArtwork(std::vector<DefaultSetting>& out) {
    add(out, "kQVLArtworkOriginX", 0.5);
    add(out, "kQVLArtworkOriginY", 0.34);
    add(out, "kQVLArtworkScale", 0.4);
    add(out, "kQVLArtworkOriginXWithNotifications", 0.06);
    add(out, "kQVLArtworkOriginYWithNotifications", 0.2);
    add(out, "kQVLArtworkScaleWithNotifications", 0.2);
    add(out, "kQVLArtworkBlurTransitionLength", 0.6);
    add(out, "kQVLArtworkAnimationOption", 5);
    add(out, "kQVLForceArtworkVisible", false);

    add(out, "kQVLArtworkBlurEnabled", true);
    add(out, "kQVLArtworkBlurUseDominantColor", true);
    add(out, "kQVLArtworkAnimationDisabled", false);
    add(out, "kQVLArtworkBlurRadius", 30.0);
    add(out, "kQVLArtworkBlurSaturation", 1.4);
    add(out, "kQVLArtworkBlurBrightness", -0.08);
    add(out, "kQVLArtworkBlurContrast", 1.05);
    add(out, "kQVLArtworkBlurDominantSaturation", 0.35);
    add(out, "kQVLArtworkBlurPanningSpeed", 40.0);
    add(out, "kQVLArtworkBlurTintColor", colour("#000000:0.3"));
}

// Cells take their application's icon colour over a dark blur.
void addCells(std::vector<DefaultSetting>& out) {
    add(out, "kQVLCellBackgroundDisabled", false);
    add(out, "kQVLCellBackgroundColored", true);
    add(out, "kQVLCellBackgroundBlurDisabled", false);
    add(out, "kQVLCellHeadersDisabled", false);
    add(out, "kQVLCellHeadersColored", true);
    add(out, "kQVLCellHeadersRemoved", false);
    add(out, "kQVLNotificationCellLegibleTextColor", true);
    add(out, "kQVLNotificationCellLongLookBackgroundColored", true);
    add(out, "kQVLNotificationCellLongLookHeadersColored", true);
    add(out, "kQVLNotificationCellLongLookLegibleLabels", true);
    add(out, "kQVLCellBackgroundAlpha", 0.35);
    add(out, "kQVLCellHeadersAlpha", 0.5);
    add(out, "kQVLCellBlurCustomColor", colour("#1C1C1E:0.6"));
    add(out, "kQVLNotificationCellTextColor", colour("#FFFFFF:1"));
    add(out, "kQVLNotificationCellLongLookTextColor", colour("#FFFFFF:1"));
}

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

plist_t plistValue(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> plist_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return plist_new_bool(v);
            else if constexpr (std::is_same_v<T, int>) return plist_new_uint(static_cast<uint64_t>(v));  // the integers here are never negative
            else if constexpr (std::is_same_v<T, double>) return plist_new_real(v);
            else if constexpr (std::is_same_v<T, std::string>) return plist_new_string(v.c_str());
            else return plist_new_string(v.text.c_str());
        },
        value);
}

} // namespace

std::vector<DefaultSetting> defaultSettings() {
    std::vector<DefaultSetting> out;
    addLabels(out);
    addDateViewAndBattery(out);
    addLockScreen(out);
    addMedia(out);
    addArtwork(out);
    addCells(out);
    return out;
}

bool writeDefaultsPlist(const std::filesystem::path& file) {
    PlistPtr dict(plist_new_dict());
    for (const DefaultSetting& setting : defaultSettings())
        plist_dict_set_item(dict.get(), setting.key.c_str(), plistValue(setting.value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict.get(), &xml, &length);
    if (!xml) return false;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(xml, length);
    plist_to_xml_free(xml);
    return static_cast<bool>(stream);
}

} // namespace sim::root
