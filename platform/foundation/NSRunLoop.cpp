/*
 * Keeps pending work in a map ordered by due time and then arrival, with a second map from token
 * to key so an entry can be cancelled without a search. Scheduling calls fill both maps through
 * insert, and advance pops the first due entry, runs it and ends the turn. Both maps must change
 * together under lock_. Work items run with the lock released, so they can schedule or cancel more
 * work themselves.
 */
#include "foundation/NSRunLoop.h"

#include "foundation/Action.h"
#include "foundation/Clock.h"
#include "foundation/NSString.h"
#include "foundation/NSTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

NSRunLoop* NSRunLoop::main() {
    static NSRunLoop* loop = objc::makeForProcessLifetime<NSRunLoop>();
    return loop;
}

// The caller must hold lock_, which is not recursive. The sequence number breaks ties between
// equal due times, so the map keeps arrival order. Tokens start at 1, leaving 0 for an Item that
// was never queued. The notify lets a sleeping advance take up an item that falls due sooner than
// the one it waits for.
NSRunLoop::Token NSRunLoop::insert(double due, Item item) {
    Key key{due, sequence_++};
    Token token = key.second + 1;
    item.token = token;
    keys_.emplace(token, key);
    items_.emplace(key, std::move(item));
    wake_.notify_all();
    return token;
}

NSRunLoop::Token NSRunLoop::schedule(double due, std::function<void()> work) {
    Item item;
    item.work = std::move(work);
    std::lock_guard guard(lock_);
    return insert(due, std::move(item));
}

void NSRunLoop::enqueue(std::function<void()> work) { schedule(foundation::currentMediaTime(), std::move(work)); }

bool NSRunLoop::cancel(Token token) {
    std::lock_guard guard(lock_);
    auto found = keys_.find(token);
    if (found == keys_.end()) return false;
    items_.erase(found->second);
    keys_.erase(found);
    return true;
}

void NSRunLoop::performAfterDelay(objc::Object* target, objc::SEL selector, objc::Object* argument, double delay) {
    if (!target) return;
    Item item;
    item.perform = Perform{objc::Ref<objc::Object>(target), selector, objc::Ref<objc::Object>(argument)};
    double due = foundation::currentMediaTime() + std::max(0.0, delay);
    std::lock_guard guard(lock_);
    insert(due, std::move(item));
}

void NSRunLoop::cancelPerforms(objc::Object* target, std::optional<objc::SEL> selector, objc::Object* argument) {
    // Released after the lock: a release may run a dealloc that schedules.
    std::vector<Item> cancelled;
    {
        std::lock_guard guard(lock_);
        for (auto it = items_.begin(); it != items_.end();) {
            const auto& perform = it->second.perform;
            // Without a selector every perform of the target matches. With one, the argument must
            // be the same pointer, which also covers null against null, or answer isEqual.
            bool matches = perform && perform->target.get() == target &&
                           (!selector || (perform->selector == *selector &&
                                          (perform->argument.get() == argument ||
                                           objc::send(perform->argument, sdk::isEqual, argument))));
            if (!matches) {
                ++it;
                continue;
            }
            keys_.erase(it->second.token);
            cancelled.push_back(std::move(it->second));
            it = items_.erase(it);
        }
    }
}

void NSRunLoop::addTimer(NSTimer* timer) {
    if (!timer || !timer->isValid()) return;
    std::lock_guard guard(lock_);
    // A second add would queue the timer twice while token_ remembers only the later entry.
    if (timer->scheduled_) return;
    timer->scheduled_ = true;
    timer->fireTime_ = foundation::currentMediaTime() + timer->interval_;
    Item item;
    item.timer = timer;
    timer->token_ = insert(timer->fireTime_, std::move(item));
}

