#include "sim/PrefsTool.h"

#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceRoot.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "sim/Dump.h"
#include "sim/SettingText.h"
#include "sim/root/DeviceLayout.h"

#include <cmath>
#include <iostream>
#include <optional>

namespace sim {

namespace {

// A whole number that a long long holds is stored as an integer, as the
// settings bundle stores one; any other number (0.5, 1e20) as a real.
objc::Ref<NSNumber> number(double value) {
    constexpr double limit = 9223372036854775808.0;  // 2^63, exact as a double
    bool integral = value >= -limit && value < limit && value == std::trunc(value);
    return integral ? NSNumber::withInteger(static_cast<long long>(value)) : NSNumber::withDouble(value);
}

objc::Ref<objc::Object> boxed(const simhost::SettingValue& value) {
    return std::visit(
        [](const auto& v) -> objc::Ref<objc::Object> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return NSNumber::withBool(v);
            else if constexpr (std::is_same_v<T, double>) return number(v);
            else return NSString::from(v);
        },
        value);
}

int usage(const std::string& problem) {
    std::cerr << "quorvel-sim prefs: " << problem << "\n"
              << "usage: quorvel-sim prefs get KEY | set KEY VALUE | unset KEY  --root DIR\n";
    return 2;
}

} // namespace

int runPrefsTool(const std::vector<std::string>& words, const std::filesystem::path& root) {
    if (root.empty()) return usage("give the device root with --root DIR");
    if (words.empty()) return usage("say get, set or unset");
    const std::string& action = words[0];
    size_t expected = action == "set" ? 3 : 2;
    if (action != "get" && action != "set" && action != "unset") return usage("unknown action \"" + action + "\"");
    if (words.size() != expected) return usage(action + " takes " + (expected == 3 ? "KEY VALUE" : "KEY"));
    const std::string& key = words[1];
    std::optional<simhost::SettingValue> newValue;
    try {
        if (action == "set") newValue = settingValueFromText(words[2], false);
    } catch (const NumberRangeError& error) {
        return usage(std::string("VALUE ") + error.what());
    }
    if (action == "set")
        if (auto problem = unstorableSettingProblem(key, words[2])) return usage(*problem);

    root::layOutDevice(root, root::builtModuleLibrary());
    foundation::setDeviceRoot(root);

    if (action == "get") {
        auto user = foundation::readPropertyListFile<NSDictionary>(root::kUserSettingsPath);
        if (objc::Object* value = user ? user->get(key) : nullptr) {
            std::cout << dumpValue(value).write(false) << "\n";
            return 0;
        }
        auto defaults = foundation::readPropertyListFile<NSDictionary>(root::kDefaultsPath);
        if (objc::Object* value = defaults ? defaults->get(key) : nullptr) {
            std::cout << dumpValue(value).write(false) << " (default)\n";
            return 0;
        }
        std::cerr << "quorvel-sim prefs: " << key << " is neither set nor defaulted\n";
        return 1;
    }

    auto change = [&](NSMutableDictionary& settings) {
        if (newValue) settings.set(key, boxed(*newValue));
        else settings.remove(key);
    };
    // Under the file's lock, so that parallel runs of the tool lose no change.
    if (!foundation::updateDictionaryFile(root::kUserSettingsPath, foundation::PropertyListFormat::Xml, change)) {
        std::cerr << "quorvel-sim prefs: cannot write " << root::underRoot(root, root::kUserSettingsPath) << "\n";
        return 2;
    }
    // As the settings bundle does: a provider of a host running on this
    // root hears it and re-reads.
    foundation::DarwinNotifyCenter::shared().post(root::kSettingsChangedNotification);
    return 0;
}

} // namespace sim
