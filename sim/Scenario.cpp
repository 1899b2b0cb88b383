#include "sim/Scenario.h"

#include "sim/Expect.h"
#include "sim/Session.h"
#include "sim/SettingText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>

namespace sim {

using Action = std::function<void(Session&)>;

std::string plainNameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.find('/') != std::string::npos) return "\"" + name + "\" contains \"/\"; use a plain file name";
    if (name == "." || name == "..") return "\"" + name + "\" is not a file name";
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
    Args(std::string command, std::vector<Word> words, const std::filesystem::path& inputFolder)
        : command_(std::move(command)), words_(std::move(words)), inputFolder_(inputFolder) {}

    bool more() const { return next_ < words_.size(); }
    const Word& peek() const { return words_.at(next_); }

    const Word& word(const char* what) {
        if (!more()) fail(std::string("missing ") + what);
        return words_[next_++];
    }
    std::string text(const char* what) { return word(what).text; }

    double number(const char* what, double min, double max) {
        const std::string& text = word(what).text;
        double value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
            fail(std::string(what) + " must be a number, not \"" + text + "\"");
        if (value < min || value > max) {
            std::ostringstream range;
            range << what << " must be between " << min << " and " << max << ", not " << text;
            fail(range.str());
        }
        return value;
    }

    int integer(const char* what, int min, int max) {
        double value = number(what, min, max);
        if (value != std::floor(value)) fail(std::string(what) + " must be a whole number");
        return static_cast<int>(value);
    }

    std::string choice(const char* what, std::initializer_list<const char*> options) {
        std::string text = word(what).text;
        std::string list;
        for (const char* option : options) {
            if (text == option) return text;
            list += (list.empty() ? "" : "|") + std::string(option);
        }
        fail(std::string(what) + " must be " + list + ", not \"" + text + "\"");
    }

    std::string colour(const char* what) {
        std::string text = word(what).text;
        if (!isColourText(text)) fail(std::string(what) + " must be a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\", not \"" + text + "\"");
        return text;
    }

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
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            fail(std::string(what) + " \"" + name + "\" must end in " + extension);
        return name;
    }

    void end() {
        if (more()) fail("unexpected \"" + words_[next_].text + "\"");
    }

    [[noreturn]] void fail(const std::string& problem) const { throw CommandError(command_ + ": " + problem); }

private:
    std::string command_;
    std::vector<Word> words_;
    size_t next_ = 0;
    const std::filesystem::path& inputFolder_;
};

enum class Phase {
    BeforeLoad,  // boot settings: only before `load`
    Anytime,
    AfterLoad,   // events of the booted device, locked or not
    LockScreen,  // events that reach the lock screen, so it must be shown
    Unlocked,    // `lock`: the device must be booted and unlocked
};

struct CommandSpec {
    Phase phase;
    Action (*compile)(Args&);
};

simhost::BatteryState batteryState(const std::string& name) {
    if (name == "unplugged") return simhost::BatteryState::Unplugged;
    if (name == "charging") return simhost::BatteryState::Charging;
    if (name == "full") return simhost::BatteryState::Full;
    return simhost::BatteryState::Unknown;
}

std::optional<std::filesystem::path> optionalInput(Args& args, const char* what) {
    if (!args.more()) return std::nullopt;
    return args.input(what);
}

Action bootScreen(Args& args) {
    double width = args.number("W", 1, 10000);
    double height = args.number("H", 1, 10000);
    double scale = args.number("SCALE", 1, 4);
    args.end();
    if (auto problem = pictureSizeProblem(width, height, scale); !problem.empty()) args.fail(problem);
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
        int number = -1;
        bool digits = std::all_of(value.begin() + at, value.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
        if (digits) std::from_chars(value.data() + at, value.data() + at + count, number);
        return number;
    };
    bool shaped = value.size() == 19 && value[4] == '-' && value[7] == '-' && value[10] == ' ' && value[13] == ':' &&
                  value[16] == ':';
    int year = shaped ? field(0, 4) : -1, month = shaped ? field(5, 2) : -1, day = shaped ? field(8, 2) : -1,
        hour = shaped ? field(11, 2) : -1, minute = shaped ? field(14, 2) : -1, second = shaped ? field(17, 2) : -1;
    if (std::min({year, month, day, hour, minute, second}) < 0)
        args.fail("write the time as YYYY-MM-DD HH:MM:SS, not \"" + value + "\"");
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        args.fail("\"" + value + "\" is not a valid date and time");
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
            boot.colorFlowLockScreen = entry == "unset" ? std::nullopt : std::optional<bool>(entry == "on");
        };
    }
    bool installed = args.choice("the peer's presence", {"installed", "absent"}) == "installed";
    args.end();
    if (which == "colorflow") return [=](Session& s) { s.host().boot().colorFlowInstalled = installed; };
    return [=](Session& s) { s.host().boot().calendarInstalled = installed; };
}

