// quorvel-sim: boots the simulated home-screen process on a device root,
// loads the module into it as the hooking framework would, plays a
// scenario on virtual time and writes what it shows.

#include "sim/Demo.h"
#include "sim/DemoIndex.h"
#include "sim/DemoLegibility.h"
#include "sim/InstalledTable.h"
#include "sim/OwnProcessPlay.h"
#include "sim/PrefsTool.h"
#include "sim/Scenario.h"
#include "sim/Session.h"
#include "sim/root/DeviceLayout.h"
#include "sim/serve/Serve.h"
#include "objc/Log.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = QUORVEL_VERSION;  // project(VERSION) in CMakeLists.txt

constexpr const char* kHelp = R"(quorvel-sim: the simulated lock screen, with the module loaded into it

usage:
  quorvel-sim run SCENARIO [--root DIR] [--out DIR]   play a scenario file ("-" reads stdin)
  quorvel-sim demo [--out DIR] [--root DIR]           play the built-in demo: PNGs, dumps, index.html
  quorvel-sim hooks [--root DIR] [--peer NAME]...     load the module, print what it installed
  quorvel-sim prefs ACTION --root DIR                 the user settings of a device root (ACTION below)
  quorvel-sim serve [--port N] [--root DIR | --temporary]
                                                      the live preview in a browser, on 127.0.0.1:N
                                                      (default 8080; 0 takes a free port); Ctrl-C stops it
  quorvel-sim --help | --version

--root DIR  the device root (default: a fresh temporary root with the shipped files;
            for serve the lasting one, $XDG_DATA_HOME/quorvel/root or
            ~/.local/share/quorvel/root; a given DIR gets whatever of the layout it lacks)
--temporary serve on a fresh temporary root, removed when it stops
--out DIR   where the files a scenario writes go (default: the current folder;
            for the demo ./out)
--peer NAME install a peer first: calendar or colorflow
--port N    the loopback port `serve` listens on
--changed   with prefs list: only the settings that differ from their default
--          ends the options: every word after it is a word of the command

Options stand before or after a command's words, not among them: the words of
"run SCENARIO" and "prefs set KEY VALUE" are taken as written, so
"prefs set KEY -h" stores the text "-h". A prefs VALUE is true or false, a
number (a whole one that fits 64 bits is stored as an integer, any other as a
real; one beyond a double's range is refused) or else text, "nan" and "inf"
included.

Exit status: 0 done and every expect held, 1 an expect failed, 2 a usage or scenario error.
)";

// A mistake on the command line. It is kept apart from ScenarioError so that main can add the hint
// about --help.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string command;
    std::vector<std::string> words;  // positional words after the command
    std::optional<fs::path> root;
    std::optional<fs::path> out;
    std::vector<std::string> peers;
    std::optional<int> port;
    bool changed = false;    // prefs list --changed
    bool temporary = false;  // serve --temporary
};

constexpr int kDefaultPort = 8080;

int portNumber(const std::string& text) {
    int port = -1;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || port < 0 || port > 65535)
        throw UsageError("--port takes a number from 0 to 65535, not \"" + text + "\"");
    return port;
}

// How many words the command's own run of words takes, given those read so
// far: `run SCENARIO`, `prefs ACTION KEY [VALUE]`. Inside that run every word
// is a value, even one that begins with "-" ("prefs set KEY -h" sets "-h");
// options stand before and after it.
size_t wordsOfCommand(const std::string& command, const std::vector<std::string>& words) {
    if (command == "run") return 1;
    return command == "prefs" ? sim::prefsWordCount(words) : 0;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsEnded = false;  // after "--" every word is a value
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* option) -> std::string {
            if (++i >= argc) throw UsageError(std::string(option) + " needs a value");
            return argv[i];
        };
        auto positional = [&] {
            if (line.command.empty()) line.command = arg;
            else line.words.push_back(arg);
        };
        bool insideWords = !line.words.empty() && line.words.size() < wordsOfCommand(line.command, line.words);
        if (optionsEnded || insideWords) positional();
        else if (arg == "--") optionsEnded = true;
        else if (arg == "--root") line.root = fs::path(value("--root"));
        else if (arg == "--out") line.out = fs::path(value("--out"));
        else if (arg == "--peer") line.peers.push_back(value("--peer"));
        else if (arg == "--port") line.port = portNumber(value("--port"));
        else if (arg == "--changed") line.changed = true;
        else if (arg == "--temporary") line.temporary = true;
        else if (arg == "--help" || arg == "-h" || arg == "--version") line.command = arg;
        else if (arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
        else positional();
    }
    return line;
}

void expectWords(const CommandLine& line, size_t count, const char* form) {
    if (line.words.size() != count) throw UsageError(line.command + " takes " + form);
}

