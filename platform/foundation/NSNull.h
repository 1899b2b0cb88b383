#pragma once
// NSNull: the one object that stands for "no value" inside collections.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

class NSNull : public objc::Object {
public:
    NSNull() = default;
    static objc::Class* staticClass();
    static NSNull* null();
};
