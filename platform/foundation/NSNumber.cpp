/*
 * Boxes a scalar together with the kind it was made from and converts it on reading. Booleans and
 * integers live in integer_, floats and doubles in real_, and kind_ decides which field a reader
 * uses before it converts. The class table exposes the readers as messages. The functions in the
 * foundation namespace go through those messages instead of the C++ type, which is why they also
 * work on strings.
 */
#include "foundation/NSNumber.h"

#include "foundation/NSString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

NSNumber* self(objc::id obj) { return static_cast<NSNumber*>(obj); }

// The range tests come before the cast because converting an out-of-range double to an integer is
// undefined in C++. For long long the upper limit rounds to 2^63 as a double, one past the real
// maximum, so the test must be >= to keep 2^63 itself from reaching the cast.
template <class Int>
Int saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (value >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Without a format argument to_chars writes the fewest digits that read back as the same T, so T
// matters: 0.1f gives "0.1", but the same value widened to double gives "0.10000000149011612".
template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Looks the method up before sending, so a nil object or a class without the selector yields R{}.
// The signature test does the same for a method of that name with other types, which must not be
// called as R().
template <class R>
R readThrough(objc::Object* obj, const objc::Message<R()>& message) {
    if (!obj) return R{};
    objc::Method* method = obj->isa()->lookup(message.sel());
    if (!method || method->signature != message.signature()) return R{};
    return objc::send(obj, message);
}

} // namespace

objc::Ref<NSNumber> NSNumber::withBool(bool value) {
    auto number = objc::make<NSNumber>();
    number->kind_ = Kind::Bool;
    number->integer_ = value ? 1 : 0;
    return number;
}

objc::Ref<NSNumber> NSNumber::withInteger(long long value) {
    auto number = objc::make<NSNumber>();
    number->kind_ = Kind::Integer;
    number->integer_ = value;
    return number;
}

objc::Ref<NSNumber> NSNumber::withFloat(float value) {
    auto number = objc::make<NSNumber>();
    number->kind_ = Kind::Float;
    number->real_ = value;
    return number;
}

objc::Ref<NSNumber> NSNumber::withDouble(double value) {
    auto number = objc::make<NSNumber>();
    number->kind_ = Kind::Double;
    number->real_ = value;
    return number;
}

// Any non-zero fraction counts: 0.5 reads as true here though intValue gives 0, and NaN is true
// because it compares unequal to 0.
bool NSNumber::boolValue() const {
    return kind_ == Kind::Bool || kind_ == Kind::Integer ? integer_ != 0 : real_ != 0;
}

long long NSNumber::longLongValue() const {
    return kind_ == Kind::Bool || kind_ == Kind::Integer ? integer_ : saturate<long long>(real_);
}

int NSNumber::intValue() const {
    // Clamped before the cast, so 3000000000 reads as 2147483647 instead of wrapping negative.
    if (kind_ == Kind::Bool || kind_ == Kind::Integer)
        return static_cast<int>(std::clamp<long long>(integer_, INT32_MIN, INT32_MAX));
    return saturate<int>(real_);
}

// A negative integer wraps, so -1 gives the largest unsigned long, while a negative real gives 0.
// The wrap also lets a large value boxed by numberWithUnsignedInteger come back unchanged.
unsigned long NSNumber::unsignedLongValue() const {
    if (kind_ == Kind::Bool || kind_ == Kind::Integer) return static_cast<unsigned long>(integer_);
    return real_ <= 0 ? 0 : saturate<unsigned long>(real_);
}

double NSNumber::doubleValue() const {
    return kind_ == Kind::Bool || kind_ == Kind::Integer ? static_cast<double>(integer_) : real_;
}

std::string NSNumber::stringValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Integer: return std::to_string(integer_);
    case Kind::Float: return shortest(static_cast<float>(real_));
    case Kind::Double: return shortest(real_);
    }
    return {};
}

// Two integral numbers compare exactly, since doubles would merge neighbours such as
// 9007199254740992 and 9007199254740993. Otherwise both go through double, so true, 1 and 1.0 are
// all equal, and a NaN does not equal even itself.
bool NSNumber::isEqualToNumber(const NSNumber& other) const {
    bool integral = kind_ == Kind::Bool || kind_ == Kind::Integer;
    bool otherIntegral = other.kind_ == Kind::Bool || other.kind_ == Kind::Integer;
    if (integral && otherIntegral) return integer_ == other.integer_;
    return doubleValue() == other.doubleValue();
}

objc::Class* NSNumber::staticClass() {
    static objc::Class* cls = objc::defineClass<NSNumber>("NSNumber", NSValue::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::numberWithBool, +[](id, SEL, bool v) { return NSNumber::withBool(v); });
        objc::addMethod(meta, sdk::numberWithInt, +[](id, SEL, int v) { return NSNumber::withInt(v); });
        objc::addMethod(meta, sdk::numberWithInteger, +[](id, SEL, NSInteger v) { return NSNumber::withInteger(v); });
        objc::addMethod(meta, sdk::numberWithUnsignedInteger, +[](id, SEL, NSUInteger v) {
            return NSNumber::withInteger(static_cast<long long>(v));
        });
        objc::addMethod(meta, sdk::numberWithFloat, +[](id, SEL, float v) { return NSNumber::withFloat(v); });
        objc::addMethod(meta, sdk::numberWithDouble, +[](id, SEL, double v) { return NSNumber::withDouble(v); });
        objc::addMethod(c, sdk::boolValue, objc::implementation<&NSNumber::boolValue>);
        objc::addMethod(c, sdk::intValue, objc::implementation<&NSNumber::intValue>);
        objc::addMethod(c, sdk::integerValue, +[](id obj, SEL) -> NSInteger { return self(obj)->longLongValue(); });
        objc::addMethod(c, sdk::longLongValue, objc::implementation<&NSNumber::longLongValue>);
        objc::addMethod(c, sdk::unsignedIntegerValue, objc::implementation<&NSNumber::unsignedLongValue>);
        objc::addMethod(c, sdk::floatValue, objc::implementation<&NSNumber::floatValue>);
        objc::addMethod(c, sdk::doubleValue, objc::implementation<&NSNumber::doubleValue>);
        objc::addMethod(c, sdk::stringValue, +[](id obj, SEL) { return NSString::from(self(obj)->stringValue()); });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) { return NSString::from(self(obj)->stringValue()); });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            auto* number = dynamic_cast<NSNumber*>(other);
            return number && self(obj)->isEqualToNumber(*number);
        });
        // Hashes the double reading so that numbers isEqual treats as equal share a hash whatever
        // their kind: integer 2 and double 2.0 both hash 2.0.
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) -> NSUInteger { return std::hash<double>{}(self(obj)->doubleValue()); });
    });
    return cls;
}

namespace foundation {

bool boolOf(objc::Object* obj) { return readThrough(obj, sdk::boolValue); }
int intOf(objc::Object* obj) { return readThrough(obj, sdk::intValue); }
NSInteger integerOf(objc::Object* obj) { return readThrough(obj, sdk::integerValue); }
float floatOf(objc::Object* obj) { return readThrough(obj, sdk::floatValue); }
double doubleOf(objc::Object* obj) { return readThrough(obj, sdk::doubleValue); }

} // namespace foundation
