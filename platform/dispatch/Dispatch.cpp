/*
 * Runs submitted blocks on the main run loop, on a pool of worker threads, or in strict turn on a
 * serial queue. A serial queue gives every submission a ticket under its lock, and runInTurn holds
 * each block back until serving_ reaches that ticket, whichever thread it is on. Asynchronous
 * serial blocks wait in pending_ for a single drain on a pool thread, while synchronous ones run
 * on the caller's thread. Each thread lists the queues it is running, which is how a synchronous
 * submission that would wait for itself is caught. Delayed blocks depend on the main run loop,
 * whatever their queue.
 */
#include "dispatch/Dispatch.h"

#include "foundation/Action.h"
#include "foundation/Clock.h"
#include "foundation/NSRunLoop.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The queues whose blocks the calling thread is running, innermost last.
thread_local std::vector<const OS_dispatch_queue*> runningQueues;

// Lists the queue for the length of a scope. The destructor pops the last entry, so these must
// nest and stay on one thread.
struct Running {
    explicit Running(const OS_dispatch_queue* queue) { runningQueues.push_back(queue); }
    ~Running() { runningQueues.pop_back(); }
};

// The global queue's threads. Started on first use and joined at exit;
// blocks still waiting then are dropped, as a process exit drops them.
class WorkerPool {
public:
    static WorkerPool& shared() {
        static WorkerPool pool;
        return pool;
    }

