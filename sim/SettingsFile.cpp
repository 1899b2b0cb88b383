/*
 * Reads, exports, checks and changes the user settings file of the current device root. Reading
 * sorts the file into absent, read or unreadable, and both the export and the change depend on
 * that answer. An offered plist is only parsed and checked here; writing it is a separate call to
 * replaceUserSettings, which is itself a change that empties the dictionary first. Every change
 * goes through changeUserSettings, which posts the notification only after a successful write.
 */
#include "sim/SettingsFile.h"

#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceRoot.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "sim/SettingCheck.h"
#include "sim/SettingText.h"
#include "sim/root/DeviceLayout.h"

#include <filesystem>

namespace sim {

namespace {

namespace fs = std::filesystem;

fs::path userFile() { return foundation::resolveDevicePath(root::kUserSettingsPath); }

// Why a file's top level cannot be the user settings, one line per
// problem: a dictionary of keys of the module's settings (kQVL...), each
// holding a boolean, a number or a string.
std::vector<std::string> settingsPlistProblems(objc::Object* top) {
    auto* dictionary = dynamic_cast<NSDictionary*>(top);
    // A null `top` also fails the cast, hence the test before its class name is asked for.
    if (!dictionary) return {"its top level is " + (top ? top->isa()->name() : std::string("nothing")) + ", not a dictionary"};
    std::vector<std::string> problems;
    for (const auto& [key, value] : dictionary->entries()) {
        // Null for a boolean or a number, which then has only its key tested for storable text
        // below.
        auto* text = dynamic_cast<NSString*>(value.get());
        // The chain reports at most one problem per entry. Only the prefix is tested, so a kQVL
        // key outside the catalogue is accepted.
        if (!key.starts_with("kQVL")) problems.push_back("the key \"" + key + "\" is not a setting's (they begin with kQVL)");
        else if (!settingValueOf(value.get()))
            problems.push_back(key + " holds " + value->isa()->name() + "; a setting holds a boolean, a number or a string");
        else if (auto problem = unstorableSettingProblem(key, text ? text->utf8() : std::string()))
            problems.push_back(*problem);
    }
    return problems;
}

} // namespace

UserSettings readUserSettings() {
    std::error_code error;
    // Asked before reading, so that a null result from the reader can only mean a file that is
    // there but unreadable.
    if (!fs::exists(userFile(), error)) return {UserSettings::State::Absent, NSDictionary::with({})};
    objc::Ref<NSDictionary> values = foundation::readPropertyListFile<NSDictionary>(root::kUserSettingsPath);
    if (!values) return {UserSettings::State::Unreadable, NSDictionary::with({})};
    return {UserSettings::State::Read, values};
}

std::optional<std::vector<uint8_t>> exportUserSettings() {
    UserSettings user = readUserSettings();
    // An absent file is not refused: it exports as an empty dictionary.
    if (user.state == UserSettings::State::Unreadable) return std::nullopt;
    return foundation::serializePropertyList(user.values.get(), foundation::PropertyListFormat::Xml);
}

OfferedSettings readSettingsPlist(const std::vector<uint8_t>& bytes, const std::string& name) {
    objc::Ref<objc::Object> top = foundation::parsePropertyList(bytes, name);
    // No property list gives false and no problem lines; a list that is not settings gives true
    // and at least one line. Callers tell the two apart by the flag.
    if (!top) return {nullptr, false, {}};
    std::vector<std::string> problems = settingsPlistProblems(top.get());
    if (!problems.empty()) return {nullptr, true, std::move(problems)};
    // The cast cannot fail, since an empty problem list already proves that the top level is a
    // dictionary.
    return {objc::dynamic_ref_cast<NSDictionary>(top), true, {}};
}

SettingsChange changeUserSettings(const std::function<void(NSMutableDictionary&)>& change, foundation::LockWait wait) {
    bool unreadable = readUserSettings().state == UserSettings::State::Unreadable;
    fs::path kept = userFile().string() + ".unreadable";
    std::error_code error;
    // Copied before the update, which replaces the original. An earlier kept copy is overwritten;
    // a failed copy does not stop the change, it only drops the mention of the kept file from the
    // note.
    if (unreadable) fs::copy_file(userFile(), kept, fs::copy_options::overwrite_existing, error);
    foundation::DictionaryUpdate update =
        foundation::updateDictionaryFile(root::kUserSettingsPath, foundation::PropertyListFormat::Xml, change, wait);
    if (update == foundation::DictionaryUpdate::Busy)
        return {false, "another process holds the settings file's lock; nothing was written", {}, true};
    if (update == foundation::DictionaryUpdate::Failed) return {false, "cannot write " + userFile().string(), {}};
    SettingsChange done{true, {}, {}};
    if (unreadable)
        done.note = userFile().string() + " could not be read; it is replaced" +
                    (error ? std::string() : ", and the old file is kept as " + kept.filename().string());
    // As the settings bundle does: a provider of a host running on this
    // root hears it and re-reads.
    foundation::DarwinNotifyCenter::shared().post(root::kSettingsChangedNotification);
    return done;
}

SettingsChange replaceUserSettings(const NSDictionary& values, foundation::LockWait wait) {
    return changeUserSettings(
        [&](NSMutableDictionary& settings) {
            // Without this, keys missing from `values` would survive and the result would be a
            // merge. Clearing and filling inside one change puts both in a single update of the
            // file.
            settings.removeAll();
            for (const auto& [key, value] : values.entries()) settings.set(key, value);
        },
        wait);
}

} // namespace sim
