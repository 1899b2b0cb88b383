/*
 * Plain aliases, constants and one small struct shared by the message signatures and the classes
 * that answer them.
 */
#pragma once
// Foundation's scalar vocabulary: integer widths, time intervals, ranges in
// UTF-16 units and the option bits of string searches and calendars.

#include <cstdint>
#include <limits>

using NSInteger = long;
using NSUInteger = unsigned long;
using NSTimeInterval = double;

// The largest signed value, so it survives conversion to NSUInteger unchanged; searches with an
// unsigned result convert it before returning or comparing.
inline constexpr NSInteger NSNotFound = std::numeric_limits<NSInteger>::max();

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

inline NSRange NSMakeRange(NSUInteger location, NSUInteger length) { return {location, length}; }
// One past the last unit: {3, 4} covers 3 to 6 and gives 7.
inline NSUInteger NSMaxRange(NSRange range) { return range.location + range.length; }

using NSStringCompareOptions = NSUInteger;
// Each option is its own bit, so they combine with | and are tested with &.
inline constexpr NSStringCompareOptions NSCaseInsensitiveSearch = 1;
inline constexpr NSStringCompareOptions NSLiteralSearch = 2;
inline constexpr NSStringCompareOptions NSBackwardsSearch = 4;

using NSCalendarUnit = NSUInteger;
// Year, month and day together are 4 | 8 | 16 = 28.
inline constexpr NSCalendarUnit NSCalendarUnitYear = 1u << 2;
inline constexpr NSCalendarUnit NSCalendarUnitMonth = 1u << 3;
inline constexpr NSCalendarUnit NSCalendarUnitDay = 1u << 4;
inline constexpr NSCalendarUnit NSCalendarUnitHour = 1u << 5;
inline constexpr NSCalendarUnit NSCalendarUnitMinute = 1u << 6;
inline constexpr NSCalendarUnit NSCalendarUnitSecond = 1u << 7;
inline constexpr NSCalendarUnit NSCalendarUnitWeekday = 1u << 9;
