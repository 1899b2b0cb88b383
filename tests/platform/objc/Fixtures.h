#pragma once
// Small runtime classes shared by the runtime tests.

#include "objc/Runtime.h"

#include <string>
#include <vector>

namespace fixtures {

using namespace objc;

struct CGRectLike {
    double x = 0, y = 0, w = 0, h = 0;
};

// A base class with a few methods and typed instance variables.
class Animal : public Object {
public:
    static Class* staticClass();
    int legCount = 4;
    Ref<Object> friend_;
    Weak<Object> owner;
    std::vector<std::string>* journal = nullptr;  // where dealloc writes
};

class Dog : public Animal {
public:
    static Class* staticClass();
};

inline const Message<int()> legs{"legs"};
inline const Message<void(int)> setLegs{"setLegs:"};
inline const Message<std::string()> speak{"speak"};
inline const Message<CGRectLike()> frame{"frame"};
inline const Message<double()> weight{"weight"};
inline const Message<bool()> isLoud{"isLoud"};
inline const Message<Ref<Object>()> friendAccessor{"friend"};

} // namespace fixtures
