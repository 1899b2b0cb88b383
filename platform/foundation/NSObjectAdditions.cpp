// What Foundation adds to every object: a description, identity equality
// and hash (which value classes override), and delayed performs on the
// main run loop. Installed on the root class when the library loads, so
// every class, the host's included, answers them.

#include "foundation/Format.h"
#include "foundation/FoundationMessages.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"

namespace {

using objc::id;
using objc::SEL;

objc::Ref<NSString> describeObject(id obj, SEL) {
    return NSString::from(foundation::format("<%s: 0x%x>", objc::object_getClass(obj)->name(), reinterpret_cast<uintptr_t>(obj)));
}

bool identityEqual(id obj, SEL, id other) { return obj == other; }
NSUInteger identityHash(id obj, SEL) { return reinterpret_cast<uintptr_t>(obj); }

void performAfterDelay(id obj, SEL, SEL selector, id argument, NSTimeInterval delay) {
    NSRunLoop::main()->performAfterDelay(obj, selector, argument, delay);
}

void cancelAllPerforms(id, SEL, id target) { NSRunLoop::main()->cancelPerforms(target); }

void cancelPerforms(id, SEL, id target, SEL selector, id argument) {
    NSRunLoop::main()->cancelPerforms(target, selector, argument);
}

const bool installed = [] {
    objc::Class* root = objc::Object::staticClass();
    objc::addMethod(root, sdk::description, &describeObject);
    objc::addMethod(root, sdk::isEqual, &identityEqual);
    objc::addMethod(root, sdk::hash, &identityHash);
    objc::addMethod(root, sdk::performSelectorWithObjectAfterDelay, &performAfterDelay);
    objc::addMethod(root->metaclass(), sdk::cancelPreviousPerformRequestsWithTarget, &cancelAllPerforms);
    objc::addMethod(root->metaclass(), sdk::cancelPreviousPerformRequestsWithTargetSelectorObject, &cancelPerforms);
    return true;
}();

} // namespace
