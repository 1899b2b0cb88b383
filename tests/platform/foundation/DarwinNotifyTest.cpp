#include "foundation/Foundation.h"
#include "sim/root/DeviceLayout.h"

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
#include <optional>
#include <vector>
#include <thread>

extern char** environ;

namespace {

class DarwinNotifyTest : public testing::Test {
protected:
    void SetUp() override {
        foundation::setDeviceRoot(root);
        NSRunLoop::main()->discardAll();
    }
    void TearDown() override {
        for (auto token : tokens) center.removeObserver(token);
        foundation::setDeviceRoot("/");
    }
    // Turns the main loop until `done` holds; false when it has not after
    // 30 real seconds, which only a stuck or dropped delivery takes (a busy
    // machine can take seconds to drain a flood of datagrams).
    template <class Done>
    bool runUntil(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            NSRunLoop::main()->runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Runs the posting helper with these words after the root; true when it
    // exited with 0.
    bool runHelper(std::vector<std::string> words) {
        std::string rootText = root.string();
        std::vector<char*> argv{const_cast<char*>(QUORVEL_NOTIFY_POST), rootText.data()};
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, QUORVEL_NOTIFY_POST, nullptr, nullptr, argv.data(), environ) != 0) return false;
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    static std::string hex(const std::string& bytes) {
        std::string out;
        for (unsigned char byte : bytes) {
            const char* digits = "0123456789abcdef";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
        return out;
    }

    sim::root::TemporaryRoot temporaryRoot;
    std::filesystem::path root = temporaryRoot.path();
    foundation::DarwinNotifyCenter& center = foundation::DarwinNotifyCenter::shared();
    std::vector<foundation::DarwinNotifyCenter::Token> tokens;
};

TEST_F(DarwinNotifyTest, InProcessPostsArriveWhenTheMainLoopTurns) {
    std::vector<std::string> heard;
    tokens.push_back(center.addObserver("com.halvane.quorvel.prefschanged", [&](const std::string& n) { heard.push_back(n); }));
    tokens.push_back(center.addObserver("other", [&](const std::string& n) { heard.push_back(n); }));
    center.post("com.halvane.quorvel.prefschanged");
    // Posting only queues the delivery; no observer is called from inside post.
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
    // Once the child has exited with status 0 its post has been made, so the polling below waits
    // only for delivery.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(runUntil([&] { return heard.load() == 1; }));
}

// Each row: a name a careless observer listens for, and the datagram a
// process of the root sends. None is a well-formed name, so none is heard,
// not even as a name cut to its first 1024 bytes.
TEST_F(DarwinNotifyTest, DatagramsThatAreNoWellFormedNameAreIgnored) {
    std::string longest(1024, 'a');
    struct Row {
        std::string observed, sent;
    } rows[] = {
        {longest, longest + "a"},                // too long: would arrive cut short
        {"with\x01control", "with\x01control"},
        {"line\nbreak", "line\nbreak"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"\xff\xfe", "\xff\xfe"},              // not UTF-8
        {"\xc0\xaf", "\xc0\xaf"},              // an overlong "/"
        {"\xed\xa0\x80", "\xed\xa0\x80"},      // a surrogate
    };
    std::map<std::string, int> heard;
    for (const Row& row : rows)
        tokens.push_back(center.addObserver(row.observed, [&](const std::string& name) { ++heard[name]; }));
    tokens.push_back(center.addObserver("done", [&](const std::string& name) { ++heard[name]; }));
    for (const Row& row : rows) {
        center.post(row.sent);  // refused here too
        ASSERT_TRUE(runHelper({"--raw", "1", hex(row.sent)}));
    }
    // Datagrams of one folder arrive in order: once "done" is heard, every
    // row before it has been taken or dropped.
    ASSERT_TRUE(runHelper({"done"}));
    EXPECT_TRUE(runUntil([&] { return heard["done"] == 1; }));
    NSRunLoop::main()->runDue();
    heard.erase("done");
    EXPECT_TRUE(heard.empty());
}

// A well-formed name counts only when it comes from a socket of this
// root's folder, sent by the process the socket's name names.
TEST_F(DarwinNotifyTest, NamesFromOutsideTheDeviceRootAreIgnored) {
    namespace fs = std::filesystem;
    const std::string name = "com.halvane.quorvel.prefschanged";
    int heard = 0, done = 0;
    tokens.push_back(center.addObserver(name, [&](const std::string&) { ++heard; }));
    tokens.push_back(center.addObserver("done", [&](const std::string&) { ++done; }));
    fs::path folder = root / "var/run/quorvel-notify";
    fs::path ours = folder / (std::to_string(::getpid()) + ".sock");
    ASSERT_TRUE(fs::exists(fs::symlink_status(ours)));
    auto addressOf = [](const fs::path& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    };
    fs::create_directories(root / "elsewhere");
    std::vector<std::optional<fs::path>> senders = {
        std::nullopt,                                                  // no address at all
        root / "elsewhere" / (std::to_string(::getpid()) + ".sock"),   // outside the folder
        folder / "1.sock",                                             // in the folder, but not this process's
    };
    for (const auto& sender : senders) {
        int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        if (sender) {
            sockaddr_un self = addressOf(*sender);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
        }
        sockaddr_un target = addressOf(ours);
        EXPECT_EQ(::sendto(fd, name.data(), name.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target), ssize_t(name.size()));
        ::close(fd);
        if (sender) ::unlink(sender->c_str());
    }
    ASSERT_TRUE(runHelper({"done"}));
    EXPECT_TRUE(runUntil([&] { return done == 1; }));
    NSRunLoop::main()->runDue();
    EXPECT_EQ(heard, 0);
}

// A flood of garbage is dropped by the receiving thread: the main loop
// stays free, and the next real name arrives.
TEST_F(DarwinNotifyTest, AFloodOfGarbageDoesNotHoldBackTheNextName) {
    int done = 0;
    tokens.push_back(center.addObserver("done", [&](const std::string&) { ++done; }));
    ASSERT_TRUE(runHelper({"--raw", "20000", hex("\x01\xff garbage")}));
    ASSERT_TRUE(runHelper({"done"}));
    EXPECT_TRUE(runUntil([&] { return done == 1; }));
}

} // namespace
