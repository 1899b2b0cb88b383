#pragma once
// Method signatures as interned tags. A tag is built from the C++ types of
// a method's result and arguments with every object pointer written as `id`
// and every strong object result as `Ref<id>`: on the platform all objects
// share one encoding, so a method declared with `UIView*` and a call made
// with `id` agree, while a CGRect where a CGPoint was meant does not.

#include "objc/Object.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace objc {

template <class T> class Ref;
template <class T> class Weak;

struct Signature {
    std::string text;
};

// The one tag for this text.
const Signature* internSignature(const std::string& text);
std::string demangle(const char* mangled);

template <class T>
struct TypeName {
    static std::string get() {
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
            return "id";
        else if constexpr (std::is_void_v<T>)
            return "void";
        else
            return demangle(typeid(T).name());
    }
};

template <class T>
struct TypeName<Ref<T>> {
    static std::string get() { return "Ref<id>"; }
};

template <class F>
struct SignatureOf;

template <class R, class... A>
struct SignatureOf<R(A...)> {
    static const Signature* get() {
        static const Signature* sig = [] {
            std::string arguments;
            ((arguments.append(arguments.empty() ? "" : ", ").append(TypeName<A>::get())), ...);
            return internSignature(TypeName<R>::get() + "(" + arguments + ")");
        }();
        return sig;
    }
};

template <class F>
const Signature* signatureOf() { return SignatureOf<F>::get(); }

} // namespace objc
