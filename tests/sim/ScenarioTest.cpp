/*
 * Feeds short scripts to the scenario compiler and checks the steps or the error message that come
 * back; no script is played here. The fixture gives each test a folder of its own holding one
 * input file, and its helpers turn a compile into either a Scenario or a plain message, so tables
 * of text and expected message can be walked in a loop. Compiling follows the state a script would
 * have reached at each line (before `load`, lock screen shown, unlocked), so the order of lines
 * within a script matters as much as their wording. The last tests compare the command table with
 * the documentation, the help text and the set of device events.
 */
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sim {
namespace {

// The folder stands in for the one a scenario file would lie in. The compiler looks up input files
// there, so a line naming art.png compiles only while SetUp's file exists.
class ScenarioTest : public ::testing::Test {
protected:
    // The folder name includes the running test's name, so tests of this fixture that run side by
    // side do not delete each other's files. current_test_info() is null outside a test, which is
    // why the name is built here and not in a static.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvel-scenario-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a script refers to it. The content is no PNG: compiling has to find the file, not
        // decode it.
        std::ofstream(folder_ / "art.png") << "not really a picture";
    }
    // remove_all takes whatever is left, so a test may delete art.png itself beforehand.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // "t.scn" is only the name that messages begin with; the text comes from the argument and no
    // such file is written.
    Scenario compile(const std::string& text) { return compileScenario(text, "t.scn", folder_); }
    // Turns the outcome into a string for table tests. Only ScenarioError is caught; an exception
    // of another type leaves the helper and fails the test.
    std::string errorOf(const std::string& text) {
        try {
            compile(text);
        } catch (const ScenarioError& error) {
            return error.what();
        }
        // No expected message begins like this, so a script that compiles by mistake fails its
        // comparison and shows why.
        return "(compiled)";
    }

    std::filesystem::path folder_;
};

// The order of the script is part of the test: boot settings stand before `load`, events after it.
// `screen` appears on both sides, first with its size and scale, later as off and on.
TEST_F(ScenarioTest, EveryContractCommandCompiles) {
    Scenario s = compile(R"(# boot settings first
screen 414 736 3
clock 2026-12-18 23:59:30
timezone Europe/Paris
locale fr_FR
peer colorflow installed
peer colorflow-lockscreen unset
peer calendar absent
set kQVLEnabled true
load

set kQVLTimeTextColor "#FF0000:0.5"
unset kQVLTimeTextColor
advance 0.25
screen off
screen on
notify Messages "Ada" "Lunch?" art.png
notify Mail "Bob" "Report"
clear
play "Song" "Artist" art.png
play "Song" "Artist"
pause
resume
stop
repeat 3
shuffle 1
tap shuffle
tap repeat
page today
page main
battery 0.35 charging
battery 1 full
lowpower on
colorflow colorize "#112233" "#FFFFFF:1" "#AABBCC:0.5" dark
colorflow revert
weather kCurrentTemperatureForLocale=21° "kCurrentConditionString=Partly Cloudy"
passcode
press 1
release 1
widget "Up Next"
longpress widget 0
expand 0
collapse
swipe 0
dump state.json
snapshot state.png
snapshot later.png at 0.3
expect views//HVFormatLabel[0].frame ~= [0,0,100,40]
)");
    ASSERT_EQ(s.steps.size(), 46u);
    EXPECT_EQ(s.steps.front().line, 2);  // comments and blank lines are skipped, lines still count
    EXPECT_EQ(s.steps.front().command, "screen");
    // 46 steps plus the opening comment and the blank line after the boot settings make 48. A
    // command added to the script moves this number and the step count together.
    EXPECT_EQ(s.steps.back().line, 48);
}

// A script of two lines starts with `load` where the fault lies in an event, so that the missing
// lock screen is not what gets reported; the expected line number is then 2.
TEST_F(ScenarioTest, ProblemsNameFileLineAndWhat) {
    struct Case {
        const char* text;
        // The beginning of the message, not necessarily all of it. The row for missing.plist stops
        // before the folder, whose path differs between tests.
        const char* message;
    };
    // Several rows carry a worked number. From 0 to 100 seconds at the default 30 frames a second
    // is 3000 steps and 3001 frames, since both ends count. 8000 points at scale 4 are 32000
    // pixels a side, 1024000000 in all; 2000 x 4000.5 at scale 2 is 4000 x 8001, just over the
    // limit. 1900 has no 29 February because a century year is a leap year only when 400 divides
    // it.
    const Case cases[] = {
        {"load\nload", "t.scn:2: load: a boot setting must come before `load`"},
        {"load host extra", "t.scn:1: load: unexpected \"extra\""},
        {"load everything", "t.scn:1: load: what to load must be host, not \"everything\""},
        {"screen 375 667", "t.scn:1: screen: missing SCALE"},
        // `screen` is told by its first word: a number is the boot setting,
        // any other word the event's on|off, or the form of the phase.
        {"load\nscreen sideways", "t.scn:2: screen: the screen state must be on|off, not \"sideways\""},
        {"load\nscreen 320 480 2", "t.scn:2: screen: a boot setting must come before `load`"},
        {"screen sideways", "t.scn:1: screen: W must be a number, not \"sideways\""},
        {"screen off", "t.scn:1: screen: needs the lock screen; put `load` or `load host` before it"},
        {"load\nset kQVLTimeTextColor0 #FF0000 # red",
         "t.scn:2: set: missing VALUE: a colour must be written in quotes, \"#FF0000\"; unquoted, # starts a comment"},
        {"load\ncolorflow colorize #112233 \"#FFFFFF\" \"#000000\" dark",
         "t.scn:2: colorflow: missing BG: a colour must be written in quotes, \"#112233\""},
        {"lod host", "t.scn:1: unknown command \"lod\"; did you mean load?"},
        {"clock 2026-13-01 00:00:00", "t.scn:1: clock: \"2026-13-01 00:00:00\" is not a valid date and time"},
        {"clock tomorrow", "t.scn:1: clock: missing HH:MM:SS"},
        // The date's shape: every field its digits, no sign, no other separator.
        {"clock 2026-1-01 00:00:00", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"2026-1-01 00:00:00\""},
        {"clock +026-01-01 00:00:00", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"+026-01-01 00:00:00\""},
        {"clock 2026-01-01 -1:00:00", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"2026-01-01 -1:00:00\""},
        {"clock 2026/01/01 00:00:00", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"2026/01/01 00:00:00\""},
        {"clock 2026-01-01 00:00:0x", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"2026-01-01 00:00:0x\""},
        {"clock 2026-01-01 00:00:000", "t.scn:1: clock: write the time as YYYY-MM-DD HH:MM:SS, not \"2026-01-01 00:00:000\""},
        {"load\nrepeat 4", "t.scn:2: repeat: the number must be between 0 and 3, not 4"},
        {"load\nexpand 1.5", "t.scn:2: expand: N must be a whole number"},
        {"load\nbattery 1.2 full", "t.scn:2: battery: LEVEL must be between 0 and 1, not 1.2"},
        {"load\nbattery 0.5 draining", "t.scn:2: battery: the battery state must be unplugged|charging|full|unknown, not \"draining\""},
        {"load\ncolorflow colorize red \"#FFFFFF\" \"#000000\" dark",
         "t.scn:2: colorflow: BG must be a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\", not \"red\""},
        {"load\nweather", "t.scn:2: weather: give at least one KEY=VALUE"},
        {"load\nweather =21", "t.scn:2: weather: \"=21\" is not KEY=VALUE"},
        {"load\npress 10", "t.scn:2: press: DIGIT must be between 0 and 9, not 10"},
        {"dump state.txt", "t.scn:1: dump: FILE \"state.txt\" must end in .json"},
        {"snapshot a.png later 2", "t.scn:1: snapshot: the word before SECONDS must be at, not \"later\""},
        {"snapshot a.gif", "t.scn:1: snapshot: FILE \"a.gif\" must end in .png (a still) or .webp (an animation)"},
        {"snapshot a.webp", "t.scn:1: snapshot: missing the word before T1"},
        {"snapshot a.webp at 2", "t.scn:1: snapshot: missing the word before T2"},
        {"snapshot a.webp at 2 to 1", "t.scn:1: snapshot: T2 must come after T1"},
        {"snapshot a.webp at 0 to 1 every 0", "t.scn:1: snapshot: SECONDS must be between 0.001 and 1e+06, not 0"},
        {"snapshot a.webp at 0 to 100", "t.scn:1: snapshot: 3001 frames are more than 1800"},
        {"settings missing.plist", "t.scn:1: settings: the settings FILE \"missing.plist\" is not in " },
        {"expect views == ", "t.scn:1: expect: missing VALUE"},
        {"expect views[x] == 1", "t.scn:1: expect: expected [NUMBER] at position 6"},
        {"set key", "t.scn:1: set: missing VALUE"},
        {"set key 1e400", "t.scn:1: set: VALUE 1e400 is beyond the range of a number; write it in quotes for the text"},
        {"expect screen.width == -1e400", "t.scn:1: expect: -1e400 is beyond the range of a number"},
        {"clock 2026-02-31 10:00:00", "t.scn:1: clock: \"2026-02-31 10:00:00\" is not a valid date: 2026-02 has 28 days"},
        {"clock 2026-04-31 10:00:00", "t.scn:1: clock: \"2026-04-31 10:00:00\" is not a valid date: 2026-04 has 30 days"},
        {"clock 2023-02-29 10:00:00", "t.scn:1: clock: \"2023-02-29 10:00:00\" is not a valid date: 2023-02 has 28 days"},
        {"clock 1900-02-29 10:00:00", "t.scn:1: clock: \"1900-02-29 10:00:00\" is not a valid date: 1900-02 has 28 days"},
        {"screen 8000 8000 4",
         "t.scn:1: screen: 8000 x 8000 points at scale 4 is 1024000000 pixels, more than the 32000000 a picture may have"},
        {"screen 2000 4000.5 2",
         "t.scn:1: screen: 2000 x 4000.5 points at scale 2 is 32004000 pixels, more than the 32000000 a picture may have"},
    };
    // rfind with start 0 can match only at index 0, so it returns 0 for a message with this prefix
    // and npos otherwise. The text after << is evaluated only on failure, when the script is
    // compiled a second time for the report.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text).rfind(c.message, 0), 0u) << errorOf(c.text);
    // A name far from every command gets no guess.
    EXPECT_EQ(errorOf("frobnicate the lock screen"), "t.scn:1: unknown command \"frobnicate\"");
}

// Covers which commands work in which state. Playback, battery and weather lines compile after
// `unlock`, while `screen`, `page` and a second `unlock` are refused there until `lock` brings the
// lock screen back.
TEST_F(ScenarioTest, LockScreenEventsFollowUnlockAndLock) {
    // Battery and low power are also accepted before the load. `passcode` and `longpress` stand
    // after `lock` because they act on the lock screen.
    Scenario s = compile(R"(battery 0.2 charging
lowpower on
set kQVLEnabled true
load host
unlock
play "Song" "Artist" art.png from Podcasts
play "Song" "Artist" from Radio
stop
battery 0.5 full
weather unset kCurrentCityName kCurrentHighForLocale
weather clear
lock
passcode off
passcode on
longpress widget 0 0.2
unlock
)");
    EXPECT_EQ(s.steps.size(), 16u);

    struct Case {
        const char* text;
        const char* message;
    };
    // The same missing lock screen has two messages: before the load the advice is to add `load`,
    // after an unlock the message names `unlock` as the cause. The row with lock and unlock
    // repeated shows that the state is followed through the whole script and not just set once.
    const Case cases[] = {
        {"unlock", "t.scn:1: unlock: needs the lock screen; put `load` or `load host` before it"},
        {"lock", "t.scn:1: lock: needs the lock screen; put `load` or `load host` before it"},
        {"load\nlock", "t.scn:2: lock: the lock screen is already shown; `unlock` first"},
        {"load\nunlock\nunlock", "t.scn:3: unlock: needs the lock screen, which `unlock` took away"},
        {"load\nunlock\nscreen off", "t.scn:3: screen: needs the lock screen, which `unlock` took away"},
        {"load\nunlock\nlock\nunlock\npage today", "t.scn:5: page: needs the lock screen, which"},
        {"load\npasscode maybe", "t.scn:2: passcode: the keypad must be on|off, not \"maybe\""},
        {"load\nplay A B from", "t.scn:2: play: missing APP"},
        {"load\nplay A B art.png to Radio", "t.scn:2: play: the word before APP must be from, not \"to\""},
        {"load\nweather unset", "t.scn:2: weather: give at least one KEY to unset"},
        {"load\nweather clear now", "t.scn:2: weather: unexpected \"now\""},
        {"load\nlongpress widget 0 soon", "t.scn:2: longpress: SECONDS must be a number, not \"soon\""},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text).rfind(c.message, 0), 0u) << errorOf(c.text);
}

