/*
 * Builds timers around either a target and selector or a block, runs their action and tears them
 * down. Both kinds share one path: fire() checks validity, runAction() picks the block or the
 * target, and a one-shot timer then goes through invalidate(). The run loop keeps the schedule,
 * and staticClass() exposes the same functions as Objective-C messages.
 */
#include "foundation/NSTimer.h"

#include "foundation/Action.h"
#include "foundation/Clock.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSRunLoop.h"

namespace {

NSTimer* self(objc::id obj) { return static_cast<NSTimer*>(obj); }

// Written as a positive test so that NaN, which fails every comparison, also becomes the minimum
// along with zero and negative intervals.
double sanitised(double interval) { return interval > 0 ? interval : NSTimer::kMinimumInterval; }

} // namespace

objc::Ref<NSTimer> NSTimer::make(double interval, objc::Object* target, objc::SEL selector, objc::Object* userInfo,
                                 bool repeats) {
    auto timer = objc::make<NSTimer>();
    timer->interval_ = sanitised(interval);
    timer->repeats_ = repeats;
    timer->target_ = target;
    timer->selector_ = selector;
    timer->userInfo_ = userInfo;
    return timer;
}

objc::Ref<NSTimer> NSTimer::make(double interval, bool repeats, std::function<void(NSTimer*)> block) {
    auto timer = objc::make<NSTimer>();
    timer->interval_ = sanitised(interval);
    timer->repeats_ = repeats;
    timer->block_ = std::move(block);
    return timer;
}

objc::Ref<NSTimer> NSTimer::scheduled(double interval, objc::Object* target, objc::SEL selector,
                                      objc::Object* userInfo, bool repeats) {
    auto timer = make(interval, target, selector, userInfo, repeats);
    NSRunLoop::main()->addTimer(timer);
    return timer;
}

objc::Ref<NSTimer> NSTimer::scheduled(double interval, bool repeats, std::function<void(NSTimer*)> block) {
    auto timer = make(interval, repeats, std::move(block));
    NSRunLoop::main()->addTimer(timer);
    return timer;
}

// The exchange lets a single caller through, so a second call, or one made from inside the timer's
// own action, returns at once. The flag drops before the references do, so a later fire() stops at
// its validity check. Releasing the target here also ends a cycle in which the target holds the
// timer.
void NSTimer::invalidate() {
    if (!valid_.exchange(false, std::memory_order_acq_rel)) return;
    NSRunLoop::main()->cancel(token_);
    // The action may be running right now; it holds its own references.
    target_ = nullptr;
    userInfo_ = nullptr;
    block_ = nullptr;
}

// The action may invalidate this timer, which drops the run loop's hold and clears the members, so
// the timer itself is retained while the action runs.
void NSTimer::runAction() {
    objc::Ref<NSTimer> keep(this);
    if (block_) {
        // Called through a copy, because invalidate() empties block_ and would destroy the
        // callable while it is still executing.
        auto block = block_;
        block(this);
    } else if (target_) {
        objc::Ref<objc::Object> target = target_;
        foundation::sendAction(target, selector_, this);
    }
}

void NSTimer::fire() {
    if (!isValid()) return;
    runAction();
    if (!repeats_) invalidate();
}

objc::Class* NSTimer::staticClass() {
    static objc::Class* cls = objc::defineClass<NSTimer>("NSTimer", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats,
                        +[](id, SEL, NSTimeInterval interval, id target, SEL selector, id userInfo, bool repeats) {
                            return NSTimer::scheduled(interval, target, selector, userInfo, repeats);
                        });
        objc::addMethod(meta, sdk::timerWithTimeIntervalTargetSelectorUserInfoRepeats,
                        +[](id, SEL, NSTimeInterval interval, id target, SEL selector, id userInfo, bool repeats) {
                            return NSTimer::make(interval, target, selector, userInfo, repeats);
                        });
        objc::addMethod(meta, sdk::scheduledTimerWithTimeIntervalRepeatsBlock,
                        +[](id, SEL, NSTimeInterval interval, bool repeats, std::function<void(NSTimer*)> block) {
                            return NSTimer::scheduled(interval, repeats, std::move(block));
                        });
        objc::addMethod(c, sdk::invalidate, objc::implementation<&NSTimer::invalidate>);
        objc::addMethod(c, sdk::isValid, objc::implementation<&NSTimer::isValid>);
        objc::addMethod(c, sdk::fire, objc::implementation<&NSTimer::fire>);
        objc::addMethod(c, sdk::timeInterval, objc::implementation<&NSTimer::timeInterval>);
        objc::addMethod(c, sdk::userInfo, +[](id obj, SEL) {
            return objc::Ref<NSDictionary>(dynamic_cast<NSDictionary*>(self(obj)->userInfo()));
        });
        objc::addMethod(c, sdk::fireDate, +[](id obj, SEL) {
            // Fire times are on the media clock, so the remaining time is carried over to the wall
            // clock: with a fire time of 105, a media time of 100 and a wall time of 1000, the
            // date is 1005.
            double ahead = self(obj)->fireTime() - foundation::currentMediaTime();
            return NSDate::withTimeIntervalSince1970(foundation::currentSecondsSince1970() + ahead);
        });
    });
    return cls;
}
