#pragma once
// The platform's one diagnostic sink. Every layer writes its lines here; by
// default they go to standard error, and tests may capture them.

#include <functional>
#include <string>

namespace objc {

using LogSink = std::function<void(const std::string& line)>;

void platformLog(const std::string& line);
// Replaces the sink and answers the previous one (null restores stderr).
LogSink setLogSink(LogSink sink);

// A programming error: prints the message and stops the process.
[[noreturn]] void fatal(const std::string& message);

} // namespace objc
