/*
 * Registers the base class with a `nextResponder` that answers null, which ends the chain unless a
 * subclass such as UIView overrides it.
 */
#include "uikit/UIResponder.h"

#include "uikit/UIKitMessages.h"

namespace {
objc::Ref<objc::Object> noNextResponder(objc::id, objc::SEL) { return nullptr; }
} // namespace

objc::Class* UIResponder::staticClass() {
    static objc::Class* cls = objc::defineClass<UIResponder>("UIResponder", objc::Object::staticClass(), [](objc::Class* c) {
        addMethod(c, sdk::nextResponder, &noNextResponder);
    });
    return cls;
}
