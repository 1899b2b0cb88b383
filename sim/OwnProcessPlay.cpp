#include "sim/OwnProcessPlay.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sim {

namespace {

// Writes all of `bytes`, then closes; false when the reader went away.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += static_cast<size_t>(count);
    }
    ::close(fd);
    return done == bytes.size();
}

} // namespace

OwnProcessResult playInOwnProcess(const std::filesystem::path& program, const std::string& scenario,
                                  const std::filesystem::path& inputFolder, const std::filesystem::path& out) {
    OwnProcessResult result;
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return result;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]), ::close(input[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, inputFolder.c_str());
    std::vector<std::string> words{program.string(), "run", "-", "--out", out.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(input[1]), ::close(output[0]);
        result.output = "cannot start " + program.string();
        return result;
    }
    // The scenario is read whole before anything plays, and is far smaller
    // than a pipe holds, so writing it first cannot wait on the output.
    // A child that ended early must not end this process with SIGPIPE.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    writeAll(input[1], scenario);
    std::signal(SIGPIPE, previous);
    char buffer[4096];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0) {
            if (errno == EINTR) continue;
            break;
        }
        result.output.append(buffer, static_cast<size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

} // namespace sim
