#pragma once
// NSValue: a boxed geometry value (point, size, rectangle, edge insets,
// affine transform) or range. Reading a value as another kind answers a
// zeroed struct.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <string>
#include <variant>

class NSValue : public objc::Object {
public:
    using Boxed = std::variant<std::monostate, CGPoint, CGSize, CGRect, UIEdgeInsets, CGAffineTransform, NSRange>;

    NSValue() = default;
    explicit NSValue(Boxed value) : value_(value) {}
    static objc::Class* staticClass();

    template <class T>
    static objc::Ref<NSValue> with(T value) { return objc::make<NSValue>(Boxed(value)); }

    // The boxed value if it is a T, else T{}.
    template <class T>
    T get() const {
        const T* held = std::get_if<T>(&value_);
        return held ? *held : T{};
    }
    const Boxed& boxed() const { return value_; }

private:
    Boxed value_;
};

// The platform's descriptions of the boxed kinds ("NSPoint: {1, 2}").
std::string describeBoxed(const NSValue::Boxed& value);
