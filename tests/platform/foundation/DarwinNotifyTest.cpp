#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

extern char** environ;

namespace {

class DarwinNotifyTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvnXXXXXX";
        root = mkdtemp(pattern);
        foundation::setDeviceRoot(root);
        NSRunLoop::main()->discardAll();
    }
    void TearDown() override {
        for (auto token : tokens) center.removeObserver(token);
        foundation::setDeviceRoot("/");
        std::filesystem::remove_all(root);
    }
    // Turns the main loop until `done` holds or five real seconds pass.
    template <class Done>
    bool runUntil(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            NSRunLoop::main()->runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    std::filesystem::path root;
    foundation::DarwinNotifyCenter& center = foundation::DarwinNotifyCenter::shared();
    std::vector<foundation::DarwinNotifyCenter::Token> tokens;
};

TEST_F(DarwinNotifyTest, InProcessPostsArriveWhenTheMainLoopTurns) {
    std::vector<std::string> heard;
    tokens.push_back(center.addObserver("com.halvane.quorvel.prefschanged", [&](const std::string& n) { heard.push_back(n); }));
    tokens.push_back(center.addObserver("other", [&](const std::string& n) { heard.push_back(n); }));
    center.post("com.halvane.quorvel.prefschanged");
    EXPECT_TRUE(heard.empty());
    NSRunLoop::main()->runDue();
    EXPECT_EQ(heard, std::vector<std::string>{"com.halvane.quorvel.prefschanged"});
}

TEST_F(DarwinNotifyTest, PostsOfOneNameWaitingForTheLoopAreDeliveredOnce) {
    std::map<std::string, int> heard;
    for (const char* name : {"flood", "flood", "quiet"})
        tokens.push_back(center.addObserver(name, [&](const std::string& n) { ++heard[n]; }));
    for (int i = 0; i < 10000; ++i) center.post("flood");
    center.post("quiet");
    NSRunLoop::main()->runDue();
    EXPECT_EQ(heard, (std::map<std::string, int>{{"flood", 2}, {"quiet", 1}}));  // once per observer

    // The next turn hears the next posts; a delivery the loop dropped unrun
    // holds nothing back.
    center.post("flood");
    NSRunLoop::main()->discardAll();
    center.post("flood");
    NSRunLoop::main()->runDue();
    EXPECT_EQ(heard["flood"], 4);
}

TEST_F(DarwinNotifyTest, APostRemovesOnlyStaleSockets) {
    namespace fs = std::filesystem;
    tokens.push_back(center.addObserver("x", [](const std::string&) {}));
    fs::path folder = root / "var/run/quorvel-notify";
    std::ofstream(folder / "12345.sock") << "a regular file with a socket's name";
    // A socket whose process has gone: bound, then closed.
    auto bindAndClose = [](const fs::path& path) {
        int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    bindAndClose(folder / "99999.sock");
    center.post("x");
    EXPECT_TRUE(fs::is_regular_file(folder / "12345.sock"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "99999.sock")));
    EXPECT_TRUE(fs::exists(folder / (std::to_string(::getpid()) + ".sock")));  // our own, listening
}

TEST_F(DarwinNotifyTest, APostFromAnotherProcessReachesThisOne) {
    std::atomic<int> heard{0};
    tokens.push_back(center.addObserver("com.halvane.quorvel.prefschanged", [&](const std::string&) { ++heard; }));
    pid_t child = 0;
    std::string rootText = root.string();
    const char* argv[] = {QUORVEL_NOTIFY_POST, rootText.c_str(), "com.halvane.quorvel.prefschanged", nullptr};
    ASSERT_EQ(posix_spawn(&child, QUORVEL_NOTIFY_POST, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(runUntil([&] { return heard.load() == 1; }));
}

} // namespace
