#pragma once
// Typed messages. A `Message<R(Args...)>` names a selector together with the
// types a call passes and expects, so call sites read like the platform and
// stay type-checked:
//
//     const Message<void(CGRect)> setFrame{"setFrame:"};
//     send(view, setFrame, rect);
//
// Implementations are plain functions `R impl(id self, SEL cmd, Args...)`.
// Messaging nil answers a zero value of the result type; a selector the
// class does not answer, or an implementation whose signature differs from
// the call's, is a programming error and stops the process.

#include "objc/Class.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace objc {

template <class F>
class Message;

template <class R, class... A>
class Message<R(A...)> {
public:
    using Result = R;
    using Imp = R (*)(id, SEL, A...);

    explicit Message(std::string_view name)
        : sel_(sel_registerName(name)), signature_(signatureOf<R(A...)>()) {}

    SEL sel() const { return sel_; }
    const Signature* signature() const { return signature_; }

private:
    SEL sel_;
    const Signature* signature_;
};

[[noreturn]] void fatalUnrecognizedSelector(const Object* receiver, SEL sel);
[[noreturn]] void fatalSignatureMismatch(const Object* receiver, const Method* method, const Signature* called);

namespace detail {

template <class R>
R zeroValue() {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
}

template <class R, class... A>
typename Message<R(A...)>::Imp checkedImp(Object* receiver, Method* method, const Message<R(A...)>& msg) {
    if (!method) fatalUnrecognizedSelector(receiver, msg.sel());
    if (method->signature != msg.signature()) fatalSignatureMismatch(receiver, method, msg.signature());
    return reinterpret_cast<typename Message<R(A...)>::Imp>(method->imp.load(std::memory_order_relaxed));
}

inline Object* asObject(Object* obj) { return obj; }
template <class T>
Object* asObject(const Ref<T>& ref) { return ref.get(); }

} // namespace detail

// [receiver msg:args...]
template <class Receiver, class R, class... A, class... Actual>
R send(const Receiver& receiver, const Message<R(A...)>& msg, Actual&&... args) {
    Object* self = detail::asObject(receiver);
    if (!self) return detail::zeroValue<R>();
    auto imp = detail::checkedImp(self, self->isa()->lookup(msg.sel()), msg);
    return imp(self, msg.sel(), std::forward<Actual>(args)...);
}

// [super msg:args...] from a method defined on `currentClass`.
template <class Receiver, class R, class... A, class... Actual>
R sendSuper(const Receiver& receiver, Class* currentClass, const Message<R(A...)>& msg, Actual&&... args) {
    Object* self = detail::asObject(receiver);
    if (!self || !currentClass || !currentClass->superclass()) return detail::zeroValue<R>();
    auto imp = detail::checkedImp(self, currentClass->superclass()->lookup(msg.sel()), msg);
    return imp(self, msg.sel(), std::forward<Actual>(args)...);
}

// Registers an implementation under a typed message (class_addMethod).
template <class R, class... A>
bool addMethod(Class* cls, const Message<R(A...)>& msg, typename Message<R(A...)>::Imp imp) {
    if (!cls) return false;
    return cls->addMethod(msg.sel(), reinterpret_cast<IMP>(imp), msg.signature());
}

// Adapts a member function `R C::fn(A...)` to an implementation, so a
// class's own behaviour can be written as a member and still be dispatched
// (and replaced) as a message: `addMethod(cls, setFrame, &implementation<&UIView::setFrameImpl>)`.
template <auto Member>
struct MemberImp;
template <class C, class R, class... A, R (C::*Member)(A...)>
struct MemberImp<Member> {
    static R call(id self, SEL, A... args) { return (static_cast<C*>(self)->*Member)(std::forward<A>(args)...); }
};
template <class C, class R, class... A, R (C::*Member)(A...) const>
struct MemberImp<Member> {
    static R call(id self, SEL, A... args) { return (static_cast<const C*>(self)->*Member)(std::forward<A>(args)...); }
};
template <auto Member>
constexpr auto implementation = &MemberImp<Member>::call;

// The receiver answers the selector (respondsToSelector: semantics).
inline bool respondsTo(const Object* obj, SEL sel) { return obj && obj->isa()->lookup(sel) != nullptr; }
template <class F>
bool respondsTo(const Object* obj, const Message<F>& msg) { return respondsTo(obj, msg.sel()); }

// [obj isKindOfClass:cls], [obj isMemberOfClass:cls]
inline bool isKindOf(const Object* obj, const Class* cls) { return obj && cls && obj->isa()->isSubclassOf(cls); }
inline bool isMemberOf(const Object* obj, const Class* cls) { return obj && cls && obj->isa() == cls; }

// Creates a C++-backed instance of T with its runtime class set.
template <class T, class... A>
Ref<T> make(A&&... args) {
    T* obj = new T(std::forward<A>(args)...);
    obj->setIsa(T::staticClass());
    return Ref<T>::adopt(obj);
}

} // namespace objc
