#include "foundation/NSError.h"

#include "foundation/NSString.h"

objc::Class* NSError::staticClass() {
    static objc::Class* cls = objc::defineClass<NSError>("NSError", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::addMethod(c, sdk::domain, +[](id obj, SEL) { return NSString::from(static_cast<NSError*>(obj)->domain()); });
        objc::addMethod(c, sdk::code, objc::implementation<&NSError::code>);
        objc::addMethod(c, sdk::localizedDescription, +[](id obj, SEL) {
            return NSString::from(static_cast<NSError*>(obj)->localizedDescription());
        });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) {
            auto* error = static_cast<NSError*>(obj);
            return NSString::from("Error Domain=" + error->domain() + " Code=" + std::to_string(error->code()) + " \"" +
                                  error->localizedDescription() + "\"");
        });
    });
    return cls;
}
