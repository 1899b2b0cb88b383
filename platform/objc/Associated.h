#pragma once
// Values attached to an object under a key compared by address
// (objc_setAssociatedObject). Retained values are released after the
// object's own teardown, when it is freed.

#include "objc/Ref.h"

#include <map>
#include <mutex>

namespace objc {

enum class AssociationPolicy : unsigned {
    Assign = 0,
    RetainNonatomic = 1,
    CopyNonatomic = 3,
    Retain = 0x301,
    Copy = 0x303,
};

// Setting null removes the entry; a new value releases the old one.
void objc_setAssociatedObject(Object* obj, const void* key, Object* value, AssociationPolicy policy);
Ref<Object> objc_getAssociatedObject(Object* obj, const void* key);

struct Association {
    Object* value = nullptr;
    bool retained = false;
};

// Per-object record created when an object first gets an association or a
// weak reference.
struct ObjectSide {
    std::mutex lock;
    std::map<const void*, Association> associations;
    struct WeakControl* weak = nullptr;
};

} // namespace objc
