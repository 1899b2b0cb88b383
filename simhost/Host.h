#pragma once
// The simulated home-screen process, as the simulator drives it. One Host
// is one boot of the host on one device root: it registers the host
// classes, loads the libraries of the device's DynamicLibraries folder
// through the substrate loader, builds the lock screen and turns scenario
// events into the host's own flows (a notification arriving, media
// starting, a page settling...). Everything runs on the calling thread, on
// virtual time unless the boot asks for the system clock.

#include "foundation/Files.h"
#include "foundation/PropertyList.h"
#include "objc/Runtime.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class UIView;

namespace simhost {

// A value as a scenario writes a setting: a boolean, a number or a string
// (colours are strings "#RRGGBB" or "#RRGGBB:ALPHA", as the settings bundle
// stores them).
using SettingValue = std::variant<bool, double, std::string>;

enum class BatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };
enum class Page { Today, Main };
enum class TransportButton { Shuffle, Repeat };

// One local notification seen on the default centre since the last take.
struct PostedNotification {
    std::string name;
    objc::Ref<objc::Object> userInfo;  // an NSDictionary, or null
};

struct BootSettings {
    double screenWidth = 375, screenHeight = 667, screenScale = 2;
    std::string clock = "2026-12-18 09:41:00";  // local time
    // A live run: the process keeps the system clock, `clock` is not used,
    // and advance() runs the loop in real time.
    bool systemClock = false;
    std::string timeZone = "UTC";
    std::string locale = "en_US";
    // A peer is installed into the device root or removed from it at load;
    // unset leaves the root's files as they are.
    std::optional<bool> colorFlowInstalled = false;
    std::optional<bool> colorFlowLockScreen;  // the peer's preferences entry; unset = absent
    std::optional<bool> calendarInstalled = false;
    // Device state the boot starts in.
    double batteryLevel = 0.8;
    BatteryState batteryState = BatteryState::Unplugged;
    bool lowPowerMode = false;
};

// The application a `play` names when it names none.
inline constexpr const char* kDefaultMediaApplication = "Music";

class Host {
public:
    // Lays nothing out: `deviceRoot` must already hold the device's folders
    // (see DeviceLayout.h). Sets the platform's device root.
    explicit Host(std::filesystem::path deviceRoot);
    ~Host();

    // Before load. The peers' files are written or removed under the root.
    BootSettings& boot() { return boot_; }

    // Registers the host classes, applies the boot settings, loads every
    // library of the DynamicLibraries folder (unless `withLibraries` is
    // false) and shows the lock screen. Answers the library file names loaded.
    std::vector<std::string> load(bool withLibraries);
    bool loaded() const { return loaded_; }

    // The device unlocks: the lock screen and its whole view tree go away.
    // lock() builds and shows a new lock screen, as when the device locks
    // again. Both do nothing when the lock screen already is as asked.
    void unlock();
    void lock();
    bool lockScreenShown() const;

    // Settings: the user plist of the settings domain, then the system-wide
    // change notification, as the settings bundle does. The run loop turns
    // once (virtual time does not move), so the notification has been
    // delivered when these return. With LockWait::Try they do not wait
    // while another process holds the file's lock: Busy, and nothing is
    // written or posted.
    foundation::DictionaryUpdate setSetting(const std::string& key, const SettingValue& value,
                                            foundation::LockWait wait = foundation::LockWait::Block);
    foundation::DictionaryUpdate unsetSetting(const std::string& key, foundation::LockWait wait = foundation::LockWait::Block);
    // Replaces the user settings with a plist file; false when it is not a
    // readable plist dictionary.
    bool replaceSettings(const std::filesystem::path& plist);

    void advance(double seconds);
    void screenOff();
    void screenOn();

    void notify(const std::string& app, const std::string& title, const std::string& message,
                const std::optional<std::filesystem::path>& iconPng);
    void clearNotifications();
    void expand(int index);  // false-free: an index out of range does nothing
    void collapse();
    void swipe(int index);

    void play(const std::string& title, const std::string& artist, const std::optional<std::filesystem::path>& artwork,
              const std::string& application = kDefaultMediaApplication);
    void pause();
    void resume();
    void stop();
    void setRepeatMode(int mode);   // 0..3
    void setShuffleMode(int mode);  // 0..1
    void tap(TransportButton button);

    void settlePage(Page page);
    // Before load these set the state the boot starts in. After load the
    // low-power change is posted from another thread, as the platform posts
    // it; the main run loop turns once after it, so work an observer sent
    // to the main queue has run when this returns.
    void setBattery(double level, BatteryState state);
    void setLowPowerMode(bool on);

    // ColorFlow 3's lock-screen announcements; colours are "#RRGGBB[:A]".
    void colorFlowColorize(const std::string& background, const std::string& primary, const std::string& secondary,
                           bool backgroundDark);
    void colorFlowRevert();
    // ColorFlow announced colours and has not reverted them since.
    bool colorFlowColoursAnnounced() const { return colorFlowColoursAnnounced_; }

    // The weather library delivers new data (values as strings), loses
    // some keys, or loses all its data.
    void deliverWeather(const std::map<std::string, std::string>& values);
    void removeWeather(const std::vector<std::string>& keys);
    void clearWeather();

    void showPasscode();
    void dismissPasscode();
    void pressDigit(int digit);
    void releaseDigit(int digit);

    void addWidget(const std::string& title);
    void longPressWidget(int index, double seconds = 1.0);

    // What the dump shows.
    UIView* window() const;
    std::vector<objc::Ref<objc::Object>> controllers() const;  // view controllers that own views
    std::vector<objc::Ref<objc::Object>> objects() const;      // other host objects the module changes
    std::vector<PostedNotification> takePosted();

private:
    void showLockScreen();
    struct State;
    std::filesystem::path root_;
    BootSettings boot_;
    bool loaded_ = false;
    bool pluggedIn_ = false;  // the power source as the host last reported it
    bool colorFlowColoursAnnounced_ = false;
    std::unique_ptr<State> state_;
};

} // namespace simhost
