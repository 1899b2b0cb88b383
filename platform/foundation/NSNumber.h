#pragma once
// NSNumber: a boxed boolean, integer, float or double that reads as any of
// them with the platform's conversions (a double 2.7 read as int is 2, true
// reads as 1, any non-zero value reads as true). Conversions that would
// overflow saturate, and NaN reads as 0 in integer form, as the device's
// arm64 conversions do.

#include "foundation/NSValue.h"

#include <string>

class NSNumber : public NSValue {
public:
    enum class Kind { Bool, Integer, Float, Double };

    NSNumber() = default;
    static objc::Class* staticClass();

    static objc::Ref<NSNumber> withBool(bool value);
    static objc::Ref<NSNumber> withInt(int value) { return withInteger(value); }
    static objc::Ref<NSNumber> withInteger(long long value);
    static objc::Ref<NSNumber> withFloat(float value);
    static objc::Ref<NSNumber> withDouble(double value);

    Kind kind() const { return kind_; }
    bool boolValue() const;
    int intValue() const;
    long long longLongValue() const;
    unsigned long unsignedLongValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    double doubleValue() const;
    // "1"/"0" for booleans, the decimal integer, or the shortest decimal
    // text that reads back as the same float or double.
    std::string stringValue() const;
    bool isEqualToNumber(const NSNumber& other) const;

private:
    Kind kind_ = Kind::Integer;
    long long integer_ = 0;
    double real_ = 0;
};

namespace foundation {

// Reads any object as a number through its own messages, as `[obj
// doubleValue]` does: numbers answer their value, strings parse their text,
// and nil or any object without the reading answers 0 (false), never a
// crash.
bool boolOf(objc::Object* obj);
int intOf(objc::Object* obj);
NSInteger integerOf(objc::Object* obj);
float floatOf(objc::Object* obj);
double doubleOf(objc::Object* obj);

} // namespace foundation
