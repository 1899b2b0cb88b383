/*
 * Checks the queue functions for order, exclusion and the thread a block runs on. Serial queues
 * are tested from several threads at once, and the main queue is tested by turning the main run
 * loop by hand, because its blocks run only when that loop turns. Results are read after a join, a
 * sync or a future, so the tests do not race with the blocks they check.
 */
#include "dispatch/Dispatch.h"
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

TEST(Dispatch, OnceRunsOnceAndLateCallersWaitForIt) {
    dispatch_once_t once;
    std::atomic<int> runs{0};
    std::atomic<int> sawFinished{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            dispatch_once(&once, [&] {
                // The pause keeps the first block running while the other threads arrive. A caller
                // that returned early would read 0 below and be missing from sawFinished.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++runs;
            });
            if (runs.load() == 1) ++sawFinished;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sawFinished.load(), 8);
}

TEST(Dispatch, SerialSyncRunsOnTheCallersThreadOneAtATime) {
    objc::Ref<OS_dispatch_queue> queue = dispatch_queue_create("com.HVFormatLabel.queue", DISPATCH_QUEUE_SERIAL);
    std::thread::id ranOn;
    dispatch_sync(queue, [&] { ranOn = std::this_thread::get_id(); });
    // A sync block on an idle serial queue borrows the calling thread instead of moving to a
    // worker.
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    int inside = 0, maxInside = 0, total = 0;  // guarded by the queue alone
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                dispatch_sync(queue, [&] {
                    // If two blocks overlapped, inside could reach 2 and maxInside would keep it.
                    // The plain ints have no lock of their own, so lost updates could also pull
                    // total below 4 * 200 = 800.
                    maxInside = std::max(maxInside, ++inside);
                    ++total;
                    --inside;
                });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total, 800);
    EXPECT_EQ(maxInside, 1);
}

TEST(Dispatch, SerialAsyncKeepsOrderWithLaterSyncSubmissions) {
    objc::Ref<OS_dispatch_queue> queue = dispatch_queue_create("serial", DISPATCH_QUEUE_SERIAL);
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) dispatch_async(queue, [&order, i] { order.push_back(i); });
    dispatch_sync(queue, [&] { order.push_back(50); });  // waits for every earlier block
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(Dispatch, SyncOntoTheRunningQueueStopsInsteadOfDeadlocking) {
    objc::Ref<OS_dispatch_queue> queue = dispatch_queue_create("self", DISPATCH_QUEUE_SERIAL);
    // A death test runs its statement in a child process, so the abort leaves this one alive. The
    // text must match the message printed before it.
    EXPECT_DEATH(dispatch_sync(queue, [&] { dispatch_sync(queue, [] {}); }), "would deadlock");
    EXPECT_DEATH(dispatch_sync(dispatch_get_main_queue(), [] {}), "would deadlock");
}

TEST(Dispatch, MainQueueWorkRunsOnTheMainLoopAndAfterItsDelay) {
    // The main loop is shared by the whole process, so work left by an earlier test is dropped
    // first.
    NSRunLoop::main()->discardAll();
    std::vector<std::string> order;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 2), dispatch_get_main_queue(),
                   [&] { order.push_back("after"); });
    dispatch_async(dispatch_get_main_queue(), [&] { order.push_back("async"); });
    // A background thread waits for its main-queue sync block to run here.
    auto background = std::async(std::launch::async, [&] {
        // This blocks the background thread until the main thread turns its loop. Waiting on the
        // future without runDue would hang both.
        dispatch_sync(dispatch_get_main_queue(), [&] { order.push_back("sync"); });
    });
    while (background.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) NSRunLoop::main()->runDue();
    // The async block was queued before the background thread existed, which fixes the order. The
    // delayed block is still absent, as its half second passes only with advance.
    EXPECT_EQ(order, (std::vector<std::string>{"async", "sync"}));
    NSRunLoop::main()->advance(0.5);
    EXPECT_EQ(order.back(), "after");
}

TEST(Dispatch, GlobalQueueRunsOffTheMainThread) {
    // The promise carries the answer back, so the expectation runs on the test's thread and get
    // waits for the block.
    std::promise<bool> onMain;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [&] { onMain.set_value(foundation::isMainThread()); });
    EXPECT_FALSE(onMain.get_future().get());
    EXPECT_TRUE(dispatch_get_global_queue(0, 0)->kind() == OS_dispatch_queue::Kind::Global);
}

} // namespace
