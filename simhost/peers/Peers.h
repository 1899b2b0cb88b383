#pragma once
// The two peer modules that may sit beside the module on the device.
//
// ColorFlow 3 exists here as its files (its library, a do-nothing shared
// object built by the project, and its preferences file) and as the two
// local notifications it posts about the lock screen's colours.
//
// Calendar for Lockscreen 2 is a real shared object built by the project
// (CalendarforLockscreen2.dylib); installing it copies it into the device's
// DynamicLibraries folder, and loading it registers its classes. Its views
// join the main page through addCalendarViews().

#include "objc/Runtime.h"

#include <filesystem>
#include <optional>
#include <string>

class SBDashBoardMainPageView;

namespace simhost::peers {

inline constexpr const char* kColorFlowLibraryPath = "/Library/MobileSubstrate/DynamicLibraries/ColorFlow3.dylib";
inline constexpr const char* kColorFlowPreferencesPath = "/var/mobile/Library/Preferences/colorflow3.plist";
inline constexpr const char* kColorFlowLockScreenEnabledKey = "LockScreenEnabled";
inline constexpr const char* kCalendarLibraryPath =
    "/Library/MobileSubstrate/DynamicLibraries/CalendarforLockscreen2.dylib";

inline constexpr const char* kColorizationNotification = "ColorFlowLockScreenColorizationNotification";
inline constexpr const char* kReversionNotification = "ColorFlowLockScreenColorReversionNotification";

// Writes or removes ColorFlow 3's library under `deviceRoot`, and writes its
// preferences file with "LockScreenEnabled" (or without the entry when
// `lockScreenEnabled` is empty). When not installed, both files are removed.
void installColorFlow(const std::filesystem::path& deviceRoot, bool installed, std::optional<bool> lockScreenEnabled);

// Copies the calendar peer's library into the device's DynamicLibraries
// folder, or removes it. False when the built library cannot be found.
bool installCalendar(const std::filesystem::path& deviceRoot, bool installed);

// ColorFlow 3 announces its lock-screen colours: posts the colorization
// notification with "BackgroundColor", "PrimaryColor", "SecondaryColor"
// (UIColor, from "#RRGGBB" or "#RRGGBB:ALPHA"; an unreadable colour is left
// out of the user info, with a log line) and "IsBackgroundDark".
void postColorFlowColorization(const std::string& background, const std::string& primary,
                               const std::string& secondary, bool backgroundDark);
void postColorFlowReversion();

// When the calendar peer is loaded, creates its dashboard page controller
// (CFLSBDashBoardViewControllerBase) and adds the controller's view, which
// holds the event table and the collection footer view, to the main page
// view as one of its contents, laid out again whenever the page is. The
// host calls this when it builds the main page; the page keeps the
// controller as long as it lives. Null (and nothing added) when the peer's
// classes do not exist.
objc::Ref<objc::Object> addCalendarViews(SBDashBoardMainPageView* mainPageView);
// The calendar page controller the main page keeps, or null.
objc::Ref<objc::Object> calendarController(SBDashBoardMainPageView* mainPageView);

} // namespace simhost::peers
