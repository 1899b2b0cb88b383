#pragma once
// Interned selectors: one record per name for the whole process, so the
// dispatch path compares pointers, never strings.

#include <string>
#include <string_view>

namespace objc {

struct SelectorInfo {
    std::string name;
};

using SEL = const SelectorInfo*;

// The one selector of that name; registers it on first use.
SEL sel_registerName(std::string_view name);
inline const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "(null)"; }

} // namespace objc
