#include "sim/root/Defaults.h"

#include <plist/plist.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace sim::root {

namespace {

using PerState = std::array<DefaultValue, 5>;  // lock-screen states 0..4

constexpr Meaning kFraction = Meaning::Fraction;

Colour colour(const char* text) { return {text}; }

// The settings of one pane of the settings bundle, added in the order the
// pane lists them.
class Pane {
public:
    Pane(std::vector<DefaultSetting>& out, std::string group) : out_(out), group_(std::move(group)) {}

    void add(const std::string& key, DefaultValue value, Meaning meaning = Meaning::Plain) {
        out_.push_back({key, std::move(value), group_, std::nullopt, meaning});
    }
    void addPerState(const std::string& base, const PerState& values, Meaning meaning = Meaning::Plain) {
        for (int state = 0; state < 5; ++state)
            out_.push_back({base + std::to_string(state), values[state], group_, state, meaning});
    }

private:
    std::vector<DefaultSetting>& out_;
    std::string group_;
};

// The master switch: off, the module leaves the lock screen to the host.
void addGeneral(std::vector<DefaultSetting>& out) { Pane(out, "General").add("kQVLEnabled", true); }

// States: 0 nothing listed, 1 notifications, 2 media, 3 both, 4 today view.
// The clock is large on an empty lock screen and moves up and shrinks as
// notifications claim the middle of the screen; while media controls show,
// the labels stand in a column at the top left, clear of the track's titles
// and the artwork, and the weather line gives way when notifications are
// listed as well.
void addLabels(std::vector<DefaultSetting>& out) {
    const std::string font = "DejaVu Sans";
    const Colour white = colour("#FFFFFF:1");

    Pane time(out, "Time label");
    time.addPerState("kQVLTimeFormat", {"h:mm", "h:mm", "h:mm", "h:mm", "h:mm"}, Meaning::Format);
    time.addPerState("kQVLTimeFontFamily", {font, font, font, font, font});
    time.addPerState("kQVLTimeFontSize", {76.0, 60.0, 44.0, 38.0, 34.0});
    time.addPerState("kQVLTimeStringAlignment", {1, 1, 1, 1, 1});
    time.addPerState("kQVLTimeTextColor", {white, white, white, white, white});
    time.addPerState("kQVLTimeViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5}, kFraction);
    time.addPerState("kQVLTimeViewAlignmentY", {0.17, 0.11, 0.05, 0.045, 0.07}, kFraction);
    time.addPerState("kQVLTimeLegibilityShadows", {true, true, true, true, true});
    time.addPerState("kQVLTimeLabelEnabled", {true, true, true, true, true});
    time.addPerState("kQVLTimeUseSystemFont", {false, false, false, false, false});
    time.addPerState("kQVLTimeSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});

    Pane date(out, "Date label");
    date.addPerState("kQVLDateFormat", {"EEEE, MMMM d", "EEEE, MMMM d", "EEE, MMM d", "EEE, MMM d", "EEEE, MMMM d"},
                     Meaning::Format);
    date.addPerState("kQVLDateFontFamily", {font, font, font, font, font});
    date.addPerState("kQVLDateFontSize", {20.0, 18.0, 17.0, 15.0, 15.0});
    date.addPerState("kQVLDateStringAlignment", {1, 1, 1, 1, 1});
    date.addPerState("kQVLDateTextColor", {white, white, white, white, white});
    date.addPerState("kQVLDateViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5}, kFraction);
    date.addPerState("kQVLDateViewAlignmentY", {0.30, 0.235, 0.135, 0.12, 0.13}, kFraction);
    date.addPerState("kQVLDateLegibilityShadows", {true, true, true, true, true});
    date.addPerState("kQVLDateLabelEnabled", {true, true, true, true, true});
    date.addPerState("kQVLDateUseSystemFont", {false, false, false, false, false});
    date.addPerState("kQVLDateSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});

    Pane weather(out, "Weather label");
    weather.addPerState("kQVLWeatherFormat", {"'-icon -temp, -cond'", "'-icon -temp, -cond'", "'-icon -temp'", "'-icon -temp'", "'-loc: -temp, -cond'"},
                        Meaning::Format);
    weather.addPerState("kQVLWeatherFontFamily", {font, font, font, font, font});
    weather.addPerState("kQVLWeatherFontSize", {17.0, 15.0, 15.0, 14.0, 14.0});
    weather.addPerState("kQVLWeatherStringAlignment", {1, 1, 1, 1, 1});
    weather.addPerState("kQVLWeatherTextColor", {white, white, white, white, white});
    weather.addPerState("kQVLWeatherViewAlignmentX", {0.5, 0.5, 0.1, 0.1, 0.5}, kFraction);
    weather.addPerState("kQVLWeatherViewAlignmentY", {0.36, 0.29, 0.18, 0.19, 0.17}, kFraction);
    weather.addPerState("kQVLWeatherLegibilityShadows", {true, true, true, true, true});
    weather.addPerState("kQVLWeatherLabelEnabled", {true, true, true, false, true});
    weather.addPerState("kQVLWeatherUseSystemFont", {false, false, false, false, false});
    weather.addPerState("kQVLWeatherSystemFontWeight", {0.0, 0.0, 0.0, 0.0, 0.0});
    weather.add("kQVLWeatherIconScale", 0.5);
    weather.add("kQVLWeatherIconStyle", std::string("kWeatherIconWhite"));
    weather.add("kQVLWeatherUpdateInterval", 1800);

    Pane animation(out, "Animation");
    animation.add("kQVLAnimationDuration", 0.6);
    animation.add("kQVLAnimationDelay", 0.0);
    animation.add("kQVLAnimationDamping", 0.8, kFraction);
    animation.add("kQVLAnimationVelocity", 0.4);
}

// The gauge sits at the right end of the date line (beside the time while
// media controls show), and leaves the today view to the widgets. Its
// percentage is dark, to read over the fill, and its corners are rounded
// by a third of its half-width.
void addDateViewAndBattery(std::vector<DefaultSetting>& out) {
    Pane dateView(out, "Date view");
    dateView.add("kQVLDateViewHideWithDefault", false);
    dateView.add("kQVLDateViewHideWithNotifications", false);
    dateView.add("kQVLHideDateViewWithMedia", false);
    dateView.add("kQVLPrimaryLegibilityColor", colour("#FFFFFF:1"));

    Pane battery(out, "Battery gauge");
    battery.addPerState("kQVLDateViewBatteryEnabled", {true, true, true, true, false});
    battery.addPerState("kQVLBatteryOriginX", {0.9, 0.9, 0.9, 0.9, 0.9}, kFraction);
    battery.addPerState("kQVLBatteryOriginY", {0.30, 0.235, 0.065, 0.06, 0.13}, kFraction);
    battery.addPerState("kQVLBatteryWidth", {0.07, 0.064, 0.064, 0.056, 0.056}, kFraction);
    battery.addPerState("kQVLBatteryHeight", {0.06, 0.054, 0.054, 0.048, 0.048}, kFraction);

    battery.add("kQVLBatteryBackgroundColor", colour("#FFFFFF:0.25"));
    battery.add("kQVLBatteryFillColorNormal", colour("#4CD964:1"));
    battery.add("kQVLBatteryFillColorLow", colour("#FFCC00:1"));
    battery.add("kQVLBatteryLabelColor", colour("#1C1C1E:1"));
    battery.add("kQVLBatteryCornerRadius", 0.3);
    battery.add("kQVLBatteryTipEnabled", 1.0);
}

// Notifications take the lower part of the screen below the labels, and
// the bottom third while media controls hold the middle.
void addLockScreen(std::vector<DefaultSetting>& out) {
    Pane list(out, "Notification list");
    list.add("kQVLNotificationHintText", true);
    list.add("kQVLNotificationOriginY", 0.36, kFraction);
    list.add("kQVLNotificationHeight", 0.56, kFraction);
    list.add("kQVLNotificationWithMediaOriginY", 0.64, kFraction);
    list.add("kQVLNotificationWithMediaHeight", 0.3, kFraction);

    Pane chrome(out, "Dashboard chrome");
    chrome.add("kQVLCallToActionLabelDisabled", false);
    chrome.add("kQVLStatusBarTimeDisabled", true);
    chrome.add("kQVLStatusBarTimeForced", false);
    chrome.add("kQVLScrollSensitivity", 120.0);

    Pane screen(out, "Screen and idle");
    screen.add("kQVLDimDelay", 8.0);
    screen.add("kQVLLookLater", false);

    Pane passcode(out, "Passcode keypad");
    passcode.add("kQVLPasscodeEnabled", true);
}

void addMedia(std::vector<DefaultSetting>& out) {
    Pane media(out, "Media controls");
    media.add("kQVLMediaControlsTransformScale", 1.0);
    media.add("kQVLMediaControlsTransformScaleWithNotifications", 0.85);
    media.add("kQVLMediaControlsOriginX", 0.5, kFraction);
    media.add("kQVLMediaControlsOriginY", 0.55, kFraction);
    media.add("kQVLMediaControlsScaleX", 1.0, kFraction);
    media.add("kQVLMediaControlsScaleY", 0.62, kFraction);
    media.add("kQVLMediaControlsOriginXWithNotifications", 0.5, kFraction);
    media.add("kQVLMediaControlsOriginYWithNotifications", 0.3, kFraction);
    media.add("kQVLMediaControlsScaleXWithNotifications", 1.0, kFraction);
    media.add("kQVLMediaControlsScaleYWithNotifications", 0.5, kFraction);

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
        media.add(plain + "OriginX", p.x, kFraction);
        media.add(plain + "OriginY", p.y, kFraction);
        media.add(plain + "ScaleX", p.width, kFraction);
        media.add(with + "OriginX", p.xWith, kFraction);
        media.add(with + "OriginY", p.yWith, kFraction);
        media.add(with + "ScaleX", p.widthWith, kFraction);
    }
    media.add("kQVLRemoveVolumeSlider", false);

    media.add("kQVLShuffleRepeat", true);
    media.add("kQVLMediaControlsPrimaryColor", colour("#FFFFFF:1"));
    media.add("kQVLMediaControlsSecondaryColor", colour("#FFFFFF:0.6"));
}

// The artwork square sits above the controls and shrinks to a corner while
// notifications are listed; behind everything the artwork, blurred and
// tinted with its own dominant colour, pans slowly.
void addArtwork(std::vector<DefaultSetting>& out) {
    Pane artwork(out, "Artwork");
    artwork.add("kQVLArtworkOriginX", 0.5, kFraction);
    artwork.add("kQVLArtworkOriginY", 0.34, kFraction);
    artwork.add("kQVLArtworkScale", 0.4, kFraction);
    artwork.add("kQVLArtworkOriginXWithNotifications", 0.06, kFraction);
    artwork.add("kQVLArtworkOriginYWithNotifications", 0.2, kFraction);
    artwork.add("kQVLArtworkScaleWithNotifications", 0.2, kFraction);
    artwork.add("kQVLArtworkBlurTransitionLength", 0.6);
    artwork.add("kQVLArtworkAnimationOption", 5);
    artwork.add("kQVLForceArtworkVisible", false);

    artwork.add("kQVLArtworkBlurEnabled", true);
    artwork.add("kQVLArtworkBlurUseDominantColor", true);
    artwork.add("kQVLArtworkAnimationDisabled", false);
    artwork.add("kQVLArtworkBlurRadius", 30.0);
    artwork.add("kQVLArtworkBlurSaturation", 1.4);
    artwork.add("kQVLArtworkBlurBrightness", -0.08);
    artwork.add("kQVLArtworkBlurContrast", 1.05);
    artwork.add("kQVLArtworkBlurDominantSaturation", 0.35);
    artwork.add("kQVLArtworkBlurPanningSpeed", 40.0);
    artwork.add("kQVLArtworkBlurTintColor", colour("#000000:0.3"));
}

// Cells take their application's icon colour over a dark blur.
void addCells(std::vector<DefaultSetting>& out) {
    Pane cells(out, "Notification cells");
    cells.add("kQVLCellBackgroundDisabled", false);
    cells.add("kQVLCellBackgroundColored", true);
    cells.add("kQVLCellBackgroundBlurDisabled", false);
    cells.add("kQVLCellHeadersDisabled", false);
    cells.add("kQVLCellHeadersColored", true);
    cells.add("kQVLCellHeadersRemoved", false);
    cells.add("kQVLNotificationCellLegibleTextColor", true);
    cells.add("kQVLNotificationCellLongLookBackgroundColored", true);
    cells.add("kQVLNotificationCellLongLookHeadersColored", true);
    cells.add("kQVLNotificationCellLongLookLegibleLabels", true);
    cells.add("kQVLCellBackgroundAlpha", 0.35, kFraction);
    cells.add("kQVLCellHeadersAlpha", 0.5, kFraction);
    cells.add("kQVLCellBlurCustomColor", colour("#1C1C1E:0.6"));
    cells.add("kQVLNotificationCellTextColor", colour("#FFFFFF:1"));
    cells.add("kQVLNotificationCellLongLookTextColor", colour("#FFFFFF:1"));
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
    addGeneral(out);
    addLabels(out);
    addDateViewAndBattery(out);
    addLockScreen(out);
    addMedia(out);
    addArtwork(out);
    addCells(out);
    return out;
}

const std::vector<CatalogueKey>& catalogueKeys() {
    static const std::vector<CatalogueKey> keys = [] {
        std::vector<CatalogueKey> out;
        for (const DefaultSetting& setting : defaultSettings()) {
            SettingKind kind = std::visit(
                [](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, bool>) return SettingKind::Bool;
                    else if constexpr (std::is_same_v<T, int>) return SettingKind::Int;
                    else if constexpr (std::is_same_v<T, double>) return SettingKind::Number;
                    else if constexpr (std::is_same_v<T, std::string>) return SettingKind::String;
                    else return SettingKind::Colour;
                },
                setting.value);
            out.push_back({setting.key, kind});
        }
        return out;
    }();
    return keys;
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
