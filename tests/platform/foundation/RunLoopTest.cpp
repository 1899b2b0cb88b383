/*
 * Queues work on the main run loop and checks when, and in what order, it runs. Nothing queued
 * runs until a test calls advance or runDue; a Ticker action then appends its tag and the current
 * media time to the fixture's journal, which the test compares with the expected order and times.
 * The loop outlives each test, so the fixture empties it and installs its own virtual clock before
 * the test, then empties it again and replaces the clock afterwards. One test swaps in the system
 * clock and spends real time.
 */
#include "foundation/Foundation.h"

#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using objc::Ref;
using objc::send;

// A target whose actions note the media time they ran at.
class Ticker : public objc::Object {
public:
    static objc::Class* staticClass();
    // Borrowed from the fixture. The tick, update and takeArgument actions use it without a null
    // check, so it must be set before any of them runs; ticker() does that.
    std::vector<std::pair<std::string, double>>* journal = nullptr;
    std::string tag;
    // A copy of the text rather than a reference to the object, so the retain test can still see
    // the argument being released.
    std::string lastArgument;  // the text of the last argument received
};

const objc::Message<void(NSTimer*)> tick{"tick:"};
const objc::Message<void()> update{"update"};
const objc::Message<void(objc::id)> takeArgument{"takeArgument:"};
// Returns a double where the other actions return nothing; the signature test relies on that
// difference.
const objc::Message<double()> wrongShape{"wrongShape"};

// The class is defined on the first call and kept in a static, so later calls return the same one.
// The unary plus on each lambda turns it into a plain function pointer, which works because none
// of them captures anything; state has to come through self.
objc::Class* Ticker::staticClass() {
    static objc::Class* cls = objc::defineClass<Ticker>("TestTicker", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c, tick, +[](objc::id self, objc::SEL, NSTimer*) {
            auto* t = static_cast<Ticker*>(self);
            t->journal->push_back({t->tag + ".tick", foundation::currentMediaTime()});
        });
        objc::addMethod(c, update, +[](objc::id self, objc::SEL) {
            auto* t = static_cast<Ticker*>(self);
            t->journal->push_back({t->tag + ".update", foundation::currentMediaTime()});
        });
        objc::addMethod(c, takeArgument, +[](objc::id self, objc::SEL, objc::id argument) {
            auto* t = static_cast<Ticker*>(self);
            t->lastArgument = stringText(argument);
            t->journal->push_back({t->tag + ".arg", foundation::currentMediaTime()});
        });
        objc::addMethod(c, wrongShape, +[](objc::id, objc::SEL) { return 1.0; });
    });
    return cls;
}

// 2026-12-18 12:00:45 UTC.
constexpr double kAt120045 = 1797598845.0;

class RunLoopTest : public testing::Test {
protected:
    void SetUp() override {
        // Media time starts at 100, far from the wall time, so a mix-up of the two clocks shows in
        // the numbers.
        clock = std::make_shared<foundation::VirtualClock>(kAt120045, 100.0);
        foundation::setClock(clock);
        loop->discardAll();
    }
    void TearDown() override {
        // Queued work may hold Tickers that point at the journal, so it is dropped here, before
        // the fixture's members are destroyed.
        loop->discardAll();
        foundation::setClock(std::make_shared<foundation::VirtualClock>(foundation::kDefaultVirtualStartSince1970));
    }
    Ref<Ticker> ticker(const std::string& tag) {
        auto t = objc::make<Ticker>();
        t->tag = tag;
        t->journal = &journal;
        return t;
    }
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (const auto& entry : journal) out.push_back(entry.first);
        return out;
    }

    std::shared_ptr<foundation::VirtualClock> clock;
    NSRunLoop* loop = NSRunLoop::main();
    std::vector<std::pair<std::string, double>> journal;
};

TEST_F(RunLoopTest, MediaClockAndNowMoveTogether) {
    double date = send(send(NSDate::staticClass(), sdk::date), sdk::timeIntervalSince1970);
    EXPECT_EQ(date, kAt120045);
    EXPECT_EQ(foundation::currentMediaTime(), 100.0);
    loop->advance(2.5);
    EXPECT_EQ(foundation::currentMediaTime(), 102.5);
    EXPECT_EQ(NSDate::now()->timeIntervalSince1970(), kAt120045 + 2.5);
}

