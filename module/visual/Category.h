#pragma once
// Adding a category's method to a platform class, as the platform attaches
// a category when the library that holds it loads: the method is added
// where the class itself lacks it, and a class that already has one keeps
// its own, with a log line.

#include "core/Log.h"
#include "objc/Runtime.h"

namespace visual {

template <class R, class... A>
void addCategoryMethod(objc::Class* cls, const objc::Message<R(A...)>& message,
                       typename objc::Message<R(A...)>::Imp implementation) {
    if (!objc::addMethod(cls, message, implementation))
        core::logLine("visual::addCategoryMethod", __LINE__, "%s already answers %s; its own method is kept", cls->name(),
                      objc::sel_getName(message.sel()));
}

} // namespace visual
