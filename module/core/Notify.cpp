/*
 * Wraps the default notification centre's messages, fetching the centre for each call, so callers
 * deal only in names, handlers and user info.
 */
#include "core/Notify.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"

namespace core {

namespace {
objc::Ref<NSNotificationCenter> defaultCenter() { return objc::send(NSNotificationCenter::staticClass(), msg::defaultCenter); }
} // namespace

void post(NSString* name, NSDictionary* userInfo) {
    objc::send(defaultCenter(), msg::postNotificationNameObjectUserInfo, name, nullptr, userInfo);
}

void observe(objc::Object* observer, objc::SEL handler, NSString* name) {
    // The null object leaves the sender open, so the name alone selects what is delivered.
    objc::send(defaultCenter(), msg::addObserverSelectorNameObject, observer, handler, name, nullptr);
}

void stopObserving(objc::Object* observer) { objc::send(defaultCenter(), msg::removeObserver, observer); }

} // namespace core
