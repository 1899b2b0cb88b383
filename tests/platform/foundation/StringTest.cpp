/*
 * Checks the string helpers: searching and replacing, printf-like formatting with object
 * arguments, logging and path handling. Some tests call the foundation functions directly and
 * others send the matching messages to NSString objects, so both ways in are covered. Search
 * ranges count UTF-16 units, while the expected texts are compared as UTF-8. Calls that break a
 * precondition are expected to end the process, whereas bad format arguments are expected to yield
 * a marker in the text.
 */
#include "foundation/Foundation.h"

#include <gtest/gtest.h>

namespace {

using objc::Ref;
using objc::send;

// A match may differ in length from the target, so the replaced span has to be measured in the
// original text: the seven letters of "STRASSE" match the six of "Straße".
TEST(StringSearch, CaseInsensitiveReplaceFoldsUnicode) {
    struct Case {
        const char* text;
        const char* target;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"9:41 -TEMP and -temp", "-temp", "21°", "9:41 21° and 21°"},
        {"Straße", "STRASSE", "road", "road"},         // full folding: ß matches "ss"
        {"ÉCOLE école", "École", "x", "x x"},
        {"aaa", "aa", "b", "ba"},                       // non-overlapping, left to right
        {"nothing here", "-loc", "Paris", "nothing here"},
        {"keep", "", "x", "keep"},                      // an empty target changes nothing
        {"😀-Icon😀", "-icon", "[i]", "😀[i]😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foundation::replaceOccurrencesCaseInsensitive(c.text, c.target, c.replacement), c.expected);
    }
}

TEST(StringSearch, RangesAreUtf16AndMessagesHonourOptions) {
    Ref<NSString> text = NSString::from("😀 Weather -ICON here -icon");
    NSRange first = send(text, sdk::rangeOfStringOptions, NSString::from("-icon").get(), NSCaseInsensitiveSearch);
    // The emoji takes units 0 and 1, "Weather" starts at 3, and the space at 10 puts "-ICON" at
    // 11.
    EXPECT_EQ(first, NSMakeRange(11, 5));  // the emoji counts two units
    NSRange last = send(text, sdk::rangeOfStringOptions, NSString::from("-icon").get(),
                        NSCaseInsensitiveSearch | NSBackwardsSearch);
    EXPECT_EQ(last, NSMakeRange(22, 5));
    // Without the case option "-Icon" matches neither "-ICON" nor "-icon", and a failed search
    // reports NSNotFound as its location.
    EXPECT_EQ(send(text, sdk::rangeOfString, NSString::from("-Icon").get()).location, NSUInteger(NSNotFound));
    EXPECT_TRUE(send(text, sdk::localizedCaseInsensitiveContainsString, NSString::from("WEATHER").get()));

    // Replacing only within a range leaves the rest alone.
    Ref<NSString> replaced = send(NSString::from("*a*b*"), sdk::stringByReplacingOccurrencesOfStringWithStringOptionsRange,
                                  NSString::from("*").get(), NSString::from("\n").get(), NSLiteralSearch,
                                  NSMakeRange(1, 3));
    EXPECT_EQ(replaced->utf8(), "*a\nb*");
    // The range would end at 1 + 5 = 6 in a text of two units. That stops the process instead of
    // being cut to fit.
    EXPECT_DEATH(send(NSString::from("ab"), sdk::stringByReplacingOccurrencesOfStringWithStringOptionsRange,
                      NSString::from("a").get(), NSString::from("b").get(), NSLiteralSearch, NSMakeRange(1, 5)),
                 "range beyond the end");
}

// Text of ASCII alone takes a shorter way; it must answer what the full
// Unicode search answers. A trailing "é" sends the same text the long way.
TEST(StringSearch, AsciiTextFindsWhatTheUnicodeSearchFinds) {
    struct Case {
        const char* text;
        const char* target;
        NSStringCompareOptions options;
        NSRange within;
    };
    // Each range ends within the ASCII text, which keeps the added "é" out of the search. The
    // ranges matter: {1, 5} in "abcabc" finds the second "ABC" at 3, while {1, 4} ends at 5 and
    // cuts that match off, so nothing is found.
    const Case cases[] = {
        {"h:mm '-TEMP' -temp", "-temp", NSCaseInsensitiveSearch, {0, 18}},
        {"h:mm '-TEMP' -temp", "-temp", NSCaseInsensitiveSearch | NSBackwardsSearch, {0, 18}},
        {"h:mm '-TEMP' -temp", "-temp", NSLiteralSearch, {0, 18}},
        {"aaaa", "aa", NSBackwardsSearch, {0, 4}},  // the last one overlaps
        {"abcabc", "ABC", NSCaseInsensitiveSearch, {1, 5}},
        {"abcabc", "abc", 0, {1, 4}},
        {"short", "longer target", NSCaseInsensitiveSearch, {0, 5}},
        {"x", "", 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.target);
        std::string longWay = std::string(c.text) + "é";
        // ASCII characters take one unit each, so positions agree between the two texts and the
        // ranges can be compared directly.
        EXPECT_EQ(foundation::findString(c.text, c.target, c.options, c.within),
                  foundation::findString(longWay, c.target, c.options, c.within));
        std::string replaced = foundation::replaceOccurrences(c.text, c.target, "[é]", c.options, c.within);
        // The "é" lies beyond the range and survives at the end of the long text, so it is
        // appended to the short result before comparing.
        EXPECT_EQ(replaced + "é", foundation::replaceOccurrences(longWay, c.target, "[é]", c.options, c.within));
    }
    // A character outside ASCII may fold into it: the Kelvin sign is a "k".
    EXPECT_EQ(foundation::findString("\u212A", "k", NSCaseInsensitiveSearch), NSMakeRange(0, 1));
}

TEST(StringFormat, FormatsObjectsAndScalarsSafely) {
    EXPECT_EQ(foundation::format("%@%i", NSString::from("kQVLTimeFormat"), 3), "kQVLTimeFormat3");
    EXPECT_EQ(foundation::format("%s [Line %d] HVFormatLabel updateShadow ERROR: %@", "-[HVFormatLabel updateShadow]", 42,
                                 nullptr),
              "-[HVFormatLabel updateShadow] [Line 42] HVFormatLabel updateShadow ERROR: (null)");
    // The product is about 87.6 and the cast to int drops the fraction, giving 87 rather than 88.
    EXPECT_EQ(foundation::format("%i%%", int(0.876f * 100.0f)), "87%");
    // The double nearest to 1.005 is slightly below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(foundation::format("%.2f|%5d|%-3s|%lu", 1.005, 7, "ab", 9ul), "1.00|    7|ab |9");
    // A missing or mismatched argument never reads a wrong type.
    EXPECT_EQ(foundation::format("%d %s %@"), "(invalid) (invalid) (invalid)");
    // An int where text is expected must not be followed as a pointer.
    EXPECT_EQ(foundation::format("%s", 5), "(invalid)");
    EXPECT_EQ(foundation::format("%@", NSNumber::withInt(5)), "5");

    std::vector<std::string> lines;
    objc::LogSink previous = objc::setLogSink([&](const std::string& line) { lines.push_back(line); });
    foundation::NSLog("QVL has key: %@", NSString::from("-temp"));
    // The sink refers to the local lines, so the previous one has to be back before this test
    // returns.
    objc::setLogSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"QVL has key: -temp"});
}

TEST(StringPaths, PathHelpersWorkOnDevicePaths) {
    Ref<NSString> path = NSString::from("/Library/Fonts/Custom.ttf");
    EXPECT_EQ(send(path, sdk::pathExtension)->utf8(), "ttf");
    EXPECT_EQ(send(path, sdk::lastPathComponent)->utf8(), "Custom.ttf");
    EXPECT_EQ(send(path, sdk::stringByDeletingLastPathComponent)->utf8(), "/Library/Fonts");
    EXPECT_EQ(send(path, sdk::stringByDeletingPathExtension)->utf8(), "/Library/Fonts/Custom");
    // The trailing slash is not doubled when a component is appended.
    EXPECT_EQ(send(NSString::from("/Library/"), sdk::stringByAppendingPathComponent, NSString::from("x").get())->utf8(),
              "/Library/x");
    Ref<NSArray> parts = send(NSString::from("a,,b"), sdk::componentsSeparatedByString, NSString::from(",").get());
    // The empty piece between the two commas counts: "a", "" and "b".
    EXPECT_EQ(send(parts, sdk::count), 3u);
}

} // namespace