// Lines played into a host that is already running start where it is:
// booted, with its lock screen shown or not.
TEST_F(ScenarioTest, LinesIntoARunningHostStartFromItsState) {
    // The first flag says the host is booted, the second that its lock screen is shown. A default
    // ScenarioStart, used in the last row below, acts like a script file that has not reached
    // `load`.
    const ScenarioStart shown{true, true}, unlocked{true, false};
    EXPECT_EQ(compileScenario("notify Mail Bob Hi", "event", folder_, shown).steps.size(), 1u);
    EXPECT_EQ(compileScenario("lock", "event", folder_, unlocked).steps.size(), 1u);
    // The same line can be right or wrong depending on the start: `lock` compiles above from the
    // unlocked state and is refused here from the shown one.
    const struct {
        const char* text;
        ScenarioStart start;
        const char* message;
    } cases[] = {
        {"screen 320 480 2", shown, "event:1: screen: a boot setting must come before `load`"},
        {"load", shown, "event:1: load: a boot setting must come before `load`"},
        {"lock", shown, "event:1: lock: the lock screen is already shown; `unlock` first"},
        {"notify Mail Bob Hi", unlocked, "event:1: notify: needs the lock screen, which `unlock` took away"},
        {"notify Mail Bob Hi", {}, "event:1: notify: needs the lock screen; put `load` or `load host` before it"},
    };
    for (const auto& c : cases) {
        // Set anew for each row, so that a row that compiles cannot pass on the message of the row
        // before. errorOf does not fit here, as it takes no starting state.
        std::string message = "(compiled)";
        try {
            compileScenario(c.text, "event", folder_, c.start);
        } catch (const ScenarioError& error) {
            message = error.what();
        }
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << ": " << message;
    }
}

