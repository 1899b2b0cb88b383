/*
 * Turns ColorFlow's two notifications into stored colours and announcements under the module's own
 * names. staticClass binds each selector to its C++ method, which lets the notification centre
 * reach colorize and revert by selector. The shared object receives nothing until initialize has
 * registered it. Both handlers change the fields first and post last: posting is synchronous, so
 * an observer that reads the provider from its handler already finds the new state.
 */
#include "colorflow/CFWDataProvider.h"

#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNotification.h"
#include "foundation/NSNumber.h"
#include "host/ColorFlow.h"
#include "uikit/UIColor.h"


namespace colorflow {

namespace {

CFWDataProvider* asProvider(objc::id self) { return static_cast<CFWDataProvider*>(self); }

// Without user info the result is null, so assigning it drops the colour kept from the previous
// notification.
objc::Ref<UIColor> colorEntry(NSDictionary* info, const char* key) {
    return info ? objc::Ref<UIColor>(info->getAs<UIColor>(key)) : nullptr;
}

void deallocImp(objc::id self, objc::SEL) {
    // Teardown before the root frees the object: no notification may reach
    // a provider that is going away.
    core::stopObserving(self);
    // Must come last, because the object may be gone afterwards. The lookup starts above this
    // class; an ordinary send of dealloc would land in this function again.
    objc::sendSuper(self, CFWDataProvider::staticClass(), objc::msg::dealloc);
}

} // namespace

CFWDataProvider::CFWDataProvider() = default;
CFWDataProvider::~CFWDataProvider() = default;

objc::Class* CFWDataProvider::staticClass() {
    static objc::Class* cls = objc::defineClass<CFWDataProvider>("CFWDataProvider", objc::Object::staticClass(), [](objc::Class* c) {
        // Class-side methods live on the metaclass, so this one answers to the class itself and
        // not to its instances.
        objc::addMethod(c->metaclass(), msg::sharedProvider, +[](objc::id, objc::SEL) { return sharedProvider(); });
        objc::addMethod(c, msg::initialize, objc::implementation<&CFWDataProvider::initialize>);
        objc::addMethod(c, msg::colorize, objc::implementation<&CFWDataProvider::colorize>);
        objc::addMethod(c, msg::revert, objc::implementation<&CFWDataProvider::revert>);
        // The getter's raw pointer is wrapped in a Ref, so the caller's colour survives a later
        // colorize or revert that replaces the field. The leading plus turns the lambda into a
        // plain function pointer.
        objc::addMethod(c, msg::primaryColor, +[](objc::id self, objc::SEL) { return objc::Ref<UIColor>(asProvider(self)->primaryColor()); });
        objc::addMethod(c, msg::secondaryColor, +[](objc::id self, objc::SEL) { return objc::Ref<UIColor>(asProvider(self)->secondaryColor()); });
        objc::addMethod(c, msg::backgroundColor, +[](objc::id self, objc::SEL) { return objc::Ref<UIColor>(asProvider(self)->backgroundColor()); });
        objc::addMethod(c, msg::isBackgroundDark, +[](objc::id self, objc::SEL) { return asProvider(self)->isBackgroundDark(); });
        objc::addMethod(c, msg::initialized, +[](objc::id self, objc::SEL) { return asProvider(self)->initialized(); });
        objc::addMethod(c, objc::msg::dealloc, &deallocImp);
        c->addIvar("_primaryColor", &CFWDataProvider::primaryColor_);
        c->addIvar("_secondaryColor", &CFWDataProvider::secondaryColor_);
        c->addIvar("_backgroundColor", &CFWDataProvider::backgroundColor_);
        c->addIvar("_isBackgroundDark", &CFWDataProvider::isBackgroundDark_);
        c->addIvar("_initialized", &CFWDataProvider::initialized_);
    });
    return cls;
}

objc::Ref<CFWDataProvider> CFWDataProvider::sharedProvider() {
    // A raw static pointer has no destructor to run at exit, and the language runs its initializer
    // once even when first calls race.
    static CFWDataProvider* shared = objc::makeForProcessLifetime<CFWDataProvider>();
    return shared;
}

void CFWDataProvider::initialize() {
    if (initialized_) return;
    core::observe(this, msg::revert.sel(), core::notes::kColorFlowReversion);
    core::observe(this, msg::colorize.sel(), core::notes::kColorFlowColorization);
    initialized_ = true;
}

void CFWDataProvider::colorize(NSNotification* notification) {
    NSDictionary* info = notification ? notification->userInfo() : nullptr;
    backgroundColor_ = colorEntry(info, host::kColorFlowBackgroundColor.c_str());
    primaryColor_ = colorEntry(info, host::kColorFlowPrimaryColor.c_str());
    secondaryColor_ = colorEntry(info, host::kColorFlowSecondaryColor.c_str());
    // The check of `info` guards the lookup; without user info the flag becomes false.
    isBackgroundDark_ = info && foundation::boolOf(info->get(host::kColorFlowIsBackgroundDark.c_str()));
    core::post(core::notes::kQVLCFWColorize);
}

// After a colorize with a dark background, isBackgroundDark still answers true here while
// backgroundColor is null, so the flag means something only beside a colour.
void CFWDataProvider::revert(NSNotification*) {
    backgroundColor_ = nullptr;
    primaryColor_ = nullptr;
    secondaryColor_ = nullptr;
    core::post(core::notes::kQVLCFWRevert);
}

} // namespace colorflow