// The device root a command boots on: the one given, completed, or a fresh
// temporary one.
class DeviceRoot {
public:
    explicit DeviceRoot(const std::optional<fs::path>& given) {
        if (given) path_ = fs::absolute(*given);
        else temporary_.emplace(), path_ = temporary_->path();
        sim::root::layOutDevice(path_, sim::root::builtModuleLibrary());
    }
    bool temporary() const { return temporary_.has_value(); }
    const fs::path& path() const { return path_; }

private:
    // Filled only when no folder was given. It is a member so that the temporary root lives as
    // long as this object, which must therefore outlive the host that runs on it.
    std::optional<sim::root::TemporaryRoot> temporary_;
    fs::path path_;
};

std::string readScenario(const std::string& name) {
    std::ostringstream text;
    if (name == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    // A folder opens as a file here and reads as empty.
    std::error_code error;
    if (fs::is_directory(name, error)) throw UsageError("cannot read the scenario " + name + ": it is a folder");
    std::ifstream file(name, std::ios::binary);
    if (!file) throw UsageError("cannot read the scenario " + name);
    text << file.rdbuf();
    return text.str();
}

// The platform's and the module's log lines of a play, on standard error
// with the scenario line that was playing, as the play's own warnings are:
// `set kQVLEnabled yes` and the host's complaint about it name one line.
// They may come from any thread.
class LogLinesWithScenarioLine {
public:
    explicit LogLinesWithScenarioLine(const sim::Session& session) {
        objc::setLogSink([&session, this](const std::string& text) {
            int line = session.currentLine();
            std::lock_guard guard(lock_);
            if (line > 0) std::cerr << session.scenarioName() << ":" << line << ": ";
            std::cerr << text << "\n";
        });
    }
    ~LogLinesWithScenarioLine() { objc::setLogSink(nullptr); }
    LogLinesWithScenarioLine(const LogLinesWithScenarioLine&) = delete;
    LogLinesWithScenarioLine& operator=(const LogLinesWithScenarioLine&) = delete;

private:
    std::mutex lock_;
};

int play(const std::string& text, const std::string& name, const fs::path& inputFolder, const CommandLine& line) {
    // Compiled before anything boots, so a faulty scenario changes nothing.
    sim::Scenario scenario = sim::compileScenario(text, name, inputFolder);
    DeviceRoot root(line.root);
    sim::Session session(root.path(), line.out.value_or(fs::current_path()), name);
    LogLinesWithScenarioLine log(session);
    return session.play(scenario);
}

int run(const CommandLine& line) {
    expectWords(line, 1, "one SCENARIO file");
    const std::string& name = line.words[0];
    fs::path inputFolder = name == "-" ? fs::current_path() : fs::absolute(name).parent_path();
    return play(readScenario(name), name == "-" ? "<stdin>" : name, inputFolder, line);
}

// Takes the platform's log lines while it lives; they may come from any
// thread.
class LogCollector {
public:
    LogCollector() {
        objc::setLogSink([this](const std::string& line) {
            std::lock_guard guard(lock_);
            text_ += line + "\n";
        });
    }
    ~LogCollector() { objc::setLogSink(nullptr); }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    std::string text() const {
        std::lock_guard guard(lock_);
        return text_;
    }

private:
    mutable std::mutex lock_;
    std::string text_;
};

int demo(const CommandLine& line) {
    expectWords(line, 0, "no words");
    auto started = std::chrono::steady_clock::now();
    // The demo's inputs are the root's samples; the root is made first to
    // have them.
    DeviceRoot root(line.root);
    sim::Scenario scenario = sim::compileScenario(sim::demoScenario(), "demo",
                                    sim::root::underRoot(root.path(), sim::root::kSamplesPath));
    fs::path out = fs::absolute(line.out.value_or(fs::current_path() / "out"));
    sim::Session session(root.path(), out, "demo");
    // The module's and the platform's diagnostic lines go to the device's
    // log, a file beside the pictures, rather than between the lines below.
    int status = 0;
    std::string systemLog;
    {
        LogCollector log;
        status = session.play(scenario);
        systemLog = log.text();
    }

    fs::path module = sim::moduleLibraryPath(root.path());
    std::vector<sim::InstalledRow> installed = sim::installedRows(module).value_or(std::vector<sim::InstalledRow>{});
    std::vector<sim::InstalledRow> declared = sim::declaredRows(module).value_or(std::vector<sim::InstalledRow>{});

    // One moment on each screen, each a boot in a process of its own (the
    // shipped defaults, the inputs from this root's samples).
    std::vector<sim::ScreenShot> screens;
    fs::path samples = sim::root::underRoot(root.path(), sim::root::kSamplesPath);
    for (const sim::DemoScreen& screen : sim::demoScreens()) {
        sim::OwnProcessResult played =
            sim::playInOwnProcess(fs::read_symlink("/proc/self/exe"), sim::screenScenario(screen), samples, out);
        systemLog += "--- " + sim::screenPictureName(screen) + "\n" + played.output;
        if (played.status != 0) {
            std::cerr << "demo: " << sim::screenPictureName(screen) << " was not drawn (status " << played.status
                      << "); system.log has what it printed\n";
            status = 1;
        } else {
            for (const char* extension : {".png", ".json"}) {
                std::string name = sim::screenPictureName(screen);
                std::cout << "wrote " << (out / (name.substr(0, name.size() - 4) + extension)).string() << "\n";
            }
        }
        screens.push_back({&screen, played.status == 0});
    }
    session.writeOutput("log", "system.log", systemLog);
    std::vector<sim::Picture> pictures = session.pictures();
    sim::explainLowContrast(pictures);
    session.writeOutput("index", "index.html",
                        sim::demoIndexPage(sim::shareOutPictures(sim::demoSteps(), pictures), screens, declared, installed));

    for (const fs::path& file : session.writtenFiles()) std::cout << "wrote " << file.string() << "\n";
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "system log: " << std::count(systemLog.begin(), systemLog.end(), '\n') << " lines in "
              << (out / "system.log").string() << "\n";
    std::cout << "index: " << (out / "index.html").string() << "\n";
    size_t drawn = session.pictures().size() + std::count_if(screens.begin(), screens.end(), [](const sim::ScreenShot& shot) { return shot.written; });
    std::cout << std::fixed << std::setprecision(1) << "demo: " << drawn << " pictures in "
              << seconds << " s\n";
    return status;
}

int hooks(const CommandLine& line) {
    expectWords(line, 0, "no words");
    DeviceRoot root(line.root);
    simhost::Host host(root.path());
    // A listing reads the root: the peers it already has stay, and only a
    // peer named with --peer is installed.
    host.boot().colorFlowInstalled.reset();
    host.boot().calendarInstalled.reset();
    for (const std::string& peer : line.peers) {
        if (peer == "calendar") host.boot().calendarInstalled = true;
        else if (peer == "colorflow") host.boot().colorFlowInstalled = true;
        else throw UsageError("unknown peer \"" + peer + "\" (calendar or colorflow)");
    }
    host.load(true);
    fs::path module = sim::moduleLibraryPath(root.path());
    auto rows = sim::installedRows(module);
    if (!rows) {
        std::cerr << "quorvel-sim hooks: the module at " << module.string()
                  << " is not loaded or publishes no table of what it installed\n";
        return 2;
    }
    std::cout << sim::formatInstalledTable(*rows);
    return 0;
}

// The preview keeps what the user designs: on the lasting root unless told
// otherwise.
std::optional<fs::path> serveRoot(const CommandLine& line) {
    if (line.root && line.temporary) throw UsageError("--root and --temporary name two roots; give one");
    if (line.root || line.temporary) return line.root;
    std::optional<fs::path> lasting = sim::root::lastingRootPath();
    if (!lasting) throw UsageError("no home folder for the lasting device root ($HOME is unset): give --root DIR or --temporary");
    return lasting;
}

int serve(const CommandLine& line) {
    expectWords(line, 0, "no words");
    DeviceRoot root(serveRoot(line));
    return sim::serve::serve(root.path(), root.temporary(), line.port.value_or(kDefaultPort), std::cout);
}

int dispatch(const CommandLine& line) {
    if (line.changed && line.command != "prefs") throw UsageError("--changed goes with prefs list");
    if (line.temporary && line.command != "serve")
        throw UsageError("--temporary goes with serve; the other commands take a temporary root unless given --root");
    if (line.command == "--help" || line.command == "-h") {
        std::cout << kHelp << "\nprefs actions:\n" << sim::prefsHelp()
                  << "\nscenario commands (one per line; docs/SIMULATOR.md has the whole language):\n"
                  << sim::scenarioCommandHelp();
        return 0;
    }
    if (line.command == "--version") {
        std::cout << "quorvel-sim " << kVersion << "\n";
        return 0;
    }
    if (line.command == "run") return run(line);
    if (line.command == "demo") return demo(line);
    if (line.command == "hooks") return hooks(line);
    if (line.command == "serve") return serve(line);
    if (line.command == "prefs")
        return sim::runPrefsTool(line.words, {line.root ? fs::absolute(*line.root) : fs::path(), line.changed});
    if (line.command.empty()) throw UsageError("say what to do: run, demo, hooks, prefs or serve");
    throw UsageError("unknown command \"" + line.command + "\"");
}

} // namespace

// The two specific handlers must come before the general one, which would catch their exceptions
// too. A ScenarioError already begins with its file and line, so it is printed without the program
// name. These failures exit with 2, which keeps 1 for expectations that did not hold.
int main(int argc, char** argv) {
    try {
        return dispatch(parseCommandLine(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "quorvel-sim: " << error.what() << "\n(quorvel-sim --help lists the commands)\n";
        return 2;
    } catch (const sim::ScenarioError& error) {
        std::cerr << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "quorvel-sim: " << error.what() << "\n";
        return 2;
    }
}
