#pragma once
// NSNotification: a name, an optional sender and an optional user-info
// dictionary, all retained.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

class NSNotification : public objc::Object {
public:
    NSNotification() = default;
    static objc::Class* staticClass();

    static objc::Ref<NSNotification> make(NSString* name, objc::Object* object, NSDictionary* userInfo);

    NSString* name() const { return name_.get(); }
    objc::Object* object() const { return object_.get(); }
    NSDictionary* userInfo() const { return userInfo_.get(); }

private:
    objc::Ref<NSString> name_;
    objc::Ref<objc::Object> object_;
    objc::Ref<NSDictionary> userInfo_;
};
