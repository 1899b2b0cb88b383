// quorvel-sim as a user types it: which word is an option and which a
// value, what a folder given as the scenario does, what `prefs set` stores,
// and that the files a scenario writes never go through a planted link.

#include "sim/root/DeviceLayout.h"
#include "simhost/libraries/Libraries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs quorvel-sim in `folder` with exactly these words, no shell between.
Outcome runSim(const std::vector<std::string>& words, const fs::path& folder) {
    fs::path out = folder / "stdout", err = folder / "stderr";
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(QUORVEL_SIM)};
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(QUORVEL_SIM, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(out), contents(err)};
}

class CommandLine : public ::testing::Test {
protected:
    Outcome sim(const std::vector<std::string>& words) { return runSim(words, scratch_.path()); }
    std::string root() const { return root_.path().string(); }
    std::string userSettings() const { return contents(sim::root::underRoot(root_.path(), sim::root::kUserSettingsPath)); }

    sim::root::TemporaryRoot root_, scratch_;
};

TEST_F(CommandLine, AFolderIsNotAScenario) {
    Outcome run = sim({"run", scratch_.path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot read the scenario"), std::string::npos) << run.err;
}

TEST_F(CommandLine, ValuesOfPrefsArePositional) {
    struct Case {
        std::vector<std::string> words;
        const char* stored;  // the key's entry in the settings file
    };
    const Case cases[] = {
        {{"prefs", "--root", root(), "set", "kDash", "-h"}, "<key>kDash</key>\n\t<string>-h</string>"},
        {{"prefs", "set", "kRoot", "--root", "--root", root()}, "<key>kRoot</key>\n\t<string>--root</string>"},
        {{"prefs", "set", "--help", "--version", "--root", root()}, "<key>--help</key>\n\t<string>--version</string>"},
        {{"--root", root(), "prefs", "--", "set", "kEnd", "--"}, "<key>kEnd</key>\n\t<string>--</string>"},
    };
    for (const Case& c : cases) {
        Outcome run = sim(c.words);
        EXPECT_EQ(run.status, 0) << c.words[2] << "\n" << run.out << run.err;
        EXPECT_NE(userSettings().find(c.stored), std::string::npos) << c.stored << "\n" << userSettings();
    }
    // Before and after the words, options are options.
    EXPECT_EQ(sim({"prefs", "-h"}).status, 0);
    EXPECT_NE(sim({"prefs", "--root", root(), "get", "kDash", "--bogus"}).err.find("unknown option --bogus"), std::string::npos);
}

// A file as deep as the one that once overflowed the stack of every
// reader, as the user settings or the weather data: each command that
// reads it says so on standard error and goes on.
TEST_F(CommandLine, ADeepPropertyListStopsNoReader) {
    std::string deep = "<?xml version=\"1.0\"?><plist><dict><key>kQVLEnabled</key>";
    for (int i = 0; i < 220000; ++i) deep += "<array>";
    std::ofstream(scratch_.path() / "load.scn") << "load\n";
    std::string scenario = (scratch_.path() / "load.scn").string();
    struct Case {
        const char* file;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {sim::root::kUserSettingsPath, {"run", scenario, "--root", root(), "--out", scratch_.path().string()}},
        {sim::root::kUserSettingsPath, {"prefs", "get", "kQVLEnabled", "--root", root()}},
        {sim::root::kUserSettingsPath, {"prefs", "set", "kQVLEnabled", "false", "--root", root()}},
        {sim::root::kUserSettingsPath, {"hooks", "--root", root()}},
        {simhost::libraries::kWeatherDataPath, {"run", scenario, "--root", root(), "--out", scratch_.path().string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (" " + c.words[0] + " " + c.words[1]));
        // Only this case's file is deep; a missing one is laid out afresh.
        for (const char* other : {sim::root::kUserSettingsPath, simhost::libraries::kWeatherDataPath})
            fs::remove(sim::root::underRoot(root_.path(), other));
        fs::path file = sim::root::underRoot(root_.path(), c.file);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << deep;
        Outcome run = sim(c.words);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find(std::string(c.file) + " is refused: nesting deeper than 512"), std::string::npos) << run.err;
    }
}

TEST_F(CommandLine, DoubleDashLetsAScenarioNameBeginWithDashes) {
    fs::path scenario = scratch_.path() / "--odd.scn";
    std::ofstream(scenario) << "clock 2026-01-02 03:04:05\n";
    EXPECT_EQ(sim({"run", "--", "--odd.scn"}).status, 0);
    EXPECT_EQ(sim({"run", "--odd.scn"}).status, 2);  // an unknown option where an option can stand
}

// Whole numbers a long long holds are integers; other numbers are reals,
// however large; `nan` and `inf` are words; a number no double holds is
// refused and changes nothing.
TEST_F(CommandLine, PrefsSetStoresNumbersItCanHold) {
    struct Case {
        const char* value;
        const char* stored;
    };
    const Case cases[] = {
        {"42", "<integer>42</integer>"},
        {"-9223372036854775808", "<integer>-9223372036854775808</integer>"},
        {"9223372036854775807", "<real>9.2233720368547758e+18</real>"},  // rounds to 2^63, one past the largest
        {"1e20", "<real>1e+20</real>"},
        {"-1e19", "<real>-1e+19</real>"},  // below the smallest long long
        {"2.5", "<real>2.5</real>"},
        {"nan", "<string>nan</string>"},
        {"-inf", "<string>-inf</string>"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sim({"prefs", "set", "kValue", c.value, "--root", root()}).status, 0) << c.value;
        EXPECT_NE(userSettings().find(c.stored), std::string::npos) << c.value << "\n" << userSettings();
    }
    std::string before = userSettings();
    for (const char* unfit : {"1e400", "-1e400", "1e-400"}) {
        Outcome run = sim({"prefs", "set", "kValue", unfit, "--root", root()});
        EXPECT_EQ(run.status, 2) << unfit;
        EXPECT_NE(run.err.find("beyond the range of a number"), std::string::npos) << run.err;
    }
    EXPECT_EQ(userSettings(), before);
}

// What a scenario or a prefs command says when it meets a mistake: the
// line it names, the message, and the exit status. Warnings leave the run
// going (exit 0, or 1 when the expect of the case fails); errors stop it.
// A case's `absent` text must not appear on standard error.
TEST_F(CommandLine, MistakesAreNamedWithTheirLine) {
    struct Case {
        std::vector<std::string> command;  // "SCN" stands for the scenario file, "ROOT" for the device root
        const char* scenario;
        const char* message;
        int status;
        const char* absent = nullptr;
    };
    std::ofstream(scratch_.path() / "odd.plist") << R"(<?xml version="1.0"?><plist><dict>
<key>kQVLTimeFontSize0</key><string>big</string><key>kQVLDimDelai</key><integer>3</integer>
<key>kQVLEnabled</key><array/></dict></plist>)";
    const std::vector<std::string> run{"run", "SCN", "--root", "ROOT"};
    const Case cases[] = {
        // Settings: written all the same, with a warning.
        {run, "load host\nset kQVLTimeFontSiz0 12\n", "s.scn:2: set: kQVLTimeFontSiz0 is not a setting of the catalogue; did you mean kQVLTimeFontSize0?", 0},
        {run, "set kqvlenabled false\n", "s.scn:1: set: kqvlenabled is not a setting of the catalogue; did you mean kQVLEnabled?", 0},
        {run, "set kQVLSomethingElse 1\n", "s.scn:1: set: kQVLSomethingElse is not a setting of the catalogue\n", 0, "did you mean"},
        {run, "unset kQVLDimDelai\n", "s.scn:1: unset: kQVLDimDelai is not a setting of the catalogue; did you mean kQVLDimDelay?", 0},
        {run, "set kQVLTimeFontSize0 big\n", "s.scn:1: set: kQVLTimeFontSize0 takes a number, not the text \"big\"", 0},
        {run, "set kQVLWeatherUpdateInterval 2.5\n", "s.scn:1: set: kQVLWeatherUpdateInterval takes a whole number, not 2.5", 0},
        {run, "set kQVLDateFormat2 12\n", "s.scn:1: set: kQVLDateFormat2 takes text (write it in quotes), not 12", 0},
        {run, "set kQVLBatteryLabelColor red\n", "s.scn:1: set: kQVLBatteryLabelColor takes a colour \"#RRGGBB\" or \"#RRGGBB:ALPHA\", not the text \"red\"", 0},
        {run, "set kQVLBatteryLabelColor \"#1C1C1E:0.5\"\nset kQVLBatteryTipEnabled true\nset kQVLCellHeadersColored 0\n", "", 0, "s.scn"},
        {run, "load host\nsettings odd.plist\n", "s.scn:2: settings: odd.plist: kQVLTimeFontSize0 takes a number, not the text \"big\"", 0},
        {run, "load host\nsettings odd.plist\n", "s.scn:2: settings: odd.plist: kQVLDimDelai is not a setting of the catalogue; did you mean kQVLDimDelay?", 0},
        {run, "load host\nsettings odd.plist\n", "s.scn:2: settings: odd.plist: kQVLEnabled holds NSArray, a kind no setting takes", 0},
        // The module's own complaint about the value names the line too.
        {run, "load\nset kQVLEnabled yes\nadvance 1\n", "s.scn:2: set: kQVLEnabled takes true or false, not the text \"yes\"", 0},
        {run, "set kQVLEnabled yes\nload\n", "s.scn:2: HVPreferencesProvider: com.halvane.quorvel user value for kQVLEnabled is not a number or boolean", 0},
        {run, "load host\nset kQVLTimeTextColor0 #FF0000\n",
         "s.scn:2: set: missing VALUE: a colour must be written in quotes, \"#FF0000\"; unquoted, # starts a comment", 2},
        {run, "load host\nweather kCurrentTemperatureForLocal=3°\n",
         "s.scn:2: weather: the weather library does not know kCurrentTemperatureForLocal; did you mean kCurrentTemperatureForLocale?", 0},
        {run, "load host\nweather unset kWind\n", "s.scn:2: weather: the weather library does not know kWind\n", 0},
        // Events that find nothing to act on stop the play.
        {run, "load host\nexpand 0\n", "s.scn:2: expand: no notification is listed", 2},
        {run, "load host\nnotify A B C\nnotify D E F\nexpand 2\n", "s.scn:4: expand: there is no notification 2; 2 are listed, counted from 0", 2},
        {run, "load host\nnotify A B C\nswipe 1\n", "s.scn:3: swipe: there is no notification 1; 1 is listed, counted from 0", 2},
        {run, "load host\nnotify A B C\nclear\nswipe 0\n", "s.scn:4: swipe: no notification is listed", 2},
        {run, "load host\nnotify A B C\nunlock\nlock\nexpand 0\n", "s.scn:5: expand: no notification is listed", 2},
        {run, "load host\nlongpress widget 0\n", "s.scn:2: longpress: there is no widget card; `widget TITLE` adds one", 2},
        {run, "load host\nwidget A\nwidget B\nlongpress widget 2\n", "s.scn:4: longpress: there is no widget card 2; 2 were added, counted from 0", 2},
        {run, "load host\nwidget A\nunlock\nlock\nlongpress widget 0 0.1\n", "", 0, "longpress"},
        {run, "load host\npasscode\npress 3\nrelease 4\n", "s.scn:4: release: the digit 4 is not pressed; `press 4` first", 2},
        {run, "load host\npasscode\npress 3\nrelease 3\nrelease 3\n", "s.scn:5: release: the digit 3 is not pressed", 2},
        {run, "load host\nrelease 3\n", "s.scn:2: release: the passcode keypad is not shown; `passcode` shows it", 2},
        {run, "load host\npasscode\npasscode off\npress 1\n", "s.scn:4: press: the passcode keypad is not shown", 2},
        {run, "load\nscreen sideways\n", "s.scn:2: screen: the screen state must be on|off, not \"sideways\"", 2},
        // A runtime key the module never stored.
        {run, "load host\nexpect runtime.kQVLState == 0\n",
         "s.scn:2: expect failed: runtime.kQVLState == 0; actual: missing: kQVLState was never stored (the module is not loaded); typed reads answer 0", 1},
        {run, "load\nexpect runtime.kQVLTodayViewVisible == 1\n",
         "s.scn:2: expect failed: runtime.kQVLTodayViewVisible == 1; actual: missing: kQVLTodayViewVisible was never stored; typed reads answer 0", 1},
        {run, "load\nnotify A B C\nexpect runtime.kQVLState == 5\n", "s.scn:3: expect failed: runtime.kQVLState == 5; actual: 1\n", 1},
        // prefs: what was wrong, where options go, and no noise on a fresh root.
        {{"prefs", "get", "--root", "ROOT"}, "",
         "quorvel-sim prefs: \"--root\" stands where KEY goes; options go before the action or after its words, as in \"quorvel-sim prefs get KEY --root DIR\"", 2},
        {{"prefs", "set", "kQVLDimDelay", "--root", "ROOT", "3"}, "", "\"--root\" stands where VALUE goes", 2},
        {{"prefs", "get", "kQVLDimDelay"}, "", "quorvel-sim prefs: give the device root with --root DIR", 2},
        {{"prefs", "get", "kQVLDimDelay", "--root", "ROOT"}, "", "", 0, "cannot read"},
        {{"prefs", "set", "kQVLDimDelai", "3", "--root", "ROOT"}, "", "quorvel-sim prefs: kQVLDimDelai is not a setting of the catalogue; did you mean kQVLDimDelay?", 0},
        {{"prefs", "set", "kQVLDimDelay", "soon", "--root", "ROOT"}, "", "quorvel-sim prefs: kQVLDimDelay takes a number, not the text \"soon\"", 0},
        {{"prefs", "reset", "extra", "--root", "ROOT"}, "", "quorvel-sim prefs: reset takes no words", 2},
        {{"prefs", "lsit", "--root", "ROOT"}, "", "quorvel-sim prefs: unknown action \"lsit\"; did you mean list?", 2},
        {{"prefs", "get", "kQVLDimDelay", "--changed", "--root", "ROOT"}, "", "quorvel-sim prefs: --changed goes with list", 2},
        {{"run", "SCN", "--changed"}, "", "quorvel-sim: --changed goes with prefs list", 2},
    };
    fs::path scenario = scratch_.path() / "s.scn";
    for (const Case& c : cases) {
        sim::root::TemporaryRoot fresh;
        std::ofstream(scenario, std::ios::trunc) << c.scenario;
        std::vector<std::string> words;
        for (const std::string& word : c.command)
            words.push_back(word == "SCN" ? scenario.string() : word == "ROOT" ? fresh.path().string() : word);
        Outcome outcome = sim(words);
        std::string name = c.command[0] + ": " + c.scenario;
        EXPECT_EQ(outcome.status, c.status) << name << outcome.err;
        // The file as the user named it: the test passes its full path.
        std::string err = outcome.err;
        for (size_t at; (at = err.find(scenario.string())) != std::string::npos;) err.replace(at, scenario.string().size(), "s.scn");
        EXPECT_NE(err.find(c.message), std::string::npos) << name << "\nwanted: " << c.message << "\nstderr:\n" << err;
        if (c.absent) {
            EXPECT_EQ(err.find(c.absent), std::string::npos) << name << "\nstderr:\n" << err;
        }
    }
}

// Export, a change, import: the settings are back as they were, and the
// host on the root hears of it. A file that is not a settings plist is
// refused whole and leaves the user settings byte for byte.
TEST_F(CommandLine, PrefsExportAndImportTheUserSettings) {
    std::string file = (scratch_.path() / "mine.plist").string();
    ASSERT_EQ(sim({"prefs", "set", "kQVLDimDelay", "12", "--root", root()}).status, 0);
    ASSERT_EQ(sim({"prefs", "set", "kQVLTimeTextColor0", "#FF0000:0.5", "--root", root()}).status, 0);
    ASSERT_EQ(sim({"prefs", "export", file, "--root", root()}).status, 0);
    std::string exported = userSettings();
    EXPECT_EQ(contents(file), exported);

    ASSERT_EQ(sim({"prefs", "set", "kQVLDimDelay", "30", "--root", root()}).status, 0);
    ASSERT_EQ(sim({"prefs", "set", "kQVLEnabled", "false", "--root", root()}).status, 0);
    Outcome imported = sim({"prefs", "import", file, "--root", root()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(userSettings(), exported);
    EXPECT_EQ(sim({"prefs", "get", "kQVLEnabled", "--root", root()}).out, "true (default)\n");

    const struct {
        const char* name;
        const char* text;
        const char* problem;
    } refused[] = {
        {"array.plist", "<plist><array><string>kQVLEnabled</string></array></plist>", "its top level is NSArray, not a dictionary"},
        {"other.plist", "<plist><dict><key>kQVLEnabled</key><true/><key>Volume</key><real>1</real></dict></plist>",
         "the key \"Volume\" is not a setting's (they begin with kQVL)"},
        {"nested.plist", "<plist><dict><key>kQVLEnabled</key><dict/></dict></plist>", "kQVLEnabled holds NSDictionary"},
        {"data.plist", "<plist><dict><key>kQVLDimDelay</key><data>AAEC</data></dict></plist>", "kQVLDimDelay holds NSData"},
        {"date.plist", "<plist><dict><key>kQVLDimDelay</key><date>2026-01-01T00:00:00Z</date></dict></plist>", "kQVLDimDelay holds NSDate"},
        {"broken.plist", "<plist><dict><key>kQVLDimDelay</key>", "broken.plist is not a property list; nothing is imported"},
        {"absent.plist", nullptr, "cannot read"},
    };
    ASSERT_EQ(sim({"prefs", "set", "kQVLDimDelay", "30", "--root", root()}).status, 0);
    std::string before = userSettings();
    for (const auto& bad : refused) {
        fs::path path = scratch_.path() / bad.name;
        if (bad.text) std::ofstream(path) << "<?xml version=\"1.0\"?>" << bad.text;
        Outcome outcome = sim({"prefs", "import", path.string(), "--root", root()});
        EXPECT_EQ(outcome.status, 2) << bad.name;
        EXPECT_NE(outcome.err.find(bad.problem), std::string::npos) << bad.name << "\n" << outcome.err;
        EXPECT_EQ(userSettings(), before) << bad.name;
    }
}

// `list` shows every catalogue key once, the user's value where there is
// one, and whether it is the default; --changed only those that are not.
// A user value equal to the default counts as the default.
TEST_F(CommandLine, PrefsListShowsEveryKeyAndWhichAreChanged) {
    ASSERT_EQ(sim({"prefs", "set", "kQVLDimDelay", "12", "--root", root()}).status, 0);
    ASSERT_EQ(sim({"prefs", "set", "kQVLEnabled", "true", "--root", root()}).status, 0);
    ASSERT_EQ(sim({"prefs", "set", "kQVLMine", "x", "--root", root()}).status, 0);
    Outcome all = sim({"prefs", "list", "--root", root()});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("kQVLDimDelay\t12\tchanged\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("kQVLEnabled\ttrue\tdefault\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("kQVLTimeFormat0\t\"h:mm\"\tdefault\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("kQVLMine\t\"x\"\tnot in the catalogue\n"), std::string::npos) << all.out;
    EXPECT_GT(std::count(all.out.begin(), all.out.end(), '\n'), 250);

    Outcome changed = sim({"prefs", "list", "--changed", "--root", root()});
    EXPECT_EQ(changed.out, "kQVLDimDelay\t12\tchanged\nkQVLMine\t\"x\"\tnot in the catalogue\n");
}

// A user settings file no reader can read does not lock the user out:
// `set` replaces it, saying so and keeping its bytes beside it, and
// `reset` removes it unread, however deep its nesting.
TEST_F(CommandLine, PrefsReplacesAnUnreadableSettingsFile) {
    fs::path file = sim::root::underRoot(root_.path(), sim::root::kUserSettingsPath);
    sim::root::layOutDevice(root_.path(), {});
    std::ofstream(file) << "<?xml version=\"1.0\"?><plist><dict><key>kQVLDimDelay</key>";
    Outcome set = sim({"prefs", "set", "kQVLDimDelay", "5", "--root", root()});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.err.find("could not be read; it is replaced, and the old file is kept as com.halvane.quorvel.plist.unreadable"),
              std::string::npos) << set.err;
    EXPECT_EQ(contents(file.string() + ".unreadable"), "<?xml version=\"1.0\"?><plist><dict><key>kQVLDimDelay</key>");
    EXPECT_EQ(sim({"prefs", "get", "kQVLDimDelay", "--root", root()}).out, "5\n");

    std::string deep = "<?xml version=\"1.0\"?><plist><dict><key>kQVLEnabled</key>";
    for (int i = 0; i < 220000; ++i) deep += "<array>";
    std::ofstream(file, std::ios::trunc) << deep;
    Outcome reset = sim({"prefs", "reset", "--root", root()});
    EXPECT_EQ(reset.status, 0) << reset.err;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(sim({"prefs", "get", "kQVLDimDelay", "--root", root()}).out, "8 (default)\n");
    EXPECT_EQ(sim({"prefs", "export", (scratch_.path() / "none.plist").string(), "--root", root()}).status, 0);
}

TEST_F(CommandLine, OutputsAreNotWrittenThroughASymbolicLink) {
    fs::path out = scratch_.path() / "out", elsewhere = scratch_.path() / "elsewhere";
    fs::create_directories(out);
    std::ofstream(elsewhere) << "keep";
    fs::create_symlink(elsewhere, out / "state.json");            // to a file that exists
    fs::create_symlink(scratch_.path() / "new.png", out / "a.png");  // to one that does not yet
    std::ofstream(scratch_.path() / "s.scn") << "load host\ndump fine.json\ndump state.json\n";
    std::ofstream(scratch_.path() / "p.scn") << "snapshot a.png\n";
    for (const char* scenario : {"s.scn", "p.scn"}) {
        Outcome run = sim({"run", (scratch_.path() / scenario).string(), "--root", root(), "--out", out.string()});
        EXPECT_EQ(run.status, 2) << scenario;
        EXPECT_NE(run.err.find("is a symbolic link"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::exists(out / "fine.json"));
    EXPECT_EQ(contents(elsewhere), "keep");
    EXPECT_FALSE(fs::exists(scratch_.path() / "new.png"));
}

} // namespace