// The accepted side of the limits tested above. 2000 x 4000 points at scale 2 is 4000 x 8000,
// exactly the 32000000 pixels allowed, and 8000 x 4000 at scale 1 reaches the same number. 2000 is
// a leap year because 400 divides it, and the 1969 time lies one second before the Unix epoch.
// 1e400 overflows a double but is fine in quotes, where it is text.
TEST_F(ScenarioTest, ValuesAtTheEdgeOfTheirRangeCompile) {
    for (const char* text : {"clock 2024-02-29 00:00:00", "clock 2000-02-29 00:00:00", "clock 2026-01-31 23:59:59",
                             "clock 1969-12-31 23:59:59", "screen 2000 4000 2", "screen 8000 4000 1",
                             "set key \"1e400\"", "expect screen.width != \"1e400\"", "expect screen.width < 1e308"})
        EXPECT_EQ(errorOf(text), "(compiled)") << text;
}

TEST_F(ScenarioTest, InputsAreLookedUpBesideTheScenario) {
    // The same name resolves in the scenario's folder, and nowhere else.
    EXPECT_NO_THROW(compile("load\nplay A B art.png"));
    // The path would lead to the very file that was just accepted; a name with a slash is refused
    // for its form, before the question of whether the file exists.
    EXPECT_NE(errorOf("load\nplay A B ./art.png").find("contains \"/\""), std::string::npos);
    // With the file gone, the line that compiled at the start of this test must fail, which shows
    // that the lookup happens on each compile.
    std::filesystem::remove(folder_ / "art.png");
    EXPECT_NE(errorOf("load\nplay A B art.png").find("is not in " + folder_.string()), std::string::npos);
}

