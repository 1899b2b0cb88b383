#pragma once
// The module's diagnostic lines, all in one form: the operation's name, the
// source line and a text, as in
//   -[HVFormatLabel updateShadow] [Line 80] HVFormatLabel updateShadow ERROR: ...
// They go to the system log; there are no levels. An operation that is a
// method of a class is named as the platform names methods ("-[Class
// selector]"); any other by its function ("artwork::transitionOption").

#include "foundation/Format.h"

#include <string>
#include <string_view>

namespace core {

// `text` is a format of the platform's ("%@" takes an object's
// description, "%s" a string, "%d" a number) that `args` fill; `line` is
// the caller's __LINE__.
template <class... A>
void logLine(std::string_view operation, int line, std::string_view text, const A&... args) {
    foundation::NSLog(std::string("%s [Line %d] ").append(text), operation, line, args...);
}

} // namespace core
