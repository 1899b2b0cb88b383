/*
 * Checks that switching low power mode posts a notification on the switching thread, once for each
 * real change. The mode is turned on from a background queue and off from the main thread, and the
 * observer's flags keep what the latest post showed.
 */
#include "foundation/Foundation.h"

#include "dispatch/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using objc::Ref;
using objc::send;

TEST(ProcessInfo, LowPowerChangesPostOnTheChangingThreadWithTheInfoAsObject) {
    NSProcessInfo* info = send(NSProcessInfo::staticClass(), sdk::processInfo);
    std::atomic<int> posts{0};
    std::atomic<bool> objectWasInfo{false};
    std::atomic<bool> onMain{true};
    Ref<objc::Object> token = NSNotificationCenter::defaultCenter()->addObserver(
        NSProcessInfoPowerStateDidChangeNotification, nullptr, nullptr, [&](NSNotification* n) {
            objectWasInfo = n->object() == info;
            onMain = foundation::isMainThread();
            ++posts;
        });
    // The system posts from a background queue.
    std::promise<void> done;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
        info->setLowPowerModeEnabled(true);
        info->setLowPowerModeEnabled(true);  // no change, no post
        done.set_value();
    });
    // Waits for the background switch to finish, so the main thread's post surely comes last and
    // the captured locals are still alive.
    done.get_future().wait();
    EXPECT_TRUE(send(info, sdk::isLowPowerModeEnabled));
    info->setLowPowerModeEnabled(false);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    // One post for on and one for off; the repeated switch-on adds none.
    EXPECT_EQ(posts.load(), 2);
    EXPECT_TRUE(objectWasInfo.load());
    EXPECT_TRUE(onMain.load());  // the last post came from this, the main, thread
}

} // namespace
