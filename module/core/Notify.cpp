#include "core/Notify.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"

namespace core {

namespace {
objc::Ref<NSNotificationCenter> defaultCenter() { return objc::send(NSNotificationCenter::staticClass(), sdk::defaultCenter); }
} // namespace

void post(NSString* name, NSDictionary* userInfo) {
    objc::send(defaultCenter(), sdk::postNotificationNameObjectUserInfo, name, nullptr, userInfo);
}

void observe(objc::Object* observer, objc::SEL handler, NSString* name) {
    objc::send(defaultCenter(), sdk::addObserverSelectorNameObject, observer, handler, name, nullptr);
}

void stopObserving(objc::Object* observer) { objc::send(defaultCenter(), sdk::removeObserver, observer); }

} // namespace core
