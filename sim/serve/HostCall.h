#pragma once
// Handing work from an HTTP thread to the host's thread. The host is
// main-thread only: a request's work is queued on the main run loop, runs
// there between the host's own timers and animations, and the HTTP thread
// waits for its answer.

#include "foundation/NSRunLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace sim::serve {

// The answer of `work`, run on the main run loop; nothing when the loop
// did not start it within `patience` (the host is stopping or busy), and
// then it never runs, so a request answered 503 changed nothing. Work the
// loop has started is waited for. `work` holds what it needs by value.
template <class R>
std::optional<R> callOnHost(std::function<R()> work, std::chrono::milliseconds patience) {
    enum State { Waiting, Started, GivenUp };
    struct Call {
        std::atomic<State> state{Waiting};
        std::promise<R> answer;
    };
    auto call = std::make_shared<Call>();
    std::future<R> future = call->answer.get_future();
    NSRunLoop::main()->enqueue([call, work = std::move(work)] {
        State waiting = Waiting;
        if (!call->state.compare_exchange_strong(waiting, Started)) return;
        try {
            call->answer.set_value(work());
        } catch (...) {
            call->answer.set_exception(std::current_exception());
        }
    });
    if (future.wait_for(patience) == std::future_status::ready) return future.get();
    State waiting = Waiting;
    if (call->state.compare_exchange_strong(waiting, GivenUp)) return std::nullopt;
    return future.get();
}

} // namespace sim::serve
