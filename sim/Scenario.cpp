/*
 * Turns the text of a scenario into steps, each a function that acts on a Session later, and
 * answers questions about the commands from the same table. For each line compileScenario splits
 * the words, finds the command's row, checks that the command may stand there and lets the row's
 * function read the words through Args. Mistakes in the words are thus reported with file and line
 * before any step runs, while checks that depend on the device's state sit inside the steps. From
 * line to line it carries just two facts, whether the host is loaded and whether the lock screen
 * is shown, and the table says which commands change them.
 */
#include "sim/Scenario.h"

#include "sim/Expect.h"
#include "sim/HostLookup.h"
#include "sim/NearestName.h"
#include "sim/Session.h"
#include "sim/SettingCheck.h"
#include "sim/SettingText.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/libraries/HVWeatherInformationProvider.h"
#include "foundation/NSDictionary.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>
#include <vector>

namespace sim {

using Action = std::function<void(Session&)>;

// Answers the problem in words, or an empty string for a good name. Refusing "/", "." and ".."
// keeps a name from leading out of the folder it is joined to.
std::string plainNameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.find('/') != std::string::npos) return "\"" + name + "\" contains \"/\"; use a plain file name";
    if (name == "." || name == "..") return "\"" + name + "\" is not a file name";
    // The system ends a path at its first NUL, so the file used would have a shorter name than the
    // one checked here.
    if (name.find('\0') != std::string::npos) return "the name contains a NUL character";
    return {};
}

namespace {

// A problem with one command; the compiler adds file and line.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words after the command name, read one at a time with their form
// checked.
class Args {
public:
    // The line arrives without its command name, which compileScenario has taken off; `command` is
    // kept to start the messages.
    Args(std::string command, Line line, const std::filesystem::path& inputFolder)
        : command_(std::move(command)), words_(std::move(line.words)), comment_(std::move(line.comment)),
          inputFolder_(inputFolder) {}

    bool more() const { return next_ < words_.size(); }
    // Ask more() first: with no word left, at() throws std::out_of_range, which compileScenario
    // does not turn into a message with file and line.
    const Word& peek() const { return words_.at(next_); }

    // Takes the next word and moves on; `what` names it in the message when it is missing. The
    // reference points into this Args, so a step that runs later must hold a copy.
    const Word& word(const char* what) {
        if (!more()) {
            // An unquoted "#FF0000" started a comment, so the colour is no word.
            std::string commented = comment_.substr(0, comment_.find_first_of(" \t"));
            if (isColourText(commented))
                fail(std::string("missing ") + what + ": a colour must be written in quotes, \"" + commented +
                     "\"; unquoted, # starts a comment");
            fail(std::string("missing ") + what);
        }
        return words_[next_++];
    }
    std::string text(const char* what) { return word(what).text; }

    double number(const char* what, double min, double max) {
        const std::string& text = word(what).text;
        double value = 0;
        // from_chars ignores the locale and stops at the first character it cannot use, so the end
        // is compared too: "5px" is refused and not read as 5. It does accept "inf" and "nan",
        // which the isfinite test turns away.
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
            fail(std::string(what) + " must be a number, not \"" + text + "\"");
        // Both bounds are allowed values.
        if (value < min || value > max) {
            std::ostringstream range;
            range << what << " must be between " << min << " and " << max << ", not " << text;
            fail(range.str());
        }
        return value;
    }

    int integer(const char* what, int min, int max) {
        // The range is checked first, so the cast below always fits an int. The value is judged
        // and not its spelling: "2.0" and "2e0" both pass as 2.
        double value = number(what, min, max);
        if (value != std::floor(value)) fail(std::string(what) + " must be a whole number");
        return static_cast<int>(value);
    }

    // Returns one of the options or throws, so a caller with two options needs to compare with
    // just one of them.
    std::string choice(const char* what, std::initializer_list<const char*> options) {
        std::string text = word(what).text;
        std::string list;
        for (const char* option : options) {
            if (text == option) return text;
            list += (list.empty() ? "" : "|") + std::string(option);
        }
        fail(std::string(what) + " must be " + list + ", not \"" + text + "\"");
    }

    // Checks the form but returns the text as written; nothing is converted here.
    std::string colour(const char* what) {
        std::string text = word(what).text;
        if (!isColourText(text)) fail(std::string(what) + " must be a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\", not \"" + text + "\"");
        return text;
    }

    // The file must exist while the scenario is compiled, so a missing one is reported before the
    // first step runs and not halfway through a play.
    std::filesystem::path input(const char* what) {
        std::string name = word(what).text;
        if (auto problem = plainNameProblem(name); !problem.empty()) fail(std::string(what) + ": " + problem);
        std::filesystem::path file = inputFolder_ / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            fail(std::string(what) + " \"" + name + "\" is not in " + inputFolder_.string());
        return file;
    }

    std::string output(const char* what, const char* extension) {
        std::string name = word(what).text;
        if (auto problem = plainNameProblem(name); !problem.empty()) fail(std::string(what) + ": " + problem);
        std::string_view ext(extension);
        // The name must be longer than the extension, so ".png" alone is refused as a name with
        // nothing before its ending.
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            fail(std::string(what) + " \"" + name + "\" must end in " + extension);
        return name;
    }

