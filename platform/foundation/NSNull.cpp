/*
 * Builds a shared instance on first use and keeps it for the life of the process; the class-side
 * message hands out that same object, and its description is a fixed text.
 */
#include "foundation/NSNull.h"

#include "foundation/NSString.h"

NSNull* NSNull::null() {
    static NSNull* shared = objc::makeForProcessLifetime<NSNull>();
    return shared;
}

objc::Class* NSNull::staticClass() {
    static objc::Class* cls = objc::defineClass<NSNull>("NSNull", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), sdk::null, +[](objc::id, objc::SEL) { return objc::Ref<NSNull>(NSNull::null()); });
        objc::addMethod(c, sdk::description, +[](objc::id, objc::SEL) { return NSString::from("<null>"); });
    });
    return cls;
}