Action load(Args& args) {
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
        setting = settingValueFromText(value.text, value.quoted);
    } catch (const NumberRangeError& error) {
        args.fail(std::string("VALUE ") + error.what() + "; write it in quotes for the text");
    }
    return [=](Session& s) { s.host().setSetting(key, setting); };
}

Action unset(Args& args) {
    std::string key = args.text("KEY");
    args.end();
    return [=](Session& s) { s.host().unsetSetting(key); };
}

Action settings(Args& args) {
    std::filesystem::path file = args.input("the settings FILE");
    args.end();
    return [=](Session& s) {
        if (!s.host().replaceSettings(file))
            s.warn("settings: " + file.filename().string() +
                          " is not a readable plist dictionary; the host keeps its fallbacks");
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
    if (args.more() && args.peek().text != "from") artwork = args.input("the ARTWORK");
    std::string application = simhost::kDefaultMediaApplication;
    if (args.more()) {
        args.choice("the word before APP", {"from"});
        application = args.text("APP");
    }
    args.end();
    return [=](Session& s) { s.host().play(title, artist, artwork, application); };
}

template <void (simhost::Host::*Event)()>
Action plain(Args& args) {
    args.end();
    return [](Session& s) { (s.host().*Event)(); };
}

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

Action weather(Args& args) {
    if (args.more() && args.peek().text == "clear") {
        args.word("clear");
        args.end();
        return [](Session& s) { s.host().clearWeather(); };
    }
    if (args.more() && args.peek().text == "unset") {
        args.word("unset");
        std::vector<std::string> keys;
        if (!args.more()) args.fail("give at least one KEY to unset");
        while (args.more()) keys.push_back(args.text("KEY"));
        return [=](Session& s) { s.host().removeWeather(keys); };
    }
    std::map<std::string, std::string> values;
    if (!args.more()) args.fail("give at least one KEY=VALUE, or unset KEY..., or clear");
    while (args.more()) {
        std::string pair = args.text("KEY=VALUE");
        size_t equals = pair.find('=');
        if (equals == std::string::npos || equals == 0) args.fail("\"" + pair + "\" is not KEY=VALUE");
        values[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return [=](Session& s) { s.host().deliverWeather(values); };
}

Action digit(Args& args, void (simhost::Host::*event)(int)) {
    int value = args.integer("DIGIT", 0, 9);
    args.end();
    return [=](Session& s) { (s.host().*event)(value); };
}
Action press(Args& args) { return digit(args, &simhost::Host::pressDigit); }
Action release(Args& args) { return digit(args, &simhost::Host::releaseDigit); }

Action widget(Args& args) {
    std::string title = args.text("TITLE");
    args.end();
    return [=](Session& s) { s.host().addWidget(title); };
}

Action longpress(Args& args) {
    args.choice("what to press", {"widget"});
    int index = args.integer("N", 0, 1000000);
    double seconds = args.more() ? args.number("SECONDS", 0, 1e6) : 1.0;
    args.end();
    return [=](Session& s) { s.host().longPressWidget(index, seconds); };
}

Action passcode(Args& args) {
    bool show = !args.more() || args.choice("the keypad", {"on", "off"}) == "on";
    args.end();
    return [=](Session& s) { show ? s.host().showPasscode() : s.host().dismissPasscode(); };
}

Action dump(Args& args) {
    std::string name = args.output("FILE", ".json");
    args.end();
    return [=](Session& s) { s.writeDump(name); };
}

Action snapshot(Args& args) {
    std::string name = args.output("FILE", ".png");
    double at = 0;
    if (args.more()) {
        args.choice("the word before SECONDS", {"at"});
        at = args.number("SECONDS", 0, 1e6);
    }
    args.end();
    return [=](Session& s) { s.snapshot(name, at); };
}

const std::map<std::string, CommandSpec>& commandTable() {
    static const std::map<std::string, CommandSpec> table{
        {"clock", {Phase::BeforeLoad, clock}},
        {"timezone", {Phase::BeforeLoad, timezone}},
        {"locale", {Phase::BeforeLoad, locale}},
        {"peer", {Phase::BeforeLoad, peer}},
        {"load", {Phase::BeforeLoad, load}},
        {"set", {Phase::Anytime, set}},
        {"unset", {Phase::Anytime, unset}},
        {"settings", {Phase::Anytime, settings}},
        {"advance", {Phase::Anytime, advance}},
        {"dump", {Phase::Anytime, dump}},
        {"snapshot", {Phase::Anytime, snapshot}},
        {"battery", {Phase::Anytime, battery}},
        {"lowpower", {Phase::Anytime, lowpower}},
        {"play", {Phase::AfterLoad, play}},
        {"pause", {Phase::AfterLoad, plain<&simhost::Host::pause>}},
        {"resume", {Phase::AfterLoad, plain<&simhost::Host::resume>}},
        {"stop", {Phase::AfterLoad, plain<&simhost::Host::stop>}},
        {"repeat", {Phase::AfterLoad, numbered<&simhost::Host::setRepeatMode, 3>}},
        {"shuffle", {Phase::AfterLoad, numbered<&simhost::Host::setShuffleMode, 1>}},
        {"colorflow", {Phase::AfterLoad, colorflow}},
        {"weather", {Phase::AfterLoad, weather}},
        {"lock", {Phase::Unlocked, plain<&simhost::Host::lock>}},
        {"unlock", {Phase::LockScreen, plain<&simhost::Host::unlock>}},
        {"notify", {Phase::LockScreen, notify}},
        {"clear", {Phase::LockScreen, plain<&simhost::Host::clearNotifications>}},
        {"tap", {Phase::LockScreen, tap}},
        {"page", {Phase::LockScreen, page}},
        {"passcode", {Phase::LockScreen, passcode}},
        {"press", {Phase::LockScreen, press}},
        {"release", {Phase::LockScreen, release}},
        {"widget", {Phase::LockScreen, widget}},
        {"longpress", {Phase::LockScreen, longpress}},
        {"expand", {Phase::LockScreen, numbered<&simhost::Host::expand, 1000000>}},
        {"collapse", {Phase::LockScreen, plain<&simhost::Host::collapse>}},
        {"swipe", {Phase::LockScreen, numbered<&simhost::Host::swipe, 1000000>}},
    };
    return table;
}

Action expect(Args& args) {
    std::string pathText = args.text("PATH");
    std::string opText = args.text("OP");
    const Word& value = args.word("VALUE");
    args.end();
    try {
        Path path = Path::parse(pathText);
        Comparison op = parseComparison(opText);
        Json expected = expectedValue(value.text, value.quoted);
        return [=](Session& s) { s.expect(path, op, expected); };
    } catch (const PathError& error) {
        args.fail(error.what());
    }
}

// `screen` is a boot setting with three numbers and an event with one word.
const CommandSpec& screenSpec(const Args& args) {
    static const CommandSpec boot{Phase::BeforeLoad, bootScreen};
    static const CommandSpec power{Phase::LockScreen, screenPower};
    bool event = args.more() && (args.peek().text == "on" || args.peek().text == "off");
    return event ? power : boot;
}

} // namespace

Scenario compileScenario(std::string_view text, const std::string& name, const std::filesystem::path& inputFolder,
                         ScenarioStart start) {
    Scenario scenario{name, {}};
    bool loaded = start.loaded;
    bool locked = start.loaded && start.lockScreenShown;  // the lock screen is shown
    std::istringstream lines{std::string(text)};
    std::string lineText;
    for (int line = 1; std::getline(lines, lineText); ++line) {
        auto where = [&] { return name + ":" + std::to_string(line) + ": "; };
        try {
            std::vector<Word> words = splitWords(lineText);
            if (words.empty()) continue;
            std::string command = words.front().text;
            words.erase(words.begin());
            Args args(command, std::move(words), inputFolder);

            Action action;
            if (command == "expect") {
                action = expect(args);
            } else {
                const auto& table = commandTable();
                auto found = table.find(command);
                if (command != "screen" && found == table.end())
                    throw CommandError("unknown command \"" + command + "\"");
                const CommandSpec& spec = command == "screen" ? screenSpec(args) : found->second;
                if (spec.phase == Phase::BeforeLoad && loaded)
                    throw CommandError(command + ": a boot setting must come before `load`");
                bool needsBoot = spec.phase == Phase::AfterLoad || spec.phase == Phase::LockScreen ||
                                 spec.phase == Phase::Unlocked;
                if (needsBoot && !loaded)
                    throw CommandError(command + ": needs the lock screen; put `load` or `load host` before it");
                if (spec.phase == Phase::LockScreen && !locked)
                    throw CommandError(command + ": needs the lock screen, which `unlock` took away; put `lock` before it");
                if (spec.phase == Phase::Unlocked && locked)
                    throw CommandError(command + ": the lock screen is already shown; `unlock` first");
                action = spec.compile(args);
                if (command == "load" || command == "lock") loaded = locked = true;
                if (command == "unlock") locked = false;
            }
            scenario.steps.push_back({line, command, std::move(action)});
        } catch (const CommandError& error) {
            throw ScenarioError(where() + error.what());
        } catch (const WordError& error) {
            throw ScenarioError(where() + error.what());
        }
    }
    return scenario;
}

} // namespace sim