    void submit(dispatch_block_t block) {
        std::lock_guard guard(lock_);
        // Checked under the lock, so simultaneous first submissions start one set of threads. The
        // new threads then wait for the lock until the block is queued.
        if (threads_.empty())
            for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { work(); });
        queue_.push_back(std::move(block));
        wake_.notify_one();
    }

    ~WorkerPool() {
        {
            std::lock_guard guard(lock_);
            // Set under the lock so that a worker about to wait cannot miss it. The lock is
            // released before the joins, as the workers need it to wake and leave; a block already
            // running is finished first.
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

private:
    static constexpr int kThreads = 4;

    void work() {
        while (true) {
            dispatch_block_t block;
            {
                std::unique_lock guard(lock_);
                wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                block = std::move(queue_.front());
                queue_.pop_front();
            }
            // The block runs with the lock released, so it can submit more work. When it is a
            // serial queue's drain, runInTurn adds that queue to the list as well.
            Running running(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0));
            block();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<dispatch_block_t> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Gives up the reference on purpose: callers get a plain pointer that stays valid without being
// retained.
OS_dispatch_queue* immortalQueue(OS_dispatch_queue::Kind kind, const char* label) {
    OS_dispatch_queue* queue = objc::make<OS_dispatch_queue>(kind, label).leak();
    queue->makeImmortal();
    return queue;
}

[[noreturn]] void deadlock(const OS_dispatch_queue* queue) {
    objc::fatal("dispatch_sync onto the queue \"" + queue->label() +
                "\" from a block it is running would deadlock; submit asynchronously instead");
}

} // namespace

bool OS_dispatch_queue::isCurrent() const {
    if (kind_ == Kind::Main) return foundation::isMainThread();
    // The whole list is searched, not just its last entry. If a block on A synchronously runs one
    // on B, the list is A, B, and going back to A from there would wait for a block that cannot
    // finish.
    return std::find(runningQueues.begin(), runningQueues.end(), this) != runningQueues.end();
}

// Call with lock_ held. Each ticket taken must be passed to runInTurn, or every later one waits
// forever.
OS_dispatch_queue::Ticket OS_dispatch_queue::take() { return nextTicket_++; }

// With tickets 0 (async), 1 (sync) and 2 (async), the synchronous caller sleeps until serving_ is
// 1 and the drain then sleeps until it is 2. The lock is not held during the block, so the block
// may submit to this same queue asynchronously.
void OS_dispatch_queue::runInTurn(Ticket ticket, const dispatch_block_t& block) {
    {
        std::unique_lock guard(lock_);
        turn_.wait(guard, [&] { return serving_ == ticket; });
    }
    {
        Running running(this);
        block();
    }
    std::lock_guard guard(lock_);
    ++serving_;
    // Waiters wait for different tickets, so waking just one could wake the wrong one and leave
    // the next in line asleep.
    turn_.notify_all();
}

void OS_dispatch_queue::sync(const dispatch_block_t& block) {
    if (isCurrent()) deadlock(this);
    switch (kind_) {
    case Kind::Main: {
        std::mutex doneLock;
        std::condition_variable doneSignal;
        bool done = false;
        // Capturing locals by reference works because this call does not return until done is set.
        // It therefore needs the main run loop to keep turning.
        NSRunLoop::main()->enqueue([&] {
            block();
            // The signal is sent with the lock held: otherwise the waiter could see done, return
            // and destroy doneSignal while it is still in use.
            std::lock_guard guard(doneLock);
            done = true;
            doneSignal.notify_all();
        });
        std::unique_lock guard(doneLock);
        doneSignal.wait(guard, [&] { return done; });
        return;
    }
    case Kind::Global: {
        // No pool thread is involved: the caller runs the block itself, at once.
        Running running(this);
        block();
        return;
    }
    case Kind::Serial: {
        Ticket ticket;
        {
            std::lock_guard guard(lock_);
            ticket = take();
        }
        runInTurn(ticket, block);
        return;
    }
    }
}

void OS_dispatch_queue::async(dispatch_block_t block) {
    switch (kind_) {
    case Kind::Main: NSRunLoop::main()->enqueue(std::move(block)); return;
    case Kind::Global: WorkerPool::shared().submit(std::move(block)); return;
    case Kind::Serial: {
        std::lock_guard guard(lock_);
        // Taking the ticket and queueing the block under one lock keeps pending_ in ticket order.
        // The drain relies on this, since it would otherwise wait for a ticket still behind it in
        // the list.
        pending_.push_back({take(), std::move(block)});
        if (draining_) return;
        draining_ = true;
        // The drain keeps the queue alive until its blocks have run.
        objc::Ref<OS_dispatch_queue> keep(this);
        WorkerPool::shared().submit([keep] { keep->drain(); });
        return;
    }
    }
}

void OS_dispatch_queue::drain() {
    while (true) {
        Pending next;
        {
            std::lock_guard guard(lock_);
            if (pending_.empty()) {
                // Cleared under the same lock that found the list empty, so a concurrent async
                // either adds its block before this check or sees false and starts a new drain.
                draining_ = false;
                return;
            }
            next = std::move(pending_.front());
            pending_.pop_front();
        }
        runInTurn(next.ticket, next.block);
    }
}

objc::Class* OS_dispatch_queue::staticClass() {
    static objc::Class* cls =
        objc::defineClass<OS_dispatch_queue>("OS_dispatch_queue", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<OS_dispatch_queue> dispatch_queue_create(const char* label, dispatch_queue_attr_t attr) {
    if (attr != DISPATCH_QUEUE_SERIAL) objc::fatal("dispatch_queue_create: only serial queues are provided");
    return objc::make<OS_dispatch_queue>(OS_dispatch_queue::Kind::Serial, label ? label : "");
}

dispatch_queue_t dispatch_get_main_queue() {
    static OS_dispatch_queue* queue = immortalQueue(OS_dispatch_queue::Kind::Main, "com.apple.main-thread");
    return queue;
}

dispatch_queue_t dispatch_get_global_queue(long, unsigned long) {
    static OS_dispatch_queue* queue = immortalQueue(OS_dispatch_queue::Kind::Global, "com.apple.root.default-qos");
    return queue;
}

void dispatch_sync(dispatch_queue_t queue, const dispatch_block_t& block) {
    if (!queue) objc::fatal("dispatch_sync: the queue is null");
    queue->sync(block);
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
    if (!queue) objc::fatal("dispatch_async: the queue is null");
    queue->async(std::move(block));
}

dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) {
    if (when == DISPATCH_TIME_FOREVER) return DISPATCH_TIME_FOREVER;
    // Times are media-clock nanoseconds: at 2 seconds, a delta of NSEC_PER_SEC gives 3000000000. A
    // result of 0 reads as DISPATCH_TIME_NOW.
    auto base = when == DISPATCH_TIME_NOW ? int64_t(std::llround(foundation::currentMediaTime() * 1e9)) : int64_t(when);
    return dispatch_time_t(std::max<int64_t>(0, base + delta));
}

void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block) {
    if (!queue) objc::fatal("dispatch_after: the queue is null");
    // A block due at DISPATCH_TIME_FOREVER is dropped, not stored.
    if (when == DISPATCH_TIME_FOREVER) return;
    double due = when == DISPATCH_TIME_NOW ? foundation::currentMediaTime() : double(when) / 1e9;
    objc::Ref<OS_dispatch_queue> keep(queue);
    NSRunLoop::main()->schedule(due, [keep, block = std::move(block)]() mutable {
        // The timer fires on the main run loop, so a main-queue block can run right here; other
        // queues get it as an ordinary submission. The captured reference keeps the queue alive
        // until then.
        if (keep->kind() == OS_dispatch_queue::Kind::Main) block();
        else keep->async(std::move(block));
    });
}
