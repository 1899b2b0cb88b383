/*
 * Holds the process's clock and answers time queries through it. Readers take a shared reference
 * under the lock and query it outside, so a clock replaced meanwhile stays alive until they
 * finish.
 */
#include "foundation/Clock.h"

#include <mutex>

namespace foundation {

namespace {

std::mutex clockLock;

std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>(kDefaultVirtualStartSince1970);
    return clock;
}

} // namespace

VirtualClock::VirtualClock(double startSince1970, double startMediaTime)
    : startSince1970_(startSince1970), startMedia_(startMediaTime), media_(startMediaTime) {}

// Wall time is derived from media time, so the two cannot drift: started at 1000 with media time
// 5, it reads 1003 at media time 8.
double VirtualClock::secondsSince1970() const { return startSince1970_ + (mediaTime() - startMedia_); }

void VirtualClock::advanceTo(double mediaTime) {
    double current = media_.load(std::memory_order_acquire);
    // A failed exchange reloads current, so the loop ends once another thread has moved the clock
    // as far or further.
    while (mediaTime > current && !media_.compare_exchange_weak(current, mediaTime, std::memory_order_acq_rel)) {
    }
}

double SystemClock::mediaTime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::secondsSince1970() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard guard(clockLock);
    installed() = std::move(clock);
}

std::shared_ptr<Clock> clock() {
    std::lock_guard guard(clockLock);
    return installed();
}

std::shared_ptr<VirtualClock> virtualClock() { return std::dynamic_pointer_cast<VirtualClock>(clock()); }

double currentMediaTime() { return clock()->mediaTime(); }
double currentSecondsSince1970() { return clock()->secondsSince1970(); }

} // namespace foundation
