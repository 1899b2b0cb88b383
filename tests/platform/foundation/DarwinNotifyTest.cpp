/*
 * Tests named notifications within one process and between two. The fixture points the device root
 * at a fresh temporary directory, and the child process is given the same path, so both sides meet
 * there. Observers are called when the main run loop turns, so each test posts first and then
 * turns the loop before it looks at what was heard.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

class DarwinNotifyTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qvnXXXXXX";
        root = mkdtemp(pattern);
        foundation::setDeviceRoot(root);
        NSRunLoop::main()->discardAll();
    }
    void TearDown() override {
        // The callbacks capture locals of a test body that has already returned, and the centre
        // outlives the test. Leaving one registered would let a later post use dead variables.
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
        // Asking once more counts a condition that came true during the last turn before the
        // deadline.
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
    // Posting only queues the delivery; no observer is called from inside post.
    EXPECT_TRUE(heard.empty());
    NSRunLoop::main()->runDue();
    EXPECT_EQ(heard, std::vector<std::string>{"com.halvane.quorvel.prefschanged"});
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

} // namespace
