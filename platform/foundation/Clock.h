#pragma once
// The one clock of the process. The media clock (monotonic seconds, what
// CACurrentMediaTime answers) and the wall clock ("now", NSDate) read the
// same source, so they always move together. Tests and scenarios install a
// virtual clock that moves only when the main run loop advances it; a live
// run installs the system clock.

#include <atomic>
#include <chrono>
#include <memory>

namespace foundation {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double mediaTime() const = 0;          // seconds, monotonic
    virtual double secondsSince1970() const = 0;   // wall-clock date
};

class VirtualClock final : public Clock {
public:
    // The wall clock reads `startSince1970` while the media clock reads
    // `startMediaTime`.
    explicit VirtualClock(double startSince1970, double startMediaTime = 0);
    double mediaTime() const override { return media_.load(std::memory_order_acquire); }
    double secondsSince1970() const override;
    // Moves time forward to `mediaTime`; an earlier time leaves it as it is.
    void advanceTo(double mediaTime);

private:
    double startSince1970_;
    double startMedia_;
    std::atomic<double> media_;
};

class SystemClock final : public Clock {
public:
    double mediaTime() const override;
    double secondsSince1970() const override;
};

// 2026-12-18 09:41:00 UTC, the moment a fresh virtual clock starts at.
inline constexpr double kDefaultVirtualStartSince1970 = 1797586860.0;

// The process starts on a virtual clock at kDefaultVirtualStartSince1970
// with media time 0.
void setClock(std::shared_ptr<Clock> clock);
std::shared_ptr<Clock> clock();
// The installed clock if it is virtual, else null.
std::shared_ptr<VirtualClock> virtualClock();

double currentMediaTime();
double currentSecondsSince1970();

} // namespace foundation
