/*
 * Boots a simulated home-screen process on one device root and drives it. Scenario calls are
 * mostly thin forwards to the SpringBoard and media objects held in State, while settings go
 * through a locked plist update followed by a Darwin notification. State exists only once load has
 * created it, so calls that need it test the pointer first and do nothing, or answer empty, before
 * that. Calls that queue work, such as a lock or a settings change, run the main loop's due work
 * before they return.
 */
#include "simhost/Host.h"

#include "foundation/Clock.h"
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceLocale.h"
#include "foundation/DeviceRoot.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "simhost/libraries/Libraries.h"
#include "simhost/media/DashBoardAppearance.h"
#include "simhost/media/MediaHost.h"
#include "simhost/media/SBDashBoardNowPlayingViewController.h"
#include "simhost/peers/Peers.h"
#include "simhost/springboard/SBDashBoardViewController.h"
#include "simhost/springboard/SpringBoard.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "substrate/Loader.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImage.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

using namespace objc;

namespace simhost {

namespace {
constexpr const char* kSettingsDomain = "com.halvane.quorvel";
constexpr const char* kUserSettingsPath = "/var/mobile/Library/Preferences/com.halvane.quorvel.plist";
constexpr const char* kSettingsChangedNotification = "com.halvane.quorvel.prefschanged";

// The boolean is tried first and boxed as a boolean, so a scenario's true is stored as true and
// not as the number 1. Once bool and double are ruled out only the string is left, so std::get
// cannot pick the wrong alternative.
Ref<Object> boxed(const SettingValue& value) {
    if (auto* flag = std::get_if<bool>(&value)) return NSNumber::withBool(*flag);
    if (auto* number = std::get_if<double>(&value)) return NSNumber::withDouble(*number);
    return NSString::from(std::get<std::string>(value));
}

// An input file's bytes, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Changes the user settings under their lock, as the settings bundle does,
// and tells a provider to re-read them.
foundation::DictionaryUpdate changeUserSettings(const std::function<void(NSMutableDictionary&)>& change,
                                                foundation::LockWait wait = foundation::LockWait::Block) {
    using foundation::DictionaryUpdate;
    DictionaryUpdate update = foundation::updateDictionaryFile(kUserSettingsPath, foundation::PropertyListFormat::Xml, change, wait);
    // Busy leaves before the post, because nothing on disk changed and a provider would only
    // re-read the same values.
    if (update == DictionaryUpdate::Busy) return update;
    // A failed write is logged but still announced, and the caller learns of it from the returned
    // value.
    if (update == DictionaryUpdate::Failed) platformLog(std::string("host: cannot write the settings of ").append(kSettingsDomain));
    foundation::DarwinNotifyCenter::shared().post(kSettingsChangedNotification);
    // The system delivers the change before anything else happens.
    NSRunLoop::main()->runDue();
    return update;
}
} // namespace

// Member order matters: the SpringBoard is built on a reference to media, so media is declared
// first and, as members are destroyed in reverse, outlives it.
struct Host::State {
    MediaHost media;
    std::unique_ptr<springboard::SpringBoard> springBoard;
    // Posts arrive on whatever thread posts them (the power state comes
    // from a thread of its own), so the record has a lock.
    std::mutex postedLock;
    // Guarded by postedLock, both when the observer appends and when takePosted empties it.
    std::vector<PostedNotification> posted;
    Ref<Object> postObserver;