// The language's description names every command of the table, so a new
// command cannot go undocumented; --help is made from the table itself.
TEST(ScenarioCommands, EveryCommandIsDescribedInTheDocsAndTheHelp) {
    // QUORVEL_SOURCE_DIR has to be defined by the build as the source tree's root, so the test
    // reads the document there whatever the working directory is.
    std::ifstream file(std::string(QUORVEL_SOURCE_DIR) + "/docs/SIMULATOR.md");
    // Stops here if the document cannot be opened; otherwise every command would be reported as
    // undescribed.
    ASSERT_TRUE(file);
    std::stringstream docs;
    docs << file.rdbuf();
    std::string text = docs.str(), help = scenarioCommandHelp();
    std::vector<std::string> names = scenarioCommandNames();
    // Keeps the loop below from passing merely because the table came back empty or cut short.
    EXPECT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        // The name must open a code span and end at a space or the closing backtick, so `settings`
        // does not count as a description of `set`.
        bool described = text.find("`" + name + " ") != std::string::npos || text.find("`" + name + "`") != std::string::npos;
        EXPECT_TRUE(described) << name << " is not described in docs/SIMULATOR.md";
        // The space in front and the space or line end behind keep `set` from being found inside
        // `unset` or `settings`.
        EXPECT_TRUE(help.find(" " + name + " ") != std::string::npos || help.find(" " + name + "\n") != std::string::npos)
            << name << " is not in --help";
    }
}

// `screen` counts as an event although it is also a boot setting. `set` and `settings` do not
// count, and an unknown word gets false.
TEST(ScenarioCommands, DeviceEventsAreWhatThePreviewPlays) {
    for (const char* event : {"notify", "expand", "screen", "battery", "lowpower", "lock", "unlock", "weather", "longpress"})
        EXPECT_TRUE(isDeviceEvent(event)) << event;
    for (const char* other : {"load", "clock", "set", "settings", "advance", "dump", "snapshot", "expect", "frobnicate"})
        EXPECT_FALSE(isDeviceEvent(other)) << other;
}

} // namespace
} // namespace sim
