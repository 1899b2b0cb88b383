#pragma once
// Reaching private members by name: instance variables read and written by
// their exact name, and key-value reads and writes that try an accessor
// first and the instance variable second. A name the class lacks makes the
// step do nothing.

#include "objc/Class.h"

#include <optional>
#include <string_view>

namespace objc {

const Ivar* class_getInstanceVariable(const Class* cls, std::string_view name);

// An ivar holding an object (Ref or Weak member); null when absent.
Ref<Object> object_getIvarObject(Object* obj, std::string_view name);
// False when the ivar is absent, holds no object, or the value is not of
// the member's class.
bool object_setIvarObject(Object* obj, std::string_view name, Object* value);

// A scalar or value ivar of exactly type T; nothing when absent or of
// another type.
template <class T>
std::optional<T> object_getIvar(Object* obj, std::string_view name) {
    const Ivar* ivar = obj ? class_getInstanceVariable(obj->isa(), name) : nullptr;
    if (!ivar || ivar->type != signatureOf<T()>()) return std::nullopt;
    return *static_cast<T*>(ivar->address(obj));
}

template <class T>
bool object_setIvar(Object* obj, std::string_view name, T value) {
    const Ivar* ivar = obj ? class_getInstanceVariable(obj->isa(), name) : nullptr;
    if (!ivar || ivar->type != signatureOf<T()>()) return false;
    *static_cast<T*>(ivar->address(obj)) = std::move(value);
    return true;
}

// valueForKey: for objects: the accessors `get<Key>`, `<key>`, `is<Key>`,
// `_<key>` answering an object, then the ivars `_<key>`, `_is<Key>`, `<key>`,
// `is<Key>`. Null when none exists (the platform would raise; callers here
// expect nothing).
Ref<Object> valueForKey(Object* obj, std::string_view key);
// setValue:forKey: for objects: `set<Key>:` taking an object, then the same
// ivars. False when nothing took the value.
bool setValueForKey(Object* obj, Object* value, std::string_view key);

} // namespace objc
