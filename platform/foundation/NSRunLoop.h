#pragma once
// The main run loop: timers, delayed performs and main-queue blocks, all
// on the process clock. There is one run loop; `currentRunLoop` answers it
// on every thread, since the platform's work all lands on the main thread.
//
// On a virtual clock, advance(seconds) moves time forward and runs, in
// order of due time (and of arrival for equal times), everything that
// falls due up to the end, setting the clock to each item's time before it
// runs; work scheduled by a callback runs in the same advance when it falls
// due in time. advance(0) runs what is due now. On the system clock,
// advance(seconds) runs the loop for that long in real time, sleeping
// until the next item falls due or new work arrives.

#include "foundation/FoundationMessages.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <vector>
#include <map>
#include <mutex>
#include <optional>

inline const NSStringConstant NSDefaultRunLoopMode{"kCFRunLoopDefaultMode"};
inline const NSStringConstant NSRunLoopCommonModes{"kCFRunLoopCommonModes"};

class NSRunLoop : public objc::Object {
public:
    using Token = uint64_t;

    NSRunLoop() = default;
    static objc::Class* staticClass();
    static NSRunLoop* main();

    // Schedules `work` at media time `due`; thread-safe.
    Token schedule(double due, std::function<void()> work);
    // Schedules `work` to run as soon as the loop turns; thread-safe, FIFO.
    void enqueue(std::function<void()> work);
    // False when it already ran or was cancelled.
    bool cancel(Token token);

    // performSelector:withObject:afterDelay: — target and argument are
    // retained until the perform runs or is cancelled.
    void performAfterDelay(objc::Object* target, objc::SEL selector, objc::Object* argument, double delay);
    // Cancels the target's pending performs; with a selector, only those of
    // that selector and an equal argument.
    void cancelPerforms(objc::Object* target, std::optional<objc::SEL> selector = std::nullopt,
                        objc::Object* argument = nullptr);

    void addTimer(NSTimer* timer);

    void advance(double seconds);
    void runDue() { advance(0); }
    // Work that runs at the end of every turn: after each item and when an
    // advance ends, as the platform commits pending layout before the loop
    // waits. Observers run on the thread that runs the loop.
    void addEndOfTurnObserver(std::function<void()> observer);
    // Items waiting, of every kind.
    size_t pendingCount() const;
    // Items run since the process started: a live driver compares two
    // readings to tell whether anything happened in between.
    uint64_t itemsRun() const { return itemsRun_.load(std::memory_order_relaxed); }
    // Drops everything waiting, so a new scenario or test starts clean
    // (timers dropped this way are invalidated).
    void discardAll();

private:
    struct Perform {
        objc::Ref<objc::Object> target;
        objc::SEL selector = nullptr;
        objc::Ref<objc::Object> argument;
    };
    struct Item {
        Token token = 0;
        std::function<void()> work;
        std::optional<Perform> perform;
        objc::Ref<NSTimer> timer;
    };
    using Key = std::pair<double, uint64_t>;

    Token insert(double due, Item item);
    void run(Item& item);
    void endTurn();
    void fireTimer(NSTimer* timer);

    std::vector<std::function<void()>> endOfTurnObservers_;  // main thread only
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<Key, Item> items_;
    std::map<Token, Key> keys_;
    uint64_t sequence_ = 0;
    std::atomic<uint64_t> itemsRun_{0};
};
