/*
 * Sends a selector to a target after checking the method's recorded signature, and tells whether
 * the caller is on the main thread. A null target is ignored.
 */
#include "foundation/Action.h"

#include <thread>

namespace foundation {

namespace {
// Set during static initialisation, hence by whichever thread loads this code.
const std::thread::id mainThreadId = std::this_thread::get_id();
} // namespace

void sendAction(objc::Object* target, objc::SEL selector, objc::Object* argument) {
    if (!target) return;
    objc::Method* method = target->isa()->lookup(selector);
    if (!method) objc::fatalUnrecognizedSelector(target, selector);
    objc::IMP imp = method->imp.load(std::memory_order_relaxed);
    // The implementation is an untyped pointer, so the cast must match the recorded signature
    // exactly.
    if (method->signature == objc::signatureOf<void(objc::id)>()) {
        reinterpret_cast<void (*)(objc::id, objc::SEL, objc::id)>(imp)(target, selector, argument);
    } else if (method->signature == objc::signatureOf<void()>()) {
        reinterpret_cast<void (*)(objc::id, objc::SEL)>(imp)(target, selector);
    } else {
        objc::fatalSignatureMismatch(target, method, objc::signatureOf<void(objc::id)>());
    }
}

bool isMainThread() { return std::this_thread::get_id() == mainThreadId; }

} // namespace foundation