void NSRunLoop::fireTimer(NSTimer* timer) {
    if (!timer->isValid()) return;
    if (timer->repeats_) {
        double now = foundation::currentMediaTime();
        std::lock_guard guard(lock_);
        double interval = timer->interval_;
        // Keeps firings on the original grid and skips missed ones instead of catching up. With
        // fireTime_ 10, interval 0.5 and now 11.2, floor(2.4) + 1 is 3, so the next firing is
        // 11.5, and 10.5 and 11.0 are dropped. The loop below covers rounding that leaves next at
        // or before now.
        double next = timer->fireTime_ + interval * (std::floor((now - timer->fireTime_) / interval) + 1);
        while (next <= now) next += interval;
        timer->fireTime_ = next;
        Item item;
        item.timer = timer;
        // Queued before the action runs, so token_ already names the next firing while the action
        // executes.
        timer->token_ = insert(next, std::move(item));
    }
    timer->runAction();
    if (!timer->repeats_) timer->invalidate();
}

void NSRunLoop::run(Item& item) {
    if (item.timer) fireTimer(item.timer);
    else if (item.perform) foundation::sendAction(item.perform->target, item.perform->selector, item.perform->argument);
    else if (item.work) item.work();
}

void NSRunLoop::advance(double seconds) {
    double end = foundation::currentMediaTime() + std::max(0.0, seconds);
    std::shared_ptr<foundation::VirtualClock> virtualClock = foundation::virtualClock();
    while (true) {
        Item item;
        double due = 0;
        {
            std::unique_lock guard(lock_);
            if (virtualClock) {
                if (items_.empty() || items_.begin()->first.first > end) break;
            } else {
                double now = foundation::currentMediaTime();
                bool ready = !items_.empty() && items_.begin()->first.first <= now;
                if (!ready) {
                    // The end is tested only when nothing is due, so overdue items still run after
                    // the time is up.
                    if (now >= end) break;
                    double until = items_.empty() ? end : std::min(end, items_.begin()->first.first);
                    // The wait may end through an insert, the timeout or a spurious wake-up, so
                    // the loop checks the queue and the clock afresh each time.
                    wake_.wait_for(guard, std::chrono::duration<double>(until - now));
                    continue;
                }
            }
            auto first = items_.begin();
            due = first->first.first;
            // Moved out and erased before the lock is released, so the item can no longer be
            // cancelled or counted, and the references it holds are dropped after the turn,
            // outside the lock.
            item = std::move(first->second);
            keys_.erase(item.token);
            items_.erase(first);
        }
        if (virtualClock) virtualClock->advanceTo(due);
        itemsRun_.fetch_add(1, std::memory_order_relaxed);
        run(item);
        endTurn();
    }
    if (virtualClock) virtualClock->advanceTo(end);
    endTurn();
}

void NSRunLoop::addEndOfTurnObserver(std::function<void()> observer) { endOfTurnObservers_.push_back(std::move(observer)); }

void NSRunLoop::endTurn() {
    for (size_t i = 0; i < endOfTurnObservers_.size(); ++i) endOfTurnObservers_[i]();
}

size_t NSRunLoop::pendingCount() const {
    std::lock_guard guard(lock_);
    return items_.size();
}

void NSRunLoop::discardAll() {
    std::map<Key, Item> dropped;
    {
        std::lock_guard guard(lock_);
        // Swapping lets the timers be invalidated and the references dropped without holding
        // lock_. sequence_ keeps counting, so an old token can't match a later item.
        dropped.swap(items_);
        keys_.clear();
    }
    for (auto& [key, item] : dropped)
        if (item.timer) item.timer->invalidate();
}

objc::Class* NSRunLoop::staticClass() {
    static objc::Class* cls = objc::defineClass<NSRunLoop>("NSRunLoop", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::mainRunLoop, +[](id, SEL) { return objc::Ref<NSRunLoop>(NSRunLoop::main()); });
        objc::addMethod(meta, sdk::currentRunLoop, +[](id, SEL) { return objc::Ref<NSRunLoop>(NSRunLoop::main()); });
        // Every mode is the default mode here: nothing runs the loop in another.
        objc::addMethod(c, sdk::addTimerForMode, +[](id obj, SEL, NSTimer* timer, NSString*) {
            static_cast<NSRunLoop*>(obj)->addTimer(timer);
        });
    });
    return cls;
}
