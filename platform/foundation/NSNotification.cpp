#include "foundation/NSNotification.h"

#include "foundation/Format.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"

objc::Ref<NSNotification> NSNotification::make(NSString* name, objc::Object* object, NSDictionary* userInfo) {
    auto notification = objc::make<NSNotification>();
    notification->name_ = name;
    notification->object_ = object;
    notification->userInfo_ = userInfo;
    return notification;
}

objc::Class* NSNotification::staticClass() {
    static objc::Class* cls = objc::defineClass<NSNotification>("NSNotification", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::Ref;
        using objc::SEL;
        objc::addMethod(c->metaclass(), sdk::notificationWithNameObjectUserInfo,
                        +[](id, SEL, NSString* name, id object, NSDictionary* userInfo) {
                            return NSNotification::make(name, object, userInfo);
                        });
        objc::addMethod(c, sdk::name, +[](id obj, SEL) { return Ref<NSString>(static_cast<NSNotification*>(obj)->name()); });
        objc::addMethod(c, sdk::object, +[](id obj, SEL) { return Ref<objc::Object>(static_cast<NSNotification*>(obj)->object()); });
        objc::addMethod(c, sdk::userInfo, +[](id obj, SEL) {
            return Ref<NSDictionary>(static_cast<NSNotification*>(obj)->userInfo());
        });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) {
            auto* notification = static_cast<NSNotification*>(obj);
            return NSString::from(foundation::format("NSConcreteNotification {name = %@; object = %@; userInfo = %@}",
                                                     notification->name(), notification->object(),
                                                     notification->userInfo()));
        });
    });
    return cls;
}
