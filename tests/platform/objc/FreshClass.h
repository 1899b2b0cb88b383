#pragma once
// A class defined for one run of a test. The runtime keeps its classes for
// the life of the process, so in a repeated run (--gtest_repeat) the name
// an earlier run defined would answer that run's class, with the methods
// and hooks it was given. The first run gets the name as written.

#include "objc/Runtime.h"

#include <string>
#include <string_view>

inline objc::Class* freshClass(std::string_view name, objc::Class* superclass) {
    std::string candidate(name);
    for (int run = 2; objc::objc_getClass(candidate); ++run) candidate = std::string(name) + "Run" + std::to_string(run);
    return objc::Class::define(candidate, superclass);
}