TEST_F(RunLoopTest, TimersDelaysAndBlocksRunInTimeOrder) {
    auto t = ticker("t");
    // Queued out of time order on purpose. From media time 100 the due times are 101 for the
    // timer, 100.5 for the first perform, and 100 for both the block and the last perform, which
    // keep the order they were queued in.
    NSTimer::scheduled(1.0, t, tick.sel(), nullptr, false);
    send(t, sdk::performSelectorWithObjectAfterDelay, update.sel(), nullptr, 0.5);
    dispatch_async(dispatch_get_main_queue(), [&] { journal.push_back({"block", foundation::currentMediaTime()}); });
    send(t, sdk::performSelectorWithObjectAfterDelay, update.sel(), nullptr, 0.0);  // still queued, after the block
    EXPECT_TRUE(journal.empty());
    uint64_t itemsBefore = loop->itemsRun();
    loop->advance(2);
    EXPECT_EQ(tags(), (std::vector<std::string>{"block", "t.update", "t.update", "t.tick"}));
    EXPECT_EQ(journal[2].second, 100.5);
    EXPECT_EQ(journal[3].second, 101.0);
    EXPECT_EQ(loop->pendingCount(), 0u);
    // A turn with nothing to run counts nothing: a live driver can tell.
    EXPECT_EQ(loop->itemsRun() - itemsBefore, 4u);
    loop->advance(1);
    EXPECT_EQ(loop->itemsRun() - itemsBefore, 4u);
}

TEST_F(RunLoopTest, TimerForTheNextWholeMinuteFiresAtTwelveOhOne) {
    Ref<NSDateComponents> parts = send(NSCalendar::current(), sdk::componentsFromDate, NSCalendarUnitSecond, NSDate::now().get());
    NSInteger seconds = send(parts, sdk::second);
    ASSERT_EQ(seconds, 45);
    auto t = ticker("label");
    // At second 45 the delay is (60 - 45) % 60 = 15. The modulo turns a start on second 0 into a
    // delay of 0 instead of 60.
    send(t, sdk::performSelectorWithObjectAfterDelay, update.sel(), nullptr, double((60 - seconds) % 60));
    loop->advance(14.999);
    EXPECT_TRUE(journal.empty());
    loop->advance(0.001);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(send(NSCalendar::current(), sdk::componentFromDate, NSCalendarUnitMinute, NSDate::now().get()), 1);
    EXPECT_EQ(send(NSCalendar::current(), sdk::componentFromDate, NSCalendarUnitSecond, NSDate::now().get()), 0);
}

TEST_F(RunLoopTest, RepeatingTimersKeepTheirScheduleAndSkipMissedSlots) {
    auto t = ticker("t");
    Ref<NSTimer> timer = send(NSTimer::staticClass(), sdk::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats,
                              1.0, t.get(), tick.sel(), nullptr, true);
    // One advance fires every slot it covers, each at its own time.
    loop->advance(3.5);
    // Starting at 100, an advance of 3.5 covers the slots at 101, 102 and 103 and leaves the clock
    // at 103.5.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[2].second, 103.0);
    // Time jumping past several slots without the loop running fires once,
    // then the timer is back on its grid.
    journal.clear();
    // Moves the clock alone, past the slots at 104, 105, 106 and 107. The single late firing notes
    // 107.2, and the next one is due at 108 rather than 108.2.
    clock->advanceTo(107.2);
    loop->runDue();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].second, 107.2);
    EXPECT_EQ(timer->fireTime(), 108.0);
    send(timer, sdk::invalidate);
    EXPECT_FALSE(send(timer, sdk::isValid));
    loop->advance(5);
    EXPECT_EQ(journal.size(), 1u);
}

