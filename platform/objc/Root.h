#pragma once
// The root class's messages, answered by every object and every class.

#include "objc/Message.h"

namespace objc::msg {

extern const Message<Ref<Object>()> alloc;          // class method
extern const Message<Ref<Object>()> new_;           // class method "new"
extern const Message<Ref<Object>()> init;
extern const Message<void()> dealloc;
extern const Message<Class*()> class_;              // "class"
extern const Message<Class*()> superclass;
extern const Message<bool(SEL)> respondsToSelector;
extern const Message<bool(Class*)> isKindOfClass;
extern const Message<bool(Class*)> isMemberOfClass;

} // namespace objc::msg

namespace objc {

// Defines a class backed by the C++ type T (instances are built with
// `new T`), and lets `setup` add its methods and instance variables.
template <class T, class Setup>
Class* defineClass(std::string_view name, Class* superclass, Setup&& setup) {
    Class* cls = Class::define(name, superclass, [] { return static_cast<Object*>(new T); });
    setup(cls);
    return cls;
}

// alloc + init through messages, as the platform creates objects.
inline Ref<Object> allocInit(Class* cls) { return send(send(cls, msg::alloc), msg::init); }

} // namespace objc
