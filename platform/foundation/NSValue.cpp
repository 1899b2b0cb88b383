/*
 * Boxes geometry structs and ranges, and answers the messages that read, compare, hash and
 * describe them. Everything rests on the variant in NSValue: the kind it holds decides which read
 * succeeds, which description is built and which values can be equal.
 */
#include "foundation/NSValue.h"

#include "foundation/Format.h"
#include "foundation/NSString.h"

namespace {

NSValue* self(objc::id obj) { return static_cast<NSValue*>(obj); }

std::string number(double value) { return foundation::format("%g", value); }

// T is deduced from the message's signature, so the message constant alone settles which kind is
// boxed.
template <class T>
void addBoxing(objc::Class* meta, const objc::Message<objc::Ref<NSValue>(T)>& message) {
    objc::addMethod(meta, message, +[](objc::id, objc::SEL, T value) { return NSValue::with(value); });
}

template <class T>
void addReading(objc::Class* cls, const objc::Message<T()>& message) {
    objc::addMethod(cls, message, +[](objc::id obj, objc::SEL) { return self(obj)->get<T>(); });
}

} // namespace

// std::visit needs an overload for every alternative, so a kind added to Boxed must get one here
// before this compiles.
std::string describeBoxed(const NSValue::Boxed& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "(empty)"; }
        std::string operator()(CGPoint p) const { return "NSPoint: {" + number(p.x) + ", " + number(p.y) + "}"; }
        std::string operator()(CGSize s) const { return "NSSize: {" + number(s.width) + ", " + number(s.height) + "}"; }
        std::string operator()(CGRect r) const {
            return "NSRect: {{" + number(r.origin.x) + ", " + number(r.origin.y) + "}, {" + number(r.size.width) + ", " +
                   number(r.size.height) + "}}";
        }
        std::string operator()(UIEdgeInsets i) const {
            return "UIEdgeInsets: {" + number(i.top) + ", " + number(i.left) + ", " + number(i.bottom) + ", " +
                   number(i.right) + "}";
        }
        std::string operator()(CGAffineTransform t) const {
            return "CGAffineTransform: {{" + number(t.a) + ", " + number(t.b) + ", " + number(t.c) + ", " + number(t.d) +
                   "}, {" + number(t.tx) + ", " + number(t.ty) + "}}";
        }
        // Integers are printed in full, since %g keeps six significant digits and would turn
        // 1234567 into 1.23457e+06.
        std::string operator()(NSRange r) const {
            return "NSRange: {" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}";
        }
    };
    return std::visit(Describe{}, value);
}

objc::Class* NSValue::staticClass() {
    static objc::Class* cls = objc::defineClass<NSValue>("NSValue", objc::Object::staticClass(), [](objc::Class* c) {
        objc::Class* meta = c->metaclass();
        addBoxing(meta, sdk::valueWithCGPoint);
        addBoxing(meta, sdk::valueWithCGSize);
        addBoxing(meta, sdk::valueWithCGRect);
        addBoxing(meta, sdk::valueWithUIEdgeInsets);
        addBoxing(meta, sdk::valueWithCGAffineTransform);
        addBoxing(meta, sdk::valueWithRange);
        addReading(c, sdk::CGPointValue);
        addReading(c, sdk::CGSizeValue);
        addReading(c, sdk::CGRectValue);
        addReading(c, sdk::UIEdgeInsetsValue);
        addReading(c, sdk::CGAffineTransformValue);
        addReading(c, sdk::rangeValue);
        // The cast gives null for nil or an unrelated object, which compares unequal. Variants
        // compare the kind before the contents, so a point {1, 2} differs from a size {1, 2}.
        objc::addMethod(c, sdk::isEqual, +[](objc::id obj, objc::SEL, objc::id other) {
            auto* value = dynamic_cast<NSValue*>(other);
            return value && value->isa() == obj->isa() && value->boxed() == self(obj)->boxed();
        });
        // The hash is the position of the kind in Boxed: every point hashes to 1 and every range
        // to 6. Equal values share a kind and so a hash, as isEqual requires; different points
        // collide and are told apart by isEqual.
        objc::addMethod(c, sdk::hash, +[](objc::id obj, objc::SEL) -> NSUInteger { return self(obj)->boxed().index(); });
        // Nothing changes value_ after construction, so a copy can be the same object.
        objc::addMethod(c, sdk::copy, +[](objc::id obj, objc::SEL) { return objc::Ref<objc::Object>(obj); });
        objc::addMethod(c, sdk::description, +[](objc::id obj, objc::SEL) {
            return NSString::from(describeBoxed(self(obj)->boxed()));
        });
    });
    return cls;
}
