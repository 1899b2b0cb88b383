// quorvel-sim as a user types it: which word is an option and which a
// value, what a folder given as the scenario does, what `prefs set` stores,
// and that the files a scenario writes never go through a planted link.

#include "sim/root/DeviceLayout.h"
#include "simhost/libraries/Libraries.h"

#include <gtest/gtest.h>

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