    State() : springBoard(std::make_unique<springboard::SpringBoard>(media)) {}
    ~State() {
        if (postObserver) NSNotificationCenter::defaultCenter()->removeObserver(postObserver.get());
    }
};

// The root is handed on from root_, since the parameter has already been moved from by the time
// the body runs.
Host::Host(std::filesystem::path deviceRoot) : root_(std::move(deviceRoot)) { foundation::setDeviceRoot(root_); }

// Defined here, where State is complete, because destroying the unique_ptr needs the full type and
// the header only declares it.
Host::~Host() = default;

// The order is the point: classes, then device settings, then peers' files, then the observer,
// then the libraries, and the lock screen last, so library code meets a configured device and is
// in place when the first lock screen is built. A second call changes nothing and answers an empty
// list.
std::vector<std::string> Host::load(bool withLibraries) {
    if (loaded_) return {};
    // Host classes exist before any library of the device can look for them.
    springboard::registerClasses();
    libraries::registerLibraryClasses();

    UIScreen::mainScreen()->configure(CGRectMake(0, 0, boot_.screenWidth, boot_.screenHeight), boot_.screenScale);
    foundation::setDeviceTimeZone(boot_.timeZone);
    foundation::setDeviceLocale(boot_.locale);
    // Three outcomes: the system clock if asked for, else a virtual clock starting at the boot
    // time read in the boot time zone (09:41 in UTC by default), else a log line and whatever
    // clock was already set.
    if (boot_.systemClock)
        foundation::setClock(std::make_shared<foundation::SystemClock>());
    else if (std::optional<double> start = springboard::parseLocalTime(boot_.clock, boot_.timeZone))
        foundation::setClock(std::make_shared<foundation::VirtualClock>(*start));
    else
        platformLog("host: unreadable boot clock \"" + boot_.clock + "\", the default start is kept");
    // The enum is passed on as its number, so its values must stay in step with the device's own
    // battery states: the default boot hands over 0.8 and 1 (Unplugged).
    UIDevice::currentDevice()->setBattery(static_cast<float>(boot_.batteryLevel), static_cast<long>(boot_.batteryState));
    // Seeds the remembered power source, so the first setBattery after load is compared with the
    // boot state.
    pluggedIn_ = boot_.batteryState == BatteryState::Charging || boot_.batteryState == BatteryState::Full;
    NSProcessInfo::processInfo()->setLowPowerModeEnabled(boot_.lowPowerMode);
    // The test asks whether the option is set, not whether it is true. The default holds false, so
    // the call is made with false and the peer is removed; only an unset option skips it.
    if (boot_.colorFlowInstalled) peers::installColorFlow(root_, *boot_.colorFlowInstalled, boot_.colorFlowLockScreen);
    if (boot_.calendarInstalled && !peers::installCalendar(root_, *boot_.calendarInstalled))
        platformLog("host: the calendar peer's library was not found");

    state_ = std::make_unique<State>();
    // Every local post from here on is kept for the next take.
    state_->postObserver = NSNotificationCenter::defaultCenter()->addObserver(
        nullptr, nullptr, nullptr, [state = state_.get()](NSNotification* note) {
            // The observer holds a bare pointer to State, which stays valid because State's
            // destructor removes the observer before its members go.
            std::lock_guard guard(state->postedLock);
            state->posted.push_back({stringText(note->name()), Ref<Object>(note->userInfo())});
        });

    std::vector<std::string> names;
    // The observer is already in place, so posts made while the libraries load are part of the
    // first take.
    if (withLibraries)
        for (const substrate::LoadedLibrary& library : substrate::loadDynamicLibraries(root_)) names.push_back(library.name);

    showLockScreen();
    loaded_ = true;
    NSRunLoop::main()->runDue();
    return names;
}

void Host::unlock() {
    if (state_) state_->springBoard->unlock();
}

// Builds the screen by the same path as load, then runs the due work that building it may have
// queued.
void Host::lock() {
    if (!state_) return;
    showLockScreen();
    NSRunLoop::main()->runDue();
}

// A calendar peer's page joins every main page the host builds.
void Host::showLockScreen() {
    // The lock screen comes first, because the calendar views are added to the main page it
    // provides.
    state_->springBoard->showLockScreen();
    peers::addCalendarViews(state_->springBoard->mainPageView());
}

bool Host::lockScreenShown() const { return state_ && state_->springBoard->lockScreenShown(); }

foundation::DictionaryUpdate Host::setSetting(const std::string& key, const SettingValue& value, foundation::LockWait wait) {
    return changeUserSettings([&](NSMutableDictionary& settings) { settings.set(key, boxed(value)); }, wait);
}

// With the user's value gone, a provider that re-reads the file falls back to the defaults file
// for this key.
foundation::DictionaryUpdate Host::unsetSetting(const std::string& key, foundation::LockWait wait) {
    return changeUserSettings([&](NSMutableDictionary& settings) { settings.remove(key); }, wait);
}

// The plist is read and parsed before the stored settings are touched, so a bad file leaves them
// as they were and posts nothing.
bool Host::replaceSettings(const std::filesystem::path& plist) {
    std::optional<std::vector<uint8_t>> bytes = fileBytes(plist);
    if (!bytes) return false;
    Ref<NSDictionary> settings = dynamic_ref_cast<NSDictionary>(foundation::parsePropertyList(*bytes, plist.string()));
    if (!settings) return false;
    changeUserSettings([&](NSMutableDictionary& stored) {
        // Clearing and refilling happen inside one update, so there is one write and one
        // notification, and keys missing from the new plist do not survive.
        stored.removeAll();
        for (const auto& [key, value] : settings->entries()) stored.set(key, value);
    });
    return true;
}

void Host::advance(double seconds) { NSRunLoop::main()->advance(seconds); }

void Host::screenOff() {
    if (state_) state_->springBoard->screenOff();
}

void Host::screenOn() {
    if (state_) state_->springBoard->screenOn();
}

void Host::notify(const std::string& app, const std::string& title, const std::string& message,
                  const std::optional<std::filesystem::path>& iconPng) {
    if (!state_) return;
    // Without a path, or when no image comes back from it, the application's own icon is used.
    Ref<UIImage> icon = iconPng ? UIImage::fromFile(*iconPng) : nullptr;
    if (!icon) icon = springboard::applicationIcon(app);
    state_->springBoard->notify(app, title, message, icon.get());
}

void Host::clearNotifications() {
    if (state_) state_->springBoard->clearNotifications();
}

void Host::expand(int index) {
    if (state_) state_->springBoard->expand(index);
}

void Host::collapse() {
    if (state_) state_->springBoard->collapse();
}

void Host::swipe(int index) {
    if (state_) state_->springBoard->swipe(index);
}

void Host::play(const std::string& title, const std::string& artist, const std::optional<std::filesystem::path>& artwork,
                const std::string& application) {
    if (!state_) return;
    // The file's bytes as they are, as an application hands its artwork
    // over: whether they are an image is for the host and the module to find.
    Ref<NSData> data;
    // Artwork that cannot be read is logged and playback still starts, with null artwork data.
    if (artwork) {
        if (std::optional<std::vector<uint8_t>> bytes = fileBytes(*artwork)) data = NSData::with(std::move(*bytes));
        else platformLog("host: cannot read the artwork " + artwork->string());
    }
    state_->media.play(title, artist, data.get(), application);
}

void Host::pause() {
    if (state_) state_->media.pause();
}

void Host::resume() {
    if (state_) state_->media.resume();
}

void Host::stop() {
    if (state_) state_->media.stop();
}

void Host::setRepeatMode(int mode) {
    if (state_) state_->media.setRepeatMode(mode);
}

void Host::setShuffleMode(int mode) {
    if (state_) state_->media.setShuffleMode(mode);
}

void Host::tap(TransportButton button) {
    if (state_) state_->media.tap(button);
}

void Host::settlePage(Page page) {
    if (!state_) return;
    state_->springBoard->settlePage(page == Page::Today ? SBDashBoardViewController::kTodayPageIndex
                                                        : SBDashBoardViewController::kMainPageIndex);
}

void Host::setBattery(double level, BatteryState state) {
    if (!loaded_) {
        boot_.batteryLevel = level;
        boot_.batteryState = state;
        return;
    }
    UIDevice* device = UIDevice::currentDevice();
    // Read before the new state overwrites it. UIDevice reports an unknown state while monitoring
    // is off, so the remembered flag answers then. With monitoring on, Charging (2) and Full (3)
    // both count as plugged in.
    bool wasPlugged = device->isBatteryMonitoringEnabled() ? device->batteryState() >= UIDeviceBatteryStateCharging
                                                           : pluggedIn_;
    device->setBattery(static_cast<float>(level), static_cast<long>(state));
    pluggedIn_ = state == BatteryState::Charging || state == BatteryState::Full;
    // Only a change of power source is passed on: Unplugged to Charging reports true, Charging to
    // Full reports nothing.
    if (state_ && wasPlugged != pluggedIn_) state_->springBoard->powerSourceChanged(pluggedIn_);
}

void Host::setLowPowerMode(bool on) {
    if (!loaded_) {
        boot_.lowPowerMode = on;
        return;
    }
    // The platform announces the power state from a thread of its own.
    std::thread poster([on] { NSProcessInfo::processInfo()->setLowPowerModeEnabled(on); });
    // Joining first ensures that whatever observers queued from that thread is waiting when the
    // loop runs its due work.
    poster.join();
    NSRunLoop::main()->runDue();
}

void Host::colorFlowColorize(const std::string& background, const std::string& primary, const std::string& secondary,
                             bool backgroundDark) {
    peers::postColorFlowColorization(background, primary, secondary, backgroundDark);
    colorFlowColoursAnnounced_ = true;
}

void Host::colorFlowRevert() {
    peers::postColorFlowReversion();
    colorFlowColoursAnnounced_ = false;
}

// The three weather calls do not look at state_, so they are passed on before load too.
void Host::deliverWeather(const std::map<std::string, std::string>& values) { libraries::deliverWeather(values); }

void Host::removeWeather(const std::vector<std::string>& keys) { libraries::removeWeather(keys); }

void Host::clearWeather() { libraries::clearWeather(); }

void Host::showPasscode() {
    if (state_) state_->springBoard->showPasscode();
}

void Host::dismissPasscode() {
    if (state_) state_->springBoard->dismissPasscode();
}

void Host::pressDigit(int digit) {
    if (state_) state_->springBoard->pressDigit(digit);
}

void Host::releaseDigit(int digit) {
    if (state_) state_->springBoard->releaseDigit(digit);
}

void Host::addWidget(const std::string& title) {
    if (state_) state_->springBoard->addWidget(title);
}

void Host::longPressWidget(int index, double seconds) {
    if (state_) state_->springBoard->longPressWidget(index, seconds);
}

UIView* Host::window() const { return state_ ? state_->springBoard->window() : nullptr; }

// Starts from the SpringBoard's list and appends the now-playing controller and the calendar's
// only when they exist, so the length varies with what is on screen.
std::vector<Ref<Object>> Host::controllers() const {
    if (!state_) return {};
    std::vector<Ref<Object>> list = state_->springBoard->controllers();
    if (SBDashBoardNowPlayingViewController* nowPlaying = state_->media.nowPlayingViewController())
        list.emplace_back(static_cast<Object*>(nowPlaying));
    if (Ref<Object> calendar = peers::calendarController(state_->springBoard->mainPageView())) list.push_back(calendar);
    return list;
}

std::vector<Ref<Object>> Host::objects() const {
    if (!state_) return {};
    std::vector<Ref<Object>> list = state_->springBoard->objects();
    for (Ref<Object>& object : state_->media.objects()) list.push_back(object);
    return list;
}

// Swaps the record for an empty one under the lock, so each post lands in exactly one take: after
// three posts the first call answers three and the next answers none.
std::vector<PostedNotification> Host::takePosted() {
    if (!state_) return {};
    std::lock_guard guard(state_->postedLock);
    return std::exchange(state_->posted, {});
}

} // namespace simhost
