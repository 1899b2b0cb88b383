#pragma once
// UIResponder: the root of views and view controllers; `nextResponder` is
// the chain a view walks to find what owns it.

#include "objc/Runtime.h"

class UIResponder : public objc::Object {
public:
    static objc::Class* staticClass();
};
