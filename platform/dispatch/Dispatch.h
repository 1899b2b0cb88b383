#pragma once
// Dispatch queues and run-once guards.
//
// - The main queue's blocks run on the main run loop, in FIFO order with
//   everything else the loop holds.
// - A serial queue runs its blocks one at a time in submission order.
//   dispatch_sync runs the block on the calling thread once every earlier
//   submission has finished, and returns when it is done; dispatch_async
//   blocks run on the global queue's threads.
// - The global queue runs blocks on a small pool of background threads.
// Submitting synchronously to the queue the caller is already running on
// (the main queue from the main thread included) would deadlock and stops
// the process with a message instead.

#include "objc/Runtime.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

using dispatch_block_t = std::function<void()>;
using dispatch_once_t = std::once_flag;
using dispatch_time_t = uint64_t;
using dispatch_queue_attr_t = const void*;

inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = nullptr;
inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr int64_t NSEC_PER_SEC = 1000000000;

class OS_dispatch_queue : public objc::Object {
public:
    enum class Kind { Main, Serial, Global };

    OS_dispatch_queue() = default;
    OS_dispatch_queue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}
    static objc::Class* staticClass();

    Kind kind() const { return kind_; }
    const std::string& label() const { return label_; }

    void sync(const dispatch_block_t& block);
    void async(dispatch_block_t block);
    // True while the calling thread runs one of this queue's blocks (for
    // the main queue: on the main thread).
    bool isCurrent() const;

private:
    using Ticket = uint64_t;
    struct Pending {
        Ticket ticket;
        dispatch_block_t block;
    };

    Ticket take();
    void runInTurn(Ticket ticket, const dispatch_block_t& block);
    void drain();

    Kind kind_ = Kind::Serial;
    std::string label_;
    // Serial queues: submissions are served strictly in ticket order.
    std::mutex lock_;
    std::condition_variable turn_;
    Ticket nextTicket_ = 0;
    Ticket serving_ = 0;
    std::deque<Pending> pending_;
    bool draining_ = false;
};

using dispatch_queue_t = OS_dispatch_queue*;

// Runs `block` once per predicate for the life of the process; callers
// that arrive while it runs wait for it.
inline void dispatch_once(dispatch_once_t* predicate, const dispatch_block_t& block) { std::call_once(*predicate, block); }

// Only serial queues are made; the attribute must be DISPATCH_QUEUE_SERIAL.
objc::Ref<OS_dispatch_queue> dispatch_queue_create(const char* label, dispatch_queue_attr_t attr);
dispatch_queue_t dispatch_get_main_queue();
// One global queue serves every priority.
dispatch_queue_t dispatch_get_global_queue(long identifier, unsigned long flags);

void dispatch_sync(dispatch_queue_t queue, const dispatch_block_t& block);
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
// `when` comes from dispatch_time; the block is submitted to the queue
// when the main run loop's clock reaches it.
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block);
// A moment on the media clock, `delta` nanoseconds after `when`.
dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta);
