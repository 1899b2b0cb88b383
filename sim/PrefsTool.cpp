/*
 * Reads and edits the user settings plist of one device root from the command line. A single table
 * gives each action its operand words, help text and function; the usage line, the help, the word
 * count and the dispatch are all drawn from it. runPrefsTool checks the words and options first,
 * then lays out the root and makes it the process's device root, and only then runs the action,
 * because the actions find their files through that root. An action prints values on standard
 * output and problems on standard error, and its return value is the exit status.
 */
#include "sim/PrefsTool.h"

#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceRoot.h"
#include "foundation/Files.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "sim/Dump.h"
#include "sim/NearestName.h"
#include "sim/SettingCheck.h"
#include "sim/SettingsFile.h"
#include "sim/SettingText.h"
#include "sim/root/Defaults.h"
#include "sim/root/DeviceLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>

namespace sim {

namespace {

namespace fs = std::filesystem;

// What one action is given: the words after its name, and the options.
struct Request {
    std::vector<std::string> operands;
    // Refers to the caller's options, so a Request must not outlive the runPrefsTool call that
    // builds it.
    const PrefsOptions& options;
};

// The length of `operands` is also the rule for the word count: runPrefsTool accepts exactly that
// many words after the name, so a row cannot describe an optional operand.
struct ActionRow {
    const char* name;
    std::vector<const char*> operands;  // the words after the name, as the usage names them
    const char* help;
    int (*run)(const Request&);
};

std::string formOf(const ActionRow& row) {
    std::string form = row.name;
    for (const char* operand : row.operands) form += std::string(" ") + operand;
    // --changed is an option, not an operand; listed in the row it would raise the number of words
    // `list` must be given.
    if (std::string_view(row.name) == "list") form += " [--changed]";
    return form;
}

// Declared ahead because the table names the actions, and `set` calls usage, which walks the
// table.
const std::vector<ActionRow>& actionTable();

std::string usageLine() {
    std::string line = "usage: quorvel-sim prefs ";
    bool first = true;
    for (const ActionRow& row : actionTable()) {
        line += (first ? "" : " | ") + formOf(row);
        first = false;
    }
    return line + "  --root DIR";
}

// Answers 2, the status of a usage error, so a caller can report and leave with one `return
// usage(...)`.
int usage(const std::string& problem) {
    std::cerr << "quorvel-sim prefs: " << problem << "\n" << usageLine() << "\n";
    return 2;
}

void complain(const std::string& problem) { std::cerr << "quorvel-sim prefs: " << problem << "\n"; }

// An option among an action's words was taken as one of them (the words
// are positional, so that `set KEY -h` stores "-h"); that, not the words it
// left short or the --root it took, is what the user needs to hear.
std::optional<std::string> misplacedOption(const ActionRow& row, const std::vector<std::string>& words) {
    for (size_t i = 1; i < words.size(); ++i) {
        // Two dashes are needed to count as an option; "-h" or "-5" is taken for a value.
        if (!words[i].starts_with("--")) continue;
        // Word 0 is the action's name, so word i fills operand i - 1: in `set KEY --root`, i is 2
        // and the message says "where VALUE goes". For `list --root` there is no such operand,
        // hence the other wording.
        std::string role = i - 1 < row.operands.size() ? std::string("where ") + row.operands[i - 1] + " goes"
                                                        : "after the words of " + std::string(row.name);
        std::string example = "quorvel-sim prefs " + std::string(row.name);
        for (const char* operand : row.operands) example += std::string(" ") + operand;
        return "\"" + words[i] + "\" stands " + role + "; options go before the action or after its words, as in \"" +
               example + " --root DIR\"";
    }
    return std::nullopt;
}

// A whole number that a long long holds is stored as an integer, as the
// settings bundle stores one; any other number (0.5, 1e20) as a real.
objc::Ref<NSNumber> number(double value) {
    constexpr double limit = 9223372036854775808.0;  // 2^63, exact as a double
    // The upper bound is strict because 2^63 is one more than a long long holds, while -2^63 just
    // fits. The range must be tested before the cast below, which is undefined outside it; a NaN
    // fails the comparisons and is stored as a real.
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

// A null value means the key is being removed. Warnings do not stop the action or change its
// status.
void warnAbout(const std::string& key, const simhost::SettingValue* value) {
    for (const std::string& warning : settingWarnings(key, value)) complain(warning);
}

// Resolved at each call rather than kept in a constant, because the device root is not set until
// runPrefsTool runs.
fs::path userFile() { return foundation::resolveDevicePath(root::kUserSettingsPath); }

void postChange() { foundation::DarwinNotifyCenter::shared().post(root::kSettingsChangedNotification); }

int changeUserSettings(const std::function<void(NSMutableDictionary&)>& change) {
    // The sim:: is needed: the bare name would find this wrapper and call it without end.
    SettingsChange done = sim::changeUserSettings(change);
    if (!done.written) {
        complain(done.problem);
        return 2;
    }
    // A note can accompany a write that succeeded, so it is reported but the status stays 0.
    if (!done.note.empty()) complain(done.note);
    return 0;
}

int get(const Request& request) {
    const std::string& key = request.operands[0];
    UserSettings user = readUserSettings();
    if (objc::Object* value = user.values->get(key)) {
        std::cout << dumpValue(value).write(false) << "\n";
        return 0;
    }
    auto defaults = foundation::readPropertyListFile<NSDictionary>(root::kDefaultsPath);
    if (objc::Object* value = defaults ? defaults->get(key) : nullptr) {
        std::cout << dumpValue(value).write(false) << " (default)\n";
        return 0;
    }
    complain(key + " is neither set nor defaulted");
    return 1;
}

int set(const Request& request) {
    const std::string& key = request.operands[0];
    simhost::SettingValue value;
    try {
        // The second argument says whether the text was quoted. A shell has already removed any
        // quotes, so it is false here, whereas the scenario's `set` passes on what its line had.
        value = settingValueFromText(request.operands[1], false);
    } catch (const NumberRangeError& error) {
        return usage(std::string("VALUE ") + error.what());
    }
    // Refused before the warnings and the write, so a bad key or value leaves the settings file as
    // it was.
    if (auto problem = unstorableSettingProblem(key, request.operands[1])) return usage(*problem);
    warnAbout(key, &value);
    return changeUserSettings([&](NSMutableDictionary& settings) { settings.set(key, boxed(value)); });
}

int unset(const Request& request) {
    const std::string& key = request.operands[0];
    warnAbout(key, nullptr);
    return changeUserSettings([&](NSMutableDictionary& settings) { settings.remove(key); });
}

// KEY, VALUE and whether it is the default, tab-separated: the catalogue's
// keys in its order, then the user's keys that are not in it.
int list(const Request& request) {
    UserSettings user = readUserSettings();
    auto defaults = foundation::readPropertyListFile<NSDictionary>(root::kDefaultsPath);
    auto print = [&](const std::string& key, objc::Object* value, const char* status) {
        // Only the status "default" is dropped, so --changed still shows the keys that are not in
        // the catalogue.
        if (request.options.changedOnly && std::string_view(status) == "default") return;
        std::cout << key << "\t" << dumpValue(value).write(false) << "\t" << status << "\n";
    };
    for (const root::DefaultSetting& setting : root::defaultSettings()) {
        objc::Object* fallback = defaults ? defaults->get(setting.key) : nullptr;
        objc::Object* value = user.values->get(setting.key);
        // Values are compared as they print, so a user's value equal to the default counts as
        // default although the file holds it: with a default of 5, a stored 5 is listed as
        // "default" and --changed leaves it out.
        bool isDefault = !value || dumpValue(value).write(false) == dumpValue(fallback).write(false);
        print(setting.key, value ? value : fallback, isDefault ? "default" : "changed");
    }
    for (const auto& [key, value] : user.values->entries())
        if (!root::findSetting(key)) print(key, value.get(), "not in the catalogue");
    return 0;
}

int reset(const Request&) {
    // Held until the function returns, so that no other holder of this lock can write the file
    // between the check, the removal and the notification.
    foundation::DeviceFileLock lock(root::kUserSettingsPath);
    if (!lock.held()) {
        complain("cannot lock " + userFile().string());
        return 2;
    }
    std::error_code error;
    if (!fs::exists(userFile(), error)) {
        // Nothing changes in this case, so no notification is posted, and the action still counts
        // as done.
        complain("no user settings to reset: every setting is at its default");
        return 0;
    }
    // The file is not read: whatever it holds, even what no reader can
    // parse, goes.
    if (!fs::remove(userFile(), error)) {
        complain("cannot remove " + userFile().string() + ": " + error.message());
        return 2;
    }
    // Posted after the removal, so that a listener reading the settings on this notification finds
    // the file already gone.
    postChange();
    return 0;
}

int exportTo(const Request& request) {
    const std::string& file = request.operands[0];
    std::optional<std::vector<uint8_t>> bytes = exportUserSettings();
    // Settled before FILE is opened, since opening truncates it: when the settings cannot be read,
    // an earlier export in FILE survives.
    if (!bytes && readUserSettings().state == UserSettings::State::Unreadable) {
        complain(userFile().string() + " cannot be read; nothing is exported (`prefs reset` starts afresh)");
        return 2;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (bytes) out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // The bytes may still sit in the stream's buffer after write, so an error such as a full disk
    // may show only at the flush.
    if (!bytes || !out.flush()) {
        complain("cannot write " + file);
        return 2;
    }
    return 0;
}

int importFrom(const Request& request) {
    const std::string& file = request.operands[0];
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    // Opening a directory for reading can succeed and fail only at the first read, so it is tested
    // for by itself.
    if (!in || fs::is_directory(file, error)) {
        complain("cannot read " + file);
        return 2;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OfferedSettings offered = readSettingsPlist(bytes, file);
    if (!offered.values) {
        if (!offered.propertyList) {
            complain(file + " is not a property list; nothing is imported");
            return 2;
        }
        complain(file + " is not a settings plist; nothing is imported:");
        for (const std::string& problem : offered.problems) std::cerr << "  " << problem << "\n";
        return 2;
    }
    for (const auto& [key, value] : offered.values->entries()) {
        std::optional<simhost::SettingValue> setting = settingValueOf(value.get());
        // The optional is used without a check: this counts on readSettingsPlist offering values
        // only when each of them converts to a setting.
        warnAbout(key, &*setting);
    }
    SettingsChange done = replaceUserSettings(*offered.values);
    if (!done.written) {
        complain(done.problem);
        return 2;
    }
    if (!done.note.empty()) complain(done.note);
    return 0;
}

const std::vector<ActionRow>& actionTable() {
    static const std::vector<ActionRow> table{
        {"get", {"KEY"}, "the user's value, else the default and \"(default)\"", get},
        {"set", {"KEY", "VALUE"}, "write one setting", set},
        {"unset", {"KEY"}, "remove one setting: back to its default", unset},
        {"list", {}, "every setting: KEY, value, default or changed", list},
        {"reset", {}, "remove the user settings: every setting at its default", reset},
        {"export", {"FILE"}, "write the user settings to FILE, as the device's plist", exportTo},
        {"import", {"FILE"}, "replace the user settings with FILE; nothing is written unless it is a settings plist",
         importFrom},
    };
    return table;
}

// The row belongs to the static table, so the pointer stays good after the call; null means an
// unknown action.
const ActionRow* findAction(const std::string& name) {
    for (const ActionRow& row : actionTable())
        if (name == row.name) return &row;
    return nullptr;
}

} // namespace

std::string prefsHelp() {
    std::string help;
    for (const ActionRow& row : actionTable()) {
        std::string line = "    " + formOf(row);
        // Pads the form so that the help texts start in column 26, with at least two blanks before
        // them: "    get KEY" has 11 characters and gets 15 blanks.
        line.resize(std::max<size_t>(line.size() + 2, 26), ' ');
        help += line + row.help + "\n";
    }
    return help;
}

// `set` answers 3, so both words after it belong to the action even when one looks like an option.
size_t prefsWordCount(const std::vector<std::string>& words) {
    const ActionRow* row = words.empty() ? nullptr : findAction(words[0]);
    return row ? 1 + row->operands.size() : 1;
}

int runPrefsTool(const std::vector<std::string>& words, const PrefsOptions& options) {
    if (words.empty()) return usage("say what to do");
    const ActionRow* row = findAction(words[0]);
    if (!row) {
        std::vector<std::string> names;
        for (const ActionRow& action : actionTable()) names.emplace_back(action.name);
        // A short name allows one edit: "lst" is one letter from "list" and gets it as the
        // suggestion.
        std::optional<std::string> nearest = nearestName(words[0], names);
        return usage("unknown action \"" + words[0] + "\"" + (nearest ? "; did you mean " + *nearest + "?" : ""));
    }
    bool wordsFit = words.size() == 1 + row->operands.size();
    // Looked into only once something is already wrong, because `set KEY --x` with a root given is
    // a valid way to store "--x".
    if (!wordsFit || options.root.empty())
        if (std::optional<std::string> problem = misplacedOption(*row, words)) return usage(*problem);
    if (!wordsFit) {
        std::string takes;
        for (const char* operand : row->operands) takes += (takes.empty() ? "" : " ") + std::string(operand);
        return usage(words[0] + (takes.empty() ? " takes no words" : " takes " + takes));
    }
    if (options.root.empty()) return usage("give the device root with --root DIR");
    if (options.changedOnly && std::string_view(row->name) != "list") return usage("--changed goes with list");

    // The checks above touch no files, so the usage errors they report leave DIR alone. The value
    // checks of `set` come later, with the root already laid out.
    root::layOutDevice(options.root, root::builtModuleLibrary());
    foundation::setDeviceRoot(options.root);
    // The word count was checked above, which is why the actions index their operands without
    // looking.
    return row->run({std::vector<std::string>(words.begin() + 1, words.end()), options});
}

} // namespace sim
