/*
 * Sends each diagnostic line to a replaceable sink guarded by one mutex, or to standard error when
 * none is set.
 */
#include "objc/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace objc {

namespace {
std::mutex& sinkLock() {
    static std::mutex lock;
    return lock;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

void platformLog(const std::string& line) {
    LogSink sink;
    {
        std::lock_guard guard(sinkLock());
        // Copied out so the sink runs unlocked and may itself log or replace the sink without
        // deadlock.
        sink = currentSink();
    }
    if (sink) sink(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard guard(sinkLock());
    return std::exchange(currentSink(), std::move(sink));
}

void fatal(const std::string& message) {
    std::fprintf(stderr, "fatal: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace objc
