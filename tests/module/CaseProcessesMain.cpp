// The main of the test programs that load the module into the simulated
// host. The module installs itself once per process and keeps what it
// learns (the runtime store, ColorFlow's colours, its caches, the groups it
// installed) for the life of the process, as in the home-screen process of a
// device, where nothing ever resets it. So every case that boots a host has
// to be the first to do so in its process.
//
// CTest runs one case per process already. Run directly, repeated or
// filtered, a program hands each selected case to a fresh process of its
// own (itself, with the case as the filter) and reports as GoogleTest does,
// with a case's output shown when it fails, as CTest shows it.
// A run that names one case once, lists the cases, or is itself such a
// process runs in place.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Marks a process started for one case; it runs the case in place.
constexpr const char* kCaseProcessVariable = "QUORVEL_TEST_CASE_PROCESS";

struct Finished {
    int status = 0;  // as waitpid answers it
    std::string output;
};

// Runs this program again with `arguments`, its standard output and error
// read into one text. The case process must not repeat or shuffle on its
// own, whatever the environment asks.
std::optional<Finished> runSelf(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable(*entry);
        if (variable.starts_with("GTEST_REPEAT=") || variable.starts_with("GTEST_SHUFFLE=") ||
            variable.starts_with("GTEST_FILTER=") || variable.starts_with(std::string(kCaseProcessVariable) + "="))
            continue;
        environment.push_back(std::move(variable));
    }
    environment.push_back(std::string(kCaseProcessVariable) + "=1");

    std::vector<char*> argv{const_cast<char*>("/proc/self/exe")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    Finished finished;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        finished.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    while (waitpid(child, &finished.status, 0) < 0 && errno == EINTR) {}
    return finished;
}

// The full names GoogleTest's listing gives: "Suite." lines, then the
// suite's cases indented, each possibly followed by a comment.
std::vector<std::string> listedCases(const std::string& listing) {
    std::vector<std::string> cases;
    std::istringstream lines(listing);
    std::string line, suite;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (line[0] != ' ') suite = first;
        else if (!suite.empty()) cases.push_back(suite + first);
    }
    return cases;
}

bool hasFlag(const std::vector<std::string>& arguments, const std::string& name) {
    for (const std::string& argument : arguments)
        if (argument == name || argument.starts_with(name + "=")) return true;
    return false;
}

// One exact case name: nothing to match, nothing to leave out.
bool namesOneCase(const std::string& filter) { return filter.find_first_of("*?:-") == std::string::npos; }

std::string indented(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += "    " + line + "\n";
    return out;
}

std::string describeFailure(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

// Runs every case in a process of its own, `repeat` times (forever when
// negative, as GoogleTest counts), and answers the program's exit status.
int runEachInItsOwnProcess(const std::string& program, const std::vector<std::string>& cases,
                           const std::vector<std::string>& forwarded, int repeat, bool failFast) {
    std::vector<std::string> failed;
    for (int round = 0; repeat < 0 || round < repeat; ++round) {
        if (repeat != 1) std::cout << "\nRepetition " << round + 1 << " of " << program << "\n";
        std::cout << "[==========] Running " << cases.size() << " tests, each in a process of its own." << std::endl;
        int passed = 0, skipped = 0;
        for (const std::string& name : cases) {
            std::cout << "[ RUN      ] " << name << std::endl;
            std::vector<std::string> arguments = forwarded;
            arguments.push_back("--gtest_filter=" + name);
            auto start = std::chrono::steady_clock::now();
            std::optional<Finished> finished = runSelf(arguments);
            long ms = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
            bool ok = finished && WIFEXITED(finished->status) && WEXITSTATUS(finished->status) == 0;
            if (ok && finished->output.find("[  SKIPPED ] 1 test") != std::string::npos) {
                std::cout << "[  SKIPPED ] " << name << " (" << ms << " ms)" << std::endl;
                ++skipped;
            } else if (ok) {
                std::cout << "[       OK ] " << name << " (" << ms << " ms)" << std::endl;
                ++passed;
            } else {
                std::cout << indented(finished ? finished->output : "") << "[  FAILED  ] " << name << " ("
                          << (finished ? describeFailure(finished->status) : "could not start it: " + std::string(strerror(errno)))
                          << ", " << ms << " ms)" << std::endl;
                failed.push_back(name);
                if (failFast) break;
            }
        }
        std::cout << "[==========] " << cases.size() << " tests ran.\n[  PASSED  ] " << passed << " tests.\n";
        if (skipped) std::cout << "[  SKIPPED ] " << skipped << " tests.\n";
        if (!failed.empty()) {
            std::cout << "[  FAILED  ] " << failed.size() << " tests, listed below:\n";
            for (const std::string& name : failed) std::cout << "[  FAILED  ] " << name << "\n";
            std::cout << std::flush;
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    testing::InitGoogleTest(&argc, argv);

    std::string filter = GTEST_FLAG_GET(filter);
    int repeat = GTEST_FLAG_GET(repeat);
    if (std::getenv(kCaseProcessVariable) || GTEST_FLAG_GET(list_tests) || (namesOneCase(filter) && repeat == 1) ||
        hasFlag(arguments, "--gtest_internal_run_death_test"))
        return RUN_ALL_TESTS();
    if (!GTEST_FLAG_GET(output).empty()) {
        std::cerr << argv[0] << ": --gtest_output needs one test per run, as each test runs in a process of its own;"
                  << " name one with --gtest_filter, or run the suite through ctest\n";
        return 2;
    }

    // The flags GoogleTest took go to every case but the ones the runner
    // does itself; the rest are the program's own.
    std::vector<std::string> forwarded;
    for (const std::string& argument : arguments)
        if (!hasFlag({argument}, "--gtest_filter") && !hasFlag({argument}, "--gtest_repeat") &&
            !hasFlag({argument}, "--gtest_shuffle") && !hasFlag({argument}, "--gtest_random_seed"))
            forwarded.push_back(argument);

    std::vector<std::string> listing = forwarded;
    listing.push_back("--gtest_list_tests");
    listing.push_back("--gtest_filter=" + filter);
    std::optional<Finished> listed = runSelf(listing);
    if (!listed || listed->status != 0) {
        std::cerr << argv[0] << ": cannot list the tests" << (listed ? ":\n" + listed->output : "") << "\n";
        return 2;
    }
    std::vector<std::string> cases = listedCases(listed->output);
    if (cases.size() <= 1 && repeat == 1) return RUN_ALL_TESTS();
    return runEachInItsOwnProcess(argv[0], cases, forwarded, repeat, GTEST_FLAG_GET(fail_fast));
}