    // Called once a command has read its last word, so that a surplus word is an error rather than
    // dropped: `pause now` fails with unexpected "now".
    void end() {
        if (more()) fail("unexpected \"" + words_[next_].text + "\"");
    }

    // Marked noreturn because callers rely on it: choice() ends in this call without a return
    // statement, and code after a failed check assumes the check held.
    [[noreturn]] void fail(const std::string& problem) const { throw CommandError(command_ + ": " + problem); }

private:
    std::string command_;
    std::vector<Word> words_;
    std::string comment_;  // what followed an unquoted #, for the message of a missing colour
    // Index of the first unread word; word() is what moves it, so more() and peek() can be asked
    // repeatedly.
    size_t next_ = 0;
    // A reference, so the folder must outlive the Args, which compileScenario builds anew for each
    // line.
    const std::filesystem::path& inputFolder_;
};

simhost::BatteryState batteryState(const std::string& name) {
    if (name == "unplugged") return simhost::BatteryState::Unplugged;
    if (name == "charging") return simhost::BatteryState::Charging;
    if (name == "full") return simhost::BatteryState::Full;
    // The caller gets the name from choice(), so what arrives here is "unknown" and not a
    // misspelling.
    return simhost::BatteryState::Unknown;
}

// A missing word gives nullopt, but a word that is there must name an existing file; a bad name is
// an error and never treated as absent.
std::optional<std::filesystem::path> optionalInput(Args& args, const char* what) {
    if (!args.more()) return std::nullopt;
    return args.input(what);
}

Action bootScreen(Args& args) {
    double width = args.number("W", 1, 10000);
    double height = args.number("H", 1, 10000);
    double scale = args.number("SCALE", 1, 4);
    args.end();
    // Each number can be within its own range while the three together are still refused, so they
    // are checked once more as a whole.
    if (auto problem = pictureSizeProblem(width, height, scale); !problem.empty()) args.fail(problem);
    // Captured by copy, as in the other commands: the Args and its words are gone when the step
    // runs.
    return [=](Session& s) {
        auto& boot = s.host().boot();
        boot.screenWidth = width;
        boot.screenHeight = height;
        boot.screenScale = scale;
    };
}

Action screenPower(Args& args) {
    bool on = args.choice("the screen state", {"on", "off"}) == "on";
    args.end();
    return [=](Session& s) { on ? s.host().screenOn() : s.host().screenOff(); };
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not. `month` must be 1 to 12,
    // since it indexes the table.
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

Action clock(Args& args) {
    std::string date = args.text("YYYY-MM-DD");
    std::string time = args.text("HH:MM:SS");
    args.end();
    std::string value = date + " " + time;
    // "YYYY-MM-DD HH:MM:SS": fixed places, ASCII digits only (from_chars
    // alone would take a sign).
    auto field = [&](size_t at, size_t count) {
        // Stays -1 when a character is not a digit; a real field is never negative, so -1 can
        // serve as the mark of a malformed one.
        int number = -1;
        bool digits = std::all_of(value.begin() + at, value.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
        if (digits) std::from_chars(value.data() + at, value.data() + at + count, number);
        return number;
    };
    // Checked before any field is read, because field() uses fixed offsets up to the 19th
    // character and does not test the length itself.
    bool shaped = value.size() == 19 && value[4] == '-' && value[7] == '-' && value[10] == ' ' && value[13] == ':' &&
                  value[16] == ':';
    int year = shaped ? field(0, 4) : -1, month = shaped ? field(5, 2) : -1, day = shaped ? field(8, 2) : -1,
        hour = shaped ? field(11, 2) : -1, minute = shaped ? field(14, 2) : -1, second = shaped ? field(17, 2) : -1;
    // One malformed field is enough to make the smallest value negative.
    if (std::min({year, month, day, hour, minute, second}) < 0)
        args.fail("write the time as YYYY-MM-DD HH:MM:SS, not \"" + value + "\"");
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        args.fail("\"" + value + "\" is not a valid date and time");
    // Comes after the check of the month, which daysInMonth needs. 2023-02-29 passes the limit of
    // 31 above and is refused here, with "2023-02 has 28 days".
    if (int days = daysInMonth(year, month); day > days)
        args.fail("\"" + value + "\" is not a valid date: " + value.substr(0, 7) + " has " + std::to_string(days) + " days");
    return [=](Session& s) { s.host().boot().clock = value; };
}

Action timezone(Args& args) {
    std::string name = args.text("NAME");
    args.end();
    return [=](Session& s) { s.host().boot().timeZone = name; };
}

Action locale(Args& args) {
    std::string name = args.text("NAME");
    args.end();
    return [=](Session& s) { s.host().boot().locale = name; };
}

Action peer(Args& args) {
    std::string which = args.choice("the peer", {"colorflow", "colorflow-lockscreen", "calendar"});
    if (which == "colorflow-lockscreen") {
        std::string entry = args.choice("the entry", {"on", "off", "unset"});
        args.end();
        return [=](Session& s) {
            auto& boot = s.host().boot();
            // Three states: `on` and `off` store an entry of true or false, while `unset` leaves
            // no entry at all.
            boot.colorFlowLockScreen = entry == "unset" ? std::nullopt : std::optional<bool>(entry == "on");
        };
    }
    bool installed = args.choice("the peer's presence", {"installed", "absent"}) == "installed";
    args.end();
    if (which == "colorflow") return [=](Session& s) { s.host().boot().colorFlowInstalled = installed; };
    return [=](Session& s) { s.host().boot().calendarInstalled = installed; };
}

Action load(Args& args) {
    // The word is optional but can only be "host"; anything else makes choice() fail. `load` alone
    // passes true to Session::load, `load host` passes false.
    bool hostOnly = args.more() && args.choice("what to load", {"host"}) == "host";
    args.end();
    return [=](Session& s) { s.load(!hostOnly); };
}

Action set(Args& args) {
    std::string key = args.text("KEY");
    const Word& value = args.word("VALUE");
    args.end();
    simhost::SettingValue setting;
    try {
        // Quotes decide how the text is read, so they are passed along: a number out of range is
        // an error unquoted, and the message below suggests quotes to store it as text.
        setting = settingValueFromText(value.text, value.quoted);
    } catch (const NumberRangeError& error) {
        args.fail(std::string("VALUE ") + error.what() + "; write it in quotes for the text");
    }
    if (auto problem = unstorableSettingProblem(key, value.text)) args.fail(*problem);
    return [=](Session& s) {
        // The warnings wait for the step because they are given through the Session; the setting
        // is written regardless.
        for (const std::string& warning : settingWarnings(key, &setting)) s.warn("set: " + warning);
        s.host().setSetting(key, setting);
    };
}

Action unset(Args& args) {
    std::string key = args.text("KEY");
    args.end();
    return [=](Session& s) {
        for (const std::string& warning : settingWarnings(key, nullptr)) s.warn("unset: " + warning);
        s.host().unsetSetting(key);
    };
}

// The keys and values the file gave the user settings get the warnings
// `set` gives, and a value no setting can hold (an array, a dictionary)
// one of its own.
void warnAboutSettingsFile(Session& s, const std::filesystem::path& file) {
    // Reads the file now in place on the device, so this must be called after replaceSettings has
    // succeeded.
    auto settings = foundation::readPropertyListFile<NSDictionary>(root::kUserSettingsPath);
    if (!settings) return;
    for (const auto& [key, value] : settings->entries()) {
        std::optional<simhost::SettingValue> setting = settingValueOf(value.get());
        // A value of a kind no setting takes is passed as null, so the key still gets the warnings
        // that do not depend on a value.
        std::vector<std::string> warnings = settingWarnings(key, setting ? &*setting : nullptr);
        if (!setting) warnings.push_back(key + " holds " + value->isa()->name() + ", a kind no setting takes");
        for (const std::string& warning : warnings) s.warn("settings: " + file.filename().string() + ": " + warning);
    }
}

Action settings(Args& args) {
    std::filesystem::path file = args.input("the settings FILE");
    args.end();
    return [=](Session& s) {
        // That the file exists was checked while compiling; its content is first read here, and an
        // unreadable one gives a warning and lets the play go on.
        if (!s.host().replaceSettings(file)) {
            s.warn("settings: " + file.filename().string() +
                   " is not a readable plist dictionary; the host keeps its fallbacks");
            return;
        }
        warnAboutSettingsFile(s, file);
    };
}

Action advance(Args& args) {
    double seconds = args.number("SECONDS", 0, 1e7);
    args.end();
    return [=](Session& s) { s.advance(seconds); };
}

Action notify(Args& args) {
    std::string app = args.text("APP");
    std::string title = args.text("TITLE");
    std::string message = args.text("MESSAGE");
    auto icon = optionalInput(args, "the ICON");
    args.end();
    return [=](Session& s) { s.host().notify(app, title, message, icon); };
}

Action play(Args& args) {
    std::string title = args.text("TITLE");
    std::string artist = args.text("ARTIST");
    std::optional<std::filesystem::path> artwork;
    // "from" in this place begins the `from APP` part, so `play T A from X` has no artwork and X
    // as its application. An artwork file named "from" therefore cannot be given.
    if (args.more() && args.peek().text != "from") artwork = args.input("the ARTWORK");
    std::string application = simhost::kDefaultMediaApplication;
    if (args.more()) {
        args.choice("the word before APP", {"from"});
        application = args.text("APP");
    }
    args.end();
    return [=](Session& s) { s.host().play(title, artist, artwork, application); };
}

// The event is a template argument, so each use in the table is an ordinary function of the type
// CommandRow::compile wants, and the step has nothing to capture.
template <void (simhost::Host::*Event)()>
Action plain(Args& args) {
    args.end();
    return [](Session& s) { (s.host().*Event)(); };
}

// Max is the highest number allowed, with 0 the lowest: `repeat` uses 3 and `shuffle` 1. Being a
// template argument, it leaves the signature the same as that of the other commands.
template <void (simhost::Host::*Event)(int), int Max>
Action numbered(Args& args) {
    int value = args.integer("the number", 0, Max);
    args.end();
    return [=](Session& s) { (s.host().*Event)(value); };
}

Action tap(Args& args) {
    bool shuffle = args.choice("the button", {"shuffle", "repeat"}) == "shuffle";
    args.end();
    return [=](Session& s) { s.host().tap(shuffle ? simhost::TransportButton::Shuffle : simhost::TransportButton::Repeat); };
}

Action page(Args& args) {
    bool today = args.choice("the page", {"today", "main"}) == "today";
    args.end();
    return [=](Session& s) { s.host().settlePage(today ? simhost::Page::Today : simhost::Page::Main); };
}

Action battery(Args& args) {
    double level = args.number("LEVEL", 0, 1);
    auto state = batteryState(args.choice("the battery state", {"unplugged", "charging", "full", "unknown"}));
    args.end();
    return [=](Session& s) { s.host().setBattery(level, state); };
}

Action lowpower(Args& args) {
    bool on = args.choice("the mode", {"on", "off"}) == "on";
    args.end();
    return [=](Session& s) { s.host().setLowPowerMode(on); };
}

Action colorflow(Args& args) {
    // `revert` takes no colours, so it must be settled before they are read.
    if (args.choice("the announcement", {"colorize", "revert"}) == "revert") {
        args.end();
        return [](Session& s) { s.host().colorFlowRevert(); };
    }
    std::string background = args.colour("BG");
    std::string primary = args.colour("PRIMARY");
    std::string secondary = args.colour("SECONDARY");
    bool dark = args.choice("the background kind", {"dark", "light"}) == "dark";
    args.end();
    return [=](Session& s) { s.host().colorFlowColorize(background, primary, secondary, dark); };
}

// The keys of the weather library's data. The library may grow keys, so
// another key is delivered all the same, with a warning.
const std::vector<std::string>& weatherKeys() {
    // Copied once into strings, since nearestName takes a vector of them.
    static const std::vector<std::string> keys(simhost::libraries::kWeatherKeys.begin(), simhost::libraries::kWeatherKeys.end());
    return keys;
}

void warnAboutWeatherKey(Session& s, const std::string& key) {
    // The comparison minds case while nearestName does not, so a key wrong only in its capitals is
    // warned about and gets the right spelling as the suggestion.
    if (std::find(weatherKeys().begin(), weatherKeys().end(), key) != weatherKeys().end()) return;
    std::string warning = "weather: the weather library does not know " + key;
    if (std::optional<std::string> nearest = nearestName(key, weatherKeys())) warning += "; did you mean " + *nearest + "?";
    s.warn(warning);
}

Action weather(Args& args) {
    // A pair must contain "=", so neither "clear" nor "unset" can be mistaken for one.
    if (args.more() && args.peek().text == "clear") {
        // peek() left the word in place; it is taken here so that end() does not report it as a
        // surplus word.
        args.word("clear");
        args.end();
        return [](Session& s) { s.host().clearWeather(); };
    }
    if (args.more() && args.peek().text == "unset") {
        args.word("unset");
        std::vector<std::string> keys;
        if (!args.more()) args.fail("give at least one KEY to unset");
        while (args.more()) keys.push_back(args.text("KEY"));
        return [=](Session& s) {
            for (const std::string& key : keys) warnAboutWeatherKey(s, key);
            s.host().removeWeather(keys);
        };
    }
    std::map<std::string, std::string> values;
    if (!args.more()) args.fail("give at least one KEY=VALUE, or unset KEY..., or clear");
    while (args.more()) {
        std::string pair = args.text("KEY=VALUE");
        size_t equals = pair.find('=');
        // The first "=" divides the pair: "a=b=c" has the key "a" and the value "b=c". "KEY=" is
        // allowed and gives an empty value, but "=x" has no key and is refused.
        if (equals == std::string::npos || equals == 0) args.fail("\"" + pair + "\" is not KEY=VALUE");
        // The weather data is an XML file too.
        if (auto problem = unstorableSettingProblem(pair.substr(0, equals), pair.substr(equals + 1))) args.fail(*problem);
        // A key given twice in one line keeps its last value.
        values[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return [=](Session& s) {
        for (const auto& entry : values) warnAboutWeatherKey(s, entry.first);
        s.host().deliverWeather(values);
    };
}

// An event that acts on one thing of the lock screen stops the play when
// that thing is not there, rather than passing as if it had acted.
void needKeypad(Session& s, const char* command) {
    // Looked up when the step runs, since an earlier step decides whether the keypad is there.
    if (!passcodeKeypadShown(s.host())) s.fail(command, "the passcode keypad is not shown; `passcode` shows it");
}

void needNotification(Session& s, const char* command, int index) {
    int listed = listedNotificationCount(s.host());
    // Indices start at 0, so with 2 listed the valid ones are 0 and 1; asking for 2 gives "there
    // is no notification 2; 2 are listed, counted from 0".
    if (index < listed) return;
    s.fail(command, listed == 0 ? "no notification is listed"
                                : "there is no notification " + std::to_string(index) + "; " + std::to_string(listed) +
                                      (listed == 1 ? " is" : " are") + " listed, counted from 0");
}

Action press(Args& args) {
    int digit = args.integer("DIGIT", 0, 9);
    args.end();
    return [=](Session& s) {
        // Comes before the event, as in the other steps that act on one thing, so that a failed
        // check leaves the host untouched.
        needKeypad(s, "press");
        s.host().pressDigit(digit);
    };
}

Action release(Args& args) {
    int digit = args.integer("DIGIT", 0, 9);
    args.end();
    return [=](Session& s) {
        needKeypad(s, "release");
        // Asked after the keypad, so the message names the first thing missing: without a keypad,
        // advice to press the digit would not help.
        if (!digitHeld(s.host(), digit))
            s.fail("release", "the digit " + std::to_string(digit) + " is not pressed; `press " + std::to_string(digit) +
                                  "` first");
        s.host().releaseDigit(digit);
    };
}

Action expand(Args& args) {
    // The bound here just keeps the number sensible; whether there is such a notification is known
    // only when the step runs.
    int index = args.integer("N", 0, 1000000);
    args.end();
    return [=](Session& s) {
        needNotification(s, "expand", index);
        s.host().expand(index);
    };
}

Action swipe(Args& args) {
    int index = args.integer("N", 0, 1000000);
    args.end();
    return [=](Session& s) {
        needNotification(s, "swipe", index);
        s.host().swipe(index);
    };
}

Action widget(Args& args) {
    std::string title = args.text("TITLE");
    args.end();
    return [=](Session& s) { s.host().addWidget(title); };
}

Action longpress(Args& args) {
    // The answer is not needed: "widget" is the one word allowed, and reading it refuses any
    // other.
    args.choice("what to press", {"widget"});
    int index = args.integer("N", 0, 1000000);
    // Without SECONDS the press lasts one second.
    double seconds = args.more() ? args.number("SECONDS", 0, 1e6) : 1.0;
    args.end();
    return [=](Session& s) {
        int cards = widgetCardCount(s.host());
        if (index >= cards)
            s.fail("longpress", cards == 0 ? "there is no widget card; `widget TITLE` adds one"
                                           : "there is no widget card " + std::to_string(index) + "; " +
                                                 std::to_string(cards) + (cards == 1 ? " was" : " were") +
                                                 " added, counted from 0");
        s.host().longPressWidget(index, seconds);
    };
}

Action passcode(Args& args) {
    // `passcode` without a word shows the keypad, the same as `passcode on`.
    bool show = !args.more() || args.choice("the keypad", {"on", "off"}) == "on";
    args.end();
    return [=](Session& s) { show ? s.host().showPasscode() : s.host().dismissPasscode(); };
}

Action dump(Args& args) {
    std::string name = args.output("FILE", ".json");
    args.end();
    return [=](Session& s) { s.writeDump(name); };
}

bool endsWith(const std::string& text, std::string_view ending) {
    // Strictly longer, the same rule as in Args::output, so ".webp" alone does not count as a name
    // with that ending.
    return text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A still (`.png`, of the model or at one moment) or an animated picture
// (`.webp`, over a stretch of the animations at the frame rate, or every
// SECONDS).
Action snapshot(Args& args) {
    if (args.more()) {
        const std::string& name = args.peek().text;
        // The name and ending are judged before choosing a form, so that a wrong ending gets a
        // message naming both. After this, a name that is not a .png is a .webp.
        if (auto problem = plainNameProblem(name); !problem.empty()) args.fail("FILE: " + problem);
        if (!endsWith(name, ".png") && !endsWith(name, ".webp"))
            args.fail("FILE \"" + name + "\" must end in .png (a still) or .webp (an animation)");
    }
    // With no word at all the still form is chosen, whose output() then reports the missing FILE.
    if (!args.more() || endsWith(args.peek().text, ".png")) {
        std::string name = args.output("FILE", ".png");
        double at = 0;
        if (args.more()) {
            args.choice("the word before SECONDS", {"at"});
            at = args.number("SECONDS", 0, 1e6);
        }
        args.end();
        return [=](Session& s) { s.snapshot(name, at); };
    }
    std::string name = args.output("FILE", ".webp");
    args.choice("the word before T1", {"at"});
    double from = args.number("T1", 0, 1e6);
    args.choice("the word before T2", {"to"});
    double to = args.number("T2", 0, 1e6);
    // Equal times are refused too, as they leave no stretch to animate.
    if (to <= from) args.fail("T2 must come after T1");
    double every = 1 / kFramesPerSecond;
    if (args.more()) {
        args.choice("the word before SECONDS", {"every"});
        // The lower bound keeps the step away from zero, which would never get from T1 to T2.
        every = args.number("SECONDS", 0.001, 1e6);
    }
    args.end();
    // Each number can be in range while the three together ask too much: 0 to 1000000 every 0.001
    // would be about a thousand million frames.
    if (auto problem = animationFramesProblem(from, to, every); !problem.empty()) args.fail(problem);
    return [=](Session& s) { s.animation(name, from, to, every); };
}

Action expect(Args& args) {
    std::string pathText = args.text("PATH");
    std::string opText = args.text("OP");
    const Word& value = args.word("VALUE");
    args.end();
    try {
        // The path, operator and value are parsed while compiling, so the step only compares and a
        // mistake in them is reported before the play starts.
        Path path = Path::parse(pathText);
        Comparison op = parseComparison(opText);
        Json expected = expectedValue(value.text, value.quoted);
        return [=](Session& s) { s.expect(path, op, expected); };
    } catch (const PathError& error) {
        // compileScenario has no catch for PathError; passing the message to fail() gives it the
        // command's name here and the file and line there.
        args.fail(error.what());
    }
}

// When a command may stand: the first three need no lock screen, the
// others a booted host.
enum class Phase {
    BeforeLoad,   // boot settings
    Anytime,      // settings, time, outputs and checks
    DeviceState,  // events of the device that may also set the state the boot starts in
    AfterLoad,    // events of the booted device, locked or not
    Unlocked,     // `lock`: the device must be booted and unlocked
    LockScreen,   // events that reach the lock screen, so it must be shown
};

// What a command does to the lock screen, which the commands after it
// need shown or not.
enum class Effect { None, ShowsLockScreen, HidesLockScreen };

// Where an event's outcome is kept: by the process (the media host, the
// device's power, the libraries), which outlives a lock screen, or by the
// lock screen shown, which the next lock builds anew without it.
enum class Kept { ByProcess, ByLockScreen };

// One form of a command. compileScenario checks `phase` before it calls `compile`, and applies
// `effect` to what it knows of the lock screen afterwards, so the lines that follow are judged by
// it.
struct CommandRow {
    const char* name;
    Phase phase;
    // The command as --help shows it; " | " separates its forms.
    const char* form;
    Action (*compile)(Args&);
    Effect effect = Effect::None;
    // Independent of the phase: `tap` needs the lock screen shown, yet what it changes is kept by
    // the process.
    Kept kept = Kept::ByProcess;
};

// Every scenario command, in the order docs/SIMULATOR.md describes them;
// --help lists them from here. `screen` has two rows: a boot setting with
// three numbers and an event with one word.
const std::vector<CommandRow>& commandTable() {
    using simhost::Host;
    // `load` stands under BeforeLoad itself, so a second one is refused by the same rule as a late
    // boot setting. The order here is also the order of the names and, within a phase, of the
    // help.
    static const std::vector<CommandRow> table{
        {"screen", Phase::BeforeLoad, "screen W H SCALE", bootScreen},
        {"clock", Phase::BeforeLoad, "clock YYYY-MM-DD HH:MM:SS", clock},
        {"timezone", Phase::BeforeLoad, "timezone NAME", timezone},
        {"locale", Phase::BeforeLoad, "locale NAME", locale},
        {"peer", Phase::BeforeLoad,
         "peer colorflow installed|absent | peer colorflow-lockscreen on|off|unset | peer calendar installed|absent", peer},
        {"load", Phase::BeforeLoad, "load [host]", load, Effect::ShowsLockScreen},
        {"set", Phase::Anytime, "set KEY VALUE", set},
        {"unset", Phase::Anytime, "unset KEY", unset},
        {"settings", Phase::Anytime, "settings FILE", settings},
        {"advance", Phase::Anytime, "advance SECONDS", advance},
        {"dump", Phase::Anytime, "dump FILE.json", dump},
        {"snapshot", Phase::Anytime, "snapshot FILE.png [at SECONDS] | snapshot FILE.webp at T1 to T2 [every SECONDS]", snapshot},
        {"expect", Phase::Anytime, "expect PATH ==|!=|<|>|~= VALUE", expect},
        {"battery", Phase::DeviceState, "battery LEVEL unplugged|charging|full|unknown", battery},
        {"lowpower", Phase::DeviceState, "lowpower on|off", lowpower},
        {"play", Phase::AfterLoad, "play TITLE ARTIST [ARTWORK] [from APP]", play},
        {"pause", Phase::AfterLoad, "pause", plain<&Host::pause>},
        {"resume", Phase::AfterLoad, "resume", plain<&Host::resume>},
        {"stop", Phase::AfterLoad, "stop", plain<&Host::stop>},
        {"repeat", Phase::AfterLoad, "repeat 0..3", numbered<&Host::setRepeatMode, 3>},
        {"shuffle", Phase::AfterLoad, "shuffle 0..1", numbered<&Host::setShuffleMode, 1>},
        {"colorflow", Phase::AfterLoad, "colorflow colorize BG PRIMARY SECONDARY dark|light | colorflow revert", colorflow},
        {"weather", Phase::AfterLoad, "weather KEY=VALUE... | weather unset KEY... | weather clear", weather},
        {"lock", Phase::Unlocked, "lock", plain<&Host::lock>, Effect::ShowsLockScreen},
        {"unlock", Phase::LockScreen, "unlock", plain<&Host::unlock>, Effect::HidesLockScreen},
        {"screen", Phase::LockScreen, "screen off|on", screenPower},
        {"notify", Phase::LockScreen, "notify APP TITLE MESSAGE [ICON]", notify, Effect::None, Kept::ByLockScreen},
        {"clear", Phase::LockScreen, "clear", plain<&Host::clearNotifications>, Effect::None, Kept::ByLockScreen},
        {"expand", Phase::LockScreen, "expand N", expand, Effect::None, Kept::ByLockScreen},
        {"collapse", Phase::LockScreen, "collapse", plain<&Host::collapse>, Effect::None, Kept::ByLockScreen},
        {"swipe", Phase::LockScreen, "swipe N", swipe, Effect::None, Kept::ByLockScreen},
        {"tap", Phase::LockScreen, "tap shuffle|repeat", tap},
        {"page", Phase::LockScreen, "page today|main", page, Effect::None, Kept::ByLockScreen},
        {"passcode", Phase::LockScreen, "passcode [on|off]", passcode, Effect::None, Kept::ByLockScreen},
        {"press", Phase::LockScreen, "press DIGIT", press, Effect::None, Kept::ByLockScreen},
        {"release", Phase::LockScreen, "release DIGIT", release, Effect::None, Kept::ByLockScreen},
        {"widget", Phase::LockScreen, "widget TITLE", widget, Effect::None, Kept::ByLockScreen},
        {"longpress", Phase::LockScreen, "longpress widget N [SECONDS]", longpress, Effect::None, Kept::ByLockScreen},
    };
    return table;
}

// The switch has no default, so a compiler that checks enum switches can point out a new Phase
// here. A new one must also join the list in scenarioCommandHelp, or its commands will be absent
// from the help.
const char* phaseHeading(Phase phase) {
    switch (phase) {
    case Phase::BeforeLoad: return "before load:";
    case Phase::Anytime: return "any time:";
    case Phase::DeviceState: return "device, any time:";
    case Phase::AfterLoad: return "after load:";
    case Phase::Unlocked: return "after unlock:";
    case Phase::LockScreen: return "lock screen:";
    }
    return "";
}

// Looks at the next word without taking it, as startsWithNumber does, so the row's function still
// reads the line from its first word.
bool isWord(const Args& args, std::initializer_list<const char*> words) {
    if (!args.more()) return false;
    for (const char* word : words)
        if (args.peek().text == word) return true;
    return false;
}

bool startsWithNumber(const Args& args) {
    if (!args.more()) return false;
    const std::string& text = args.peek().text;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be a number: "390" is one, "390px" is not.
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The row a line means. A command with two rows (`screen`) is told by its
// first word: on or off is the event, a number the boot setting, and
// anything else is read as the form the current phase takes, so that its
// message says what that form wants.
const CommandRow* findRow(const std::string& command, const Args& args, bool loaded) {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& row : commandTable())
        if (command == row.name) rows.push_back(&row);
    if (rows.size() <= 1) return rows.empty() ? nullptr : rows.front();
    // Told apart by phase, so their order in the table does not matter. This relies on a name
    // having at most two rows, one of them a boot setting.
    const CommandRow* boot = rows[0]->phase == Phase::BeforeLoad ? rows[0] : rows[1];
    const CommandRow* event = boot == rows[0] ? rows[1] : rows[0];
    // Chosen whatever the phase, so that `screen on` before `load` is refused for its place and
    // not because "on" is no width.
    if (isWord(args, {"on", "off"})) return event;
    // Likewise `screen 390 844 3` after `load` is told that a boot setting must come before it.
    if (startsWithNumber(args)) return boot;
    return loaded ? event : boot;
}

std::string unknownCommand(const std::string& command) {
    std::string problem = "unknown command \"" + command + "\"";
    // "notfy" has five letters, which allows one edit, and so finds "notify".
    if (std::optional<std::string> nearest = nearestName(command, scenarioCommandNames()))
        problem += "; did you mean " + *nearest + "?";
    return problem;
}

// The phase's rule for a line at this point of the scenario, as the
// problem to report, or empty when the line may stand here.
std::string phaseProblem(const CommandRow& row, bool loaded, bool locked) {
    std::string name = row.name;
    switch (row.phase) {
    case Phase::BeforeLoad:
        // The host is started with these settings, so they would come too late once it is loaded.
        return loaded ? name + ": a boot setting must come before `load`" : "";
    case Phase::Anytime:
    case Phase::DeviceState:
        return "";
    case Phase::AfterLoad:
    case Phase::Unlocked:
    case Phase::LockScreen:
        // Must be asked first: before `load` the lock screen is not shown either, and the message
        // about `unlock` below would then be wrong.
        if (!loaded) return name + ": needs the lock screen; put `load` or `load host` before it";
        if (row.phase == Phase::LockScreen && !locked)
            return name + ": needs the lock screen, which `unlock` took away; put `lock` before it";
        if (row.phase == Phase::Unlocked && locked) return name + ": the lock screen is already shown; `unlock` first";
        return "";
    }
    return "";
}

} // namespace

// A name with two rows, such as `screen`, is listed once, at its first place in the table.
std::vector<std::string> scenarioCommandNames() {
    std::vector<std::string> names;
    for (const CommandRow& row : commandTable())
        if (std::find(names.begin(), names.end(), row.name) == names.end()) names.push_back(row.name);
    return names;
}

std::string scenarioCommandHelp() {
    constexpr size_t kIndent = 20, kWidth = 80;
    std::string help;
    for (Phase phase : {Phase::BeforeLoad, Phase::Anytime, Phase::DeviceState, Phase::AfterLoad, Phase::Unlocked,
                        Phase::LockScreen}) {
        // The phase's forms, each kept whole, joined by " | " and wrapped.
        std::vector<std::string> forms;
        for (const CommandRow& row : commandTable()) {
            if (row.phase != phase) continue;
            std::string_view form = row.form;
            // The blanks around the bar matter: "peer colorflow installed|absent | peer calendar
            // installed|absent" is cut in two, while "installed|absent" stays whole. The loop
            // leaves the last form, or the only one, to be added after it.
            for (size_t at; (at = form.find(" | ")) != std::string_view::npos; form.remove_prefix(at + 3))
                forms.emplace_back(form.substr(0, at));
            forms.emplace_back(form);
        }
        std::string line = "  " + std::string(phaseHeading(phase));
        // Pads the heading to the column where the forms begin. resize would also cut a heading of
        // more than 18 characters; the longest, "device, any time:", has 17.
        line.resize(kIndent, ' ');
        bool first = true;
        for (const std::string& form : forms) {
            // The 3 is the width of " | ". The first form on a line is placed without this test,
            // so a form wider than the space would run past the edge rather than loop or be split.
            if (!first && line.size() + 3 + form.size() > kWidth) {
                help += line + "\n";
                line = std::string(kIndent, ' ');
                first = true;
            }
            line += (first ? "" : " | ") + form;
            first = false;
        }
        help += line + "\n";
    }
    return help;
}

// Judged by name alone, so `screen` counts as a device event because one of its two rows is one,
// even though the other is a boot setting.
bool isDeviceEvent(const std::string& command) {
    for (const CommandRow& row : commandTable())
        if (command == row.name && row.phase != Phase::BeforeLoad && row.phase != Phase::Anytime) return true;
    return false;
}

// False also for a name that is not in the table.
bool keptByLockScreen(const std::string& command) {
    for (const CommandRow& row : commandTable())
        if (command == row.name && row.kept == Kept::ByLockScreen) return true;
    return false;
}

// Stops at the first bad line with a ScenarioError, so a caller gets either the complete scenario
// or none. `start` says what state the steps will meet, for a scenario that continues on a host
// already running.
Scenario compileScenario(std::string_view text, const std::string& name, const std::filesystem::path& inputFolder,
                         ScenarioStart start) {
    Scenario scenario{name, {}};
    bool loaded = start.loaded;
    // A lock screen cannot be shown without a loaded host, so lockScreenShown counts only together
    // with `loaded`.
    bool locked = start.loaded && start.lockScreenShown;  // the lock screen is shown
    std::istringstream lines{std::string(text)};
    std::string lineText;
    for (int line = 1; std::getline(lines, lineText); ++line) {
        // Builds the start of a message, such as "name:12: ", from the line number at the time of
        // the call.
        auto where = [&] { return name + ":" + std::to_string(line) + ": "; };
        try {
            Line split = splitLine(lineText);
            // A line with no words is skipped but still counted, so the numbers in messages match
            // the text.
            if (split.words.empty()) continue;
            std::string command = split.words.front().text;
            // Taken off so that the Args begins at the first word after the command.
            split.words.erase(split.words.begin());
            Args args(command, std::move(split), inputFolder);

            const CommandRow* row = findRow(command, args, loaded);
            if (!row) throw CommandError(unknownCommand(command));
            // Checked before the words are read, so a command in the wrong place is told so even
            // when its words are wrong as well.
            if (std::string problem = phaseProblem(*row, loaded, locked); !problem.empty()) throw CommandError(problem);
            Action action = row->compile(args);
            // Follows the text and not a running host: no step has run yet. `lock` sets `loaded`
            // too, which changes nothing, since its phase already requires it.
            if (row->effect == Effect::ShowsLockScreen) loaded = locked = true;
            if (row->effect == Effect::HidesLockScreen) locked = false;
            // The step keeps its line and command name along with the action, so that whoever runs
            // it can tell where it came from.
            scenario.steps.push_back({line, command, std::move(action)});
        } catch (const CommandError& error) {
            throw ScenarioError(where() + error.what());
        } catch (const WordError& error) {
            // Comes from splitting the line, before the command is known, so its message carries
            // just the file and line.
            throw ScenarioError(where() + error.what());
        }
    }
    return scenario;
}

} // namespace sim
