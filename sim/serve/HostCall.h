#pragma once
// Handing work from an HTTP thread to the host's thread. The host is
// main-thread only: a request's work is queued on the main run loop, runs
// there between the host's own timers and animations, and the HTTP thread
// waits for its answer.

#include "foundation/NSRunLoop.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace sim::serve {

// The answer of `work`, run on the main run loop; nothing when the loop
// did not run it within `patience` (the host is stopping). Work that runs
// after its caller gave up still runs, on the host's thread, and its answer
// is dropped; so `work` holds what it needs by value.
template <class R>
std::optional<R> callOnHost(std::function<R()> work, std::chrono::milliseconds patience) {
    auto answer = std::make_shared<std::promise<R>>();
    std::future<R> future = answer->get_future();
    NSRunLoop::main()->enqueue([answer, work = std::move(work)] {
        try {
            answer->set_value(work());
        } catch (...) {
            answer->set_exception(std::current_exception());
        }
    });
    if (future.wait_for(patience) != std::future_status::ready) return std::nullopt;
    return future.get();
}

} // namespace sim::serve