// The inner scope drops the test's own reference, leaving the timer to keep the Ticker alive. The
// timer is still held at the end, so the empty weak reference shows that invalidation releases the
// target, not the destruction of the timer.
TEST_F(RunLoopTest, TimersRetainTheirTargetUntilInvalidated) {
    objc::Weak<Ticker> weak;
    Ref<NSTimer> timer;
    {
        auto t = ticker("t");
        weak = t;
        timer = NSTimer::scheduled(0, t, tick.sel(), nullptr, false);  // 0 becomes 0.1 ms
    }
    EXPECT_NE(weak.lock(), nullptr);
    EXPECT_EQ(timer->timeInterval(), NSTimer::kMinimumInterval);
    loop->advance(0.0001);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(timer->isValid());  // a one-shot timer invalidates itself
    EXPECT_EQ(weak.lock(), nullptr);
}

// Firings fall at 100.25, 100.5, 100.75 and 101.0, so one due exactly at the end of the advance
// still runs. The fourth queues a fifth for 101.25, which waits for the next advance. Quarters are
// exact in binary, so the times carry no rounding.
TEST_F(RunLoopTest, ACallbackReschedulingItselfFiresAgainWithinTheSameAdvance) {
    int fired = 0;
    std::function<void()> again = [&] {
        ++fired;
        if (fired < 5) loop->schedule(foundation::currentMediaTime() + 0.25, again);
    };
    loop->schedule(foundation::currentMediaTime() + 0.25, again);
    loop->advance(1.0);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(foundation::currentMediaTime(), 101.0);
    loop->advance(0.25);
    EXPECT_EQ(fired, 5);
}

TEST_F(RunLoopTest, DelayedPerformsRetainTargetAndArgumentAndCanBeCancelled) {
    objc::Weak<objc::Object> weakArgument;
    auto t = ticker("t");
    {
        auto argument = NSString::from("payload");
        weakArgument = objc::Weak<objc::Object>(argument.get());
        send(t, sdk::performSelectorWithObjectAfterDelay, takeArgument.sel(), argument, 1.0);
    }
    EXPECT_NE(weakArgument.lock(), nullptr);
    auto other = ticker("other");
    send(other, sdk::performSelectorWithObjectAfterDelay, update.sel(), nullptr, 1.0);
    // Cancelling goes by target: the perform queued for t at the same due time must still run.
    send(objc::Object::staticClass(), sdk::cancelPreviousPerformRequestsWithTarget, other.get());
    loop->advance(1.0);
    EXPECT_EQ(tags(), std::vector<std::string>{"t.arg"});
    EXPECT_EQ(t->lastArgument, "payload");
    EXPECT_EQ(weakArgument.lock(), nullptr);
}

TEST_F(RunLoopTest, AnActionWithAnotherSignatureIsAProgrammingError) {
    auto t = ticker("t");
    send(t, sdk::performSelectorWithObjectAfterDelay, wrongShape.sel(), nullptr, 0);
    // The death check runs the loop in a child process. The perform stays queued in this one until
    // TearDown discards it.
    EXPECT_DEATH(loop->runDue(), "wrongShape");
}

TEST_F(RunLoopTest, MainQueueBlocksFromOtherThreadsRunInOrderOnTheMainThread) {
    std::vector<int> order;
    std::atomic<bool> allOnMain{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                dispatch_async(dispatch_get_main_queue(), [&, t, i] {
                    if (!foundation::isMainThread()) allOnMain = false;
                    order.push_back(t * 1000 + i);
                });
        });
    for (auto& thread : threads) thread.join();
    loop->runDue();
    ASSERT_EQ(order.size(), 400u);
    EXPECT_TRUE(allOnMain.load());
    // Each thread's own blocks keep their FIFO order.
    std::vector<int> last(4, -1);
    for (int value : order) {
        EXPECT_GT(value % 1000, last[size_t(value / 1000)]);
        last[size_t(value / 1000)] = value % 1000;
    }
}

TEST_F(RunLoopTest, LiveClockRunsForRealTime) {
    foundation::setClock(std::make_shared<foundation::SystemClock>());
    bool ran = false;
    loop->schedule(foundation::currentMediaTime() + 0.02, [&] { ran = true; });
    double start = foundation::currentMediaTime();
    // With the system clock, advance has to wait out the 0.05 seconds, well past the callback due
    // at 0.02.
    loop->advance(0.05);
    EXPECT_TRUE(ran);
    EXPECT_GE(foundation::currentMediaTime() - start, 0.05);
}

} // namespace
