/*
 * Checks the value classes through two routes: messages sent with send and the foundation helpers
 * such as intOf and boolOf, which accept any object or null. Numbers, strings, boxed geometry,
 * dictionaries and arrays are built by factory calls, then read back and compared with literal
 * expectations. The tests share no state. Conversions that have no sensible answer are expected to
 * give zero, null or a saturated limit, while a nil dictionary value and an index past the end of
 * an array are expected to end the process.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using objc::Ref;
using objc::send;

// Reads one number as three kinds per case. Fractions are dropped toward zero, so -2.7 gives -2
// and not -3, yet 0.4 is true although its int is 0: truth is judged on the stored value, not on
// the truncated one. 1 << 40 is far above the int range, so its int reading stops at the int
// maximum while the double keeps 1099511627776.
TEST(Values, NumbersConvertBetweenKindsAsThePlatformDoes) {
    struct Case {
        Ref<NSNumber> number;
        bool b;
        int i;
        double d;
    };
    const Case cases[] = {
        {NSNumber::withDouble(2.7), true, 2, 2.7},
        {NSNumber::withDouble(-2.7), true, -2, -2.7},
        {NSNumber::withDouble(0.4), true, 0, 0.4},
        {NSNumber::withBool(true), true, 1, 1.0},
        {NSNumber::withBool(false), false, 0, 0.0},
        {NSNumber::withInt(-7), true, -7, -7.0},
        {NSNumber::withFloat(0.5f), true, 0, 0.5},
        // Out of range and NaN saturate or read 0 instead of being undefined.
        {NSNumber::withDouble(1e12), true, std::numeric_limits<int>::max(), 1e12},
        {NSNumber::withDouble(std::nan("")), true, 0, std::nan("")},
        {NSNumber::withInteger(1ll << 40), true, std::numeric_limits<int>::max(), double(1ll << 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number->stringValue());
        EXPECT_EQ(send(c.number, sdk::boolValue), c.b);
        EXPECT_EQ(send(c.number, sdk::intValue), c.i);
        // NaN is unequal to itself, so EXPECT_EQ would fail even for a right answer and this case
        // needs its own test.
        if (std::isnan(c.d)) EXPECT_TRUE(std::isnan(send(c.number, sdk::doubleValue)));
        else EXPECT_EQ(send(c.number, sdk::doubleValue), c.d);
    }
    // A float keeps its single-precision value: 0.53f * 100 truncates to 52.
    EXPECT_EQ(int(send(NSNumber::withFloat(0.53f), sdk::floatValue) * 100.0f), 52);
    // Widened to double, 0.1f is about 0.100000001, so the text has to be made from the float's
    // own precision to come out as 0.1.
    EXPECT_EQ(NSNumber::withFloat(0.1f)->stringValue(), "0.1");
    EXPECT_EQ(NSNumber::withDouble(0.1)->stringValue(), "0.1");
}

// The helpers take whatever object a caller holds. A string is read by its leading number after
// any blanks, so "  -12.5px" gives -12.5, and leading zeros do not make "007" false. Arrays,
// dictionaries, NSNull and a null pointer have no number to give and read as 0 or false.
TEST(Values, AnyObjectReadsAsANumberWithoutCrashing) {
    EXPECT_EQ(foundation::intOf(NSNumber::withDouble(3.9)), 3);
    EXPECT_EQ(foundation::doubleOf(NSString::from("  -12.5px")), -12.5);
    EXPECT_EQ(foundation::intOf(NSString::from("42")), 42);
    EXPECT_TRUE(foundation::boolOf(NSString::from("YES")));
    EXPECT_TRUE(foundation::boolOf(NSString::from("007")));
    EXPECT_FALSE(foundation::boolOf(NSString::from("no")));
    EXPECT_EQ(foundation::floatOf(NSString::from("abc")), 0.0f);
    EXPECT_EQ(foundation::intOf(NSArray::with({NSNumber::withInt(5)})), 0);
    EXPECT_EQ(foundation::doubleOf(NSDictionary::with({})), 0.0);
    EXPECT_EQ(foundation::intOf(nullptr), 0);
    EXPECT_FALSE(foundation::boolOf(NSNull::null()));
}

// The reading stops at the first character that cannot continue a decimal number. An exponent
// counts only when digits follow, so "1e" and "1e+" are 1 while "2.5E-1x" is 0.25. The C function
// strtod would also accept hexadecimal, inf and nan, which must read as 0 here: "0x1A" gives its
// leading 0 and not 26.
TEST(Values, StringsReadOnlyADecimalPrefixAsANumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"0.5", 0.5},         {"  -12.5px", -12.5}, {"+3", 3},     {".25", 0.25},  {"7.", 7},
        {"1e3", 1000},        {"2.5E-1x", 0.25},    {"1e", 1},     {"1e+", 1},     {"-", 0},
        {".", 0},             {"", 0},              {"abc", 0},    {"0x1A", 0},    {"0X1p4", 0},
        {"inf", 0},           {"-infinity", 0},     {"nan", 0},    {"NAN(1)", 0},  {"1,5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(send(NSString::from(c.text), sdk::doubleValue), c.value);
        EXPECT_EQ(send(NSString::from(c.text), sdk::floatValue), static_cast<float>(c.value));
    }
    // Too large a number still saturates, as the platform's reading does.
    EXPECT_EQ(send(NSString::from("1e999"), sdk::doubleValue), HUGE_VAL);
    // The float reading must saturate to the float infinity and keep the sign.
    EXPECT_EQ(send(NSString::from("-1e999"), sdk::floatValue), -HUGE_VALF);
}

// The two strings are built separately so that they are distinct objects with the same content,
// which the pointer check confirms before equality is tested. Equal objects must share a hash, or
// hashed lookups would miss them. In the repair case the literal is split after \xFF because the
// following b would otherwise be read as another hex digit; the bad byte becomes U+FFFD, three
// bytes in UTF-8.
TEST(Values, StringsCompareAndHashByContent) {
    Ref<NSString> a = NSString::from("héllo");
    Ref<NSString> b = NSString::from(std::string("hé") + "llo");
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(send(a, sdk::isEqual, b.get()));
    EXPECT_EQ(send(a, sdk::hash), send(b, sdk::hash));
    EXPECT_FALSE(send(a, sdk::isEqual, NSNumber::withInt(1).get()));
    // Lengths count UTF-16 units: "é" is one, an emoji two.
    EXPECT_EQ(send(a, sdk::length), 5u);
    // One unit for the letter and a surrogate pair for the emoji make 3, although the text is five
    // bytes long.
    EXPECT_EQ(send(NSString::from("a\xF0\x9F\x98\x80"), sdk::length), 3u);
    // Invalid UTF-8 is repaired rather than kept.
    EXPECT_EQ(NSString::from("a\xFF" "b")->utf8(), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(send(NSString::staticClass(), sdk::stringWithUTF8String, nullptr), nullptr);
}

// A box remembers which kind it holds. Asking a boxed rectangle for a point gives the zero point,
// not the rectangle's origin (1, 2), so a wrong reading cannot pass for real data.
TEST(Values, BoxedGeometryReadsBackAndOtherKindsReadZero) {
    CGRect rect = CGRectMake(1, 2, 3, 4);
    Ref<NSValue> boxed = send(NSValue::staticClass(), sdk::valueWithCGRect, rect);
    EXPECT_EQ(send(boxed, sdk::CGRectValue), rect);
    EXPECT_EQ(send(boxed, sdk::CGPointValue), CGPointZero);
    Ref<NSValue> insets = NSValue::with(UIEdgeInsetsMake(1, 2, 3, 4));
    EXPECT_EQ(send(insets, sdk::UIEdgeInsetsValue), UIEdgeInsetsMake(1, 2, 3, 4));
    // Two separate boxes are equal when kind and content agree.
    EXPECT_TRUE(send(NSValue::with(CGPointMake(1, 2)), sdk::isEqual, NSValue::with(CGPointMake(1, 2)).get()));
    EXPECT_EQ(stringText(send(NSValue::with(CGPointMake(1, 2.5)), sdk::description)), "NSPoint: {1, 2.5}");
}

TEST(Values, DictionariesAreStringKeyedSortedAndAnswerNilForOtherKeys) {
    Ref<NSMutableDictionary> dict = NSMutableDictionary::make();
    send(dict, sdk::setObjectForKey, NSNumber::withInt(2).get(), NSString::from("b").get());
    send(dict, sdk::setObjectForKey, NSNumber::withInt(1).get(), NSString::from("a").get());
    // Setting "b" again replaces 2 with 3, so the count stays at 2.
    send(dict, sdk::setObjectForKey, NSNumber::withInt(3).get(), NSString::from("b").get());
    EXPECT_EQ(send(dict, sdk::count), 2u);
    EXPECT_EQ(foundation::intOf(send(dict, sdk::objectForKey, NSString::from("b").get())), 3);
    // A key that is not a string is answered with nil, as is a null key; neither stops the
    // program.
    EXPECT_EQ(send(dict, sdk::objectForKey, NSNumber::withInt(1).get()), nullptr);
    EXPECT_EQ(send(dict, sdk::objectForKey, nullptr), nullptr);
    Ref<NSArray> keys = send(dict, sdk::allKeys);
    // "b" went in before "a", so this order comes from sorting and not from insertion.
    EXPECT_EQ(stringText(send(keys, sdk::componentsJoinedByString, NSString::from(",").get())), "a,b");
    // Setting a nil value through setValueForKey removes the entry, whereas setObjectForKey treats
    // nil as a fatal mistake. The death test runs its statement in a child process, so dict is
    // unchanged here.
    send(dict, sdk::setValueForKey, nullptr, NSString::from("a").get());
    EXPECT_EQ(dict->get("a"), nullptr);
    EXPECT_DEATH(send(dict, sdk::setObjectForKey, nullptr, NSString::from("x").get()), "object cannot be nil");
}

// The entries are given with zeta first and printed with alpha first, so the text does not depend
// on insertion order. Nesting indents by four more spaces, true prints as 1, and a string with a
// space in it is quoted.
TEST(Values, DescriptionsAreDeterministicAndNested) {
    auto dict = NSDictionary::with({
        {"zeta", NSString::from("two words")},
        {"alpha", NSArray::with({NSNumber::withInt(1), NSNumber::withBool(true)})},
    });
    EXPECT_EQ(stringText(send(dict, sdk::description)),
              "{\n    alpha = (\n        1,\n        1\n    );\n    zeta = \"two words\";\n}");
    EXPECT_EQ(foundation::describe(nullptr), "(null)");
}

TEST(Values, ArraysCompareByElementsAndStopOnBadIndex) {
    auto array = NSArray::with({NSString::from("a"), NSNumber::withInt(1)});
    EXPECT_TRUE(send(array, sdk::containsObject, NSString::from("a").get()));
    // The search uses equality and not identity or number kind: the int 1 stored at index 1
    // matches a new double 1.0.
    EXPECT_EQ(send(array, sdk::indexOfObject, NSNumber::withDouble(1.0).get()), 1u);
    EXPECT_EQ(send(array, sdk::indexOfObject, NSString::from("z").get()), NSUInteger(NSNotFound));
    EXPECT_EQ(send(NSArray::with({}), sdk::firstObject), nullptr);
    Ref<objc::Object> copy = send(array, sdk::mutableCopy);
    EXPECT_TRUE(send(copy, sdk::isEqual, array.get()));
    // With two elements, 2 is the first index past the end.
    EXPECT_DEATH(send(array, sdk::objectAtIndex, 2ul), "index 2 beyond bounds of 2");
}

} // namespace
