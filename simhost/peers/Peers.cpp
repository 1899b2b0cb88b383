/*
 * Puts the two peer modules under a device root as files, posts ColorFlow's lock-screen
 * notifications, and joins the calendar's view to the main page. Both libraries pass through one
 * install routine that copies from the folder of the host's own library; for ColorFlow a
 * preferences file is written afterwards. The calendar controller's class is looked up by name at
 * run time, so addCalendarViews can create it only once the calendar library has been loaded. The
 * page then holds the controller as an associated object, where calendarController finds it.
 */
#include "simhost/peers/Peers.h"

#include "simhost/libraries/SettingsColor.h"
#include "simhost/springboard/SBDashBoardViews.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSNumber.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "uikit/UIColor.h"
#include "uikit/UIKitMessages.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace objc;

namespace simhost::peers {

namespace {

// relative_path drops the leading slash; with it, the absolute device path would replace the root
// in the join. With root /tmp/dev, /var/mobile becomes /tmp/dev/var/mobile.
fs::path underRoot(const fs::path& root, const char* devicePath) { return root / fs::path(devicePath).relative_path(); }

// The peers are built beside the host's own library.
fs::path builtLibrary(const char* fileName) {
    // Asks the loader which binary holds this very function, and yields an empty path when it
    // cannot tell.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&builtLibrary), &info) || !info.dli_fname) return {};
    return fs::path(info.dli_fname).parent_path() / fileName;
}

// Copies a built peer library to its device path, or removes it.
bool installLibrary(const fs::path& root, const char* devicePath, bool installed) {
    fs::path target = underRoot(root, devicePath);
    std::error_code error;
    if (!installed) {
        fs::remove(target, error);
        return true;
    }
    fs::path built = builtLibrary(fs::path(devicePath).filename().c_str());
    if (built.empty() || !fs::exists(built, error)) {
        platformLog("peers: the built library " + fs::path(devicePath).filename().string() + " is missing");
        return false;
    }
    fs::create_directories(target.parent_path(), error);
    // Copied beside the target, then renamed over it: a process that has the
    // library loaded keeps the file it mapped, which writing over it in place
    // would change under its feet (and crash it at its next call into it).
    fs::path copy = target;
    // The process id keeps two processes that install at once from writing to the same copy.
    copy += ".installing-" + std::to_string(getpid());
    fs::copy_file(built, copy, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(copy, target, error);
    if (error) {
        platformLog("peers: cannot install " + target.string() + ": " + error.message());
        // A separate code, so that clearing up cannot overwrite the failure that the return value
        // reports.
        std::error_code ignored;
        fs::remove(copy, ignored);
    }
    return !error;
}

void addColor(NSDictionary::Entries& entries, const char* key, const std::string& text) {
    if (Ref<UIColor> color = libraries::colorFromSettingsString(text)) entries.emplace(key, color);
    else platformLog("ColorFlow: \"" + text + "\" is not a colour \"#RRGGBB[:alpha]\"; " + key + " left out");
}

void post(const char* name, NSDictionary* userInfo) {
    NSNotificationCenter::defaultCenter()->post(NSString::from(name).get(), nullptr, userInfo);
}

// Keeps the peer's controller alive as long as the page shows its view.
const char kCalendarControllerKey = 0;

} // namespace

void installColorFlow(const fs::path& root, bool installed, std::optional<bool> lockScreenEnabled) {
    installLibrary(root, kColorFlowLibraryPath, installed);
    fs::path preferences = underRoot(root, kColorFlowPreferencesPath);
    std::error_code error;
    // The old file goes first in both cases, so an earlier install's settings do not linger when
    // the writing below fails.
    fs::remove(preferences, error);
    if (!installed) return;
    NSDictionary::Entries entries;
    // An empty optional leaves the key out, which is not the same as storing false.
    if (lockScreenEnabled) entries.emplace(kColorFlowLockScreenEnabledKey, NSNumber::withBool(*lockScreenEnabled));
    std::optional<std::vector<uint8_t>> bytes =
        foundation::serializePropertyList(NSDictionary::with(std::move(entries)).get(), foundation::PropertyListFormat::Binary);
    fs::create_directories(preferences.parent_path(), error);
    // Failed serialization also leaves this null, so both failures end in the same log line.
    FILE* out = bytes ? std::fopen(preferences.c_str(), "wb") : nullptr;
    if (!out) {
        platformLog("peers: cannot write " + preferences.string());
        return;
    }
    std::fwrite(bytes->data(), 1, bytes->size(), out);
    std::fclose(out);
}

bool installCalendar(const fs::path& root, bool installed) { return installLibrary(root, kCalendarLibraryPath, installed); }

void postColorFlowColorization(const std::string& background, const std::string& primary, const std::string& secondary,
                               bool backgroundDark) {
    // The darkness flag is present whatever happens to the colours, which addColor may leave out.
    NSDictionary::Entries entries{{"IsBackgroundDark", NSNumber::withBool(backgroundDark)}};
    addColor(entries, "BackgroundColor", background);
    addColor(entries, "PrimaryColor", primary);
    addColor(entries, "SecondaryColor", secondary);
    post(kColorizationNotification, NSDictionary::with(std::move(entries)).get());
}

void postColorFlowReversion() { post(kReversionNotification, nullptr); }

Ref<Object> addCalendarViews(SBDashBoardMainPageView* mainPageView) {
    Class* controllerClass = objc_getClass("CFLSBDashBoardViewControllerBase");
    if (!controllerClass || !mainPageView) return nullptr;
    Ref<Object> controller = allocInit(controllerClass);
    Ref<UIView> view = send(controller, sdk::view);
    mainPageView->addContentView(view.get());
    // The key's address identifies the association, not its value. The page retains the
    // controller, and a second call for the same page puts a new one in its place.
    objc_setAssociatedObject(mainPageView, &kCalendarControllerKey, controller, AssociationPolicy::RetainNonatomic);
    return controller;
}

Ref<Object> calendarController(SBDashBoardMainPageView* mainPageView) {
    return mainPageView ? objc_getAssociatedObject(mainPageView, &kCalendarControllerKey) : nullptr;
}

} // namespace simhost::peers
