#pragma once
// NSTimer: a one-shot or repeating timer on the main run loop. While it is
// scheduled the run loop holds the timer and the timer holds its target
// and user info; invalidating releases them. A non-positive interval
// becomes 0.1 ms, as on the platform. A repeating timer keeps to its
// original schedule: when it runs late past several slots it fires once
// and moves on to the next slot in the future.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <atomic>
#include <functional>

class NSTimer : public objc::Object {
public:
    static constexpr double kMinimumInterval = 0.0001;

    NSTimer() = default;
    static objc::Class* staticClass();

    // Created, not scheduled (timerWithTimeInterval:...).
    static objc::Ref<NSTimer> make(double interval, objc::Object* target, objc::SEL selector, objc::Object* userInfo,
                                   bool repeats);
    static objc::Ref<NSTimer> make(double interval, bool repeats, std::function<void(NSTimer*)> block);
    // Created and added to the main run loop (scheduledTimerWithTimeInterval:...).
    static objc::Ref<NSTimer> scheduled(double interval, objc::Object* target, objc::SEL selector,
                                        objc::Object* userInfo, bool repeats);
    static objc::Ref<NSTimer> scheduled(double interval, bool repeats, std::function<void(NSTimer*)> block);

    void invalidate();
    bool isValid() const { return valid_.load(std::memory_order_acquire); }
    // Runs the action now; a one-shot timer is then invalidated, a
    // repeating one keeps its schedule.
    void fire();
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Any object; the `userInfo` message answers it only when it is a
    // dictionary, the one kind the platform's callers read.
    objc::Object* userInfo() const { return userInfo_.get(); }
    // Media time of the next firing.
    double fireTime() const { return fireTime_; }

private:
    friend class NSRunLoop;
    void runAction();

    double interval_ = kMinimumInterval;
    bool repeats_ = false;
    std::atomic<bool> valid_{true};
    objc::Ref<objc::Object> target_;
    objc::SEL selector_ = nullptr;
    objc::Ref<objc::Object> userInfo_;
    std::function<void(NSTimer*)> block_;
    // Kept by the run loop under its lock.
    double fireTime_ = 0;
    uint64_t token_ = 0;
    bool scheduled_ = false;
};
