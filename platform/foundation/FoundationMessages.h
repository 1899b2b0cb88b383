/*
 * Declares typed message constants, each pairing a C++ call signature with the selector string it
 * stands for. A sender passes one to objc::send after the receiver, as describe() does with
 * sdk::description, and the signature fixes the argument and result types at compile time. The
 * colons in a selector match the number of arguments in its signature, so the two must change
 * together. Object results come back as objc::Ref. The constants are inline, so all sources that
 * include the header share one definition of each.
 */
#pragma once
// The messages Foundation's classes answer. Platform code and the module
// call them through objc::send so that replacements installed later see
// every call.

#include "foundation/FoundationTypes.h"
#include "objc/Message.h"
#include "quartz/CGGeometry.h"

#include <functional>

// Forward declarations are enough because the signatures name these classes only through pointers
// and Refs; code that uses the members of a result includes that class's own header.
class NSArray;
class NSBundle;
class NSCalendar;
class NSData;
class NSDate;
class NSDateComponents;
class NSDateFormatter;
class NSDictionary;
class NSError;
class NSFileManager;
class NSMutableArray;
class NSMutableDictionary;
class NSNotification;
class NSNotificationCenter;
class NSNull;
class NSNumber;
class NSOperationQueue;
class NSProcessInfo;
class NSRunLoop;
class NSString;
class NSTimer;
class NSValue;

namespace sdk {

// NSObject, as Foundation extends it.
inline const objc::Message<objc::Ref<NSString>()> description{"description"};
// Equal objects must answer the same hash, so a class that replaces one of the two messages has to
// replace the other, or hashed lookups miss.
inline const objc::Message<bool(objc::id)> isEqual{"isEqual:"};
inline const objc::Message<NSUInteger()> hash{"hash"};
// The result is typed as a plain object, so the sender casts it to the class it needs. Keep the
// sdk:: prefix: next to a using-directive for std, the bare names copy, hash and count become
// ambiguous.
inline const objc::Message<objc::Ref<objc::Object>()> copy{"copy"};
inline const objc::Message<objc::Ref<objc::Object>()> mutableCopy{"mutableCopy"};
// The delay is in seconds. On the platform even a delay of 0 waits for the run loop, so the
// selector has not run yet when the send returns.
inline const objc::Message<void(objc::SEL, objc::id, NSTimeInterval)> performSelectorWithObjectAfterDelay{
    "performSelector:withObject:afterDelay:"};
// Class messages of NSObject.
inline const objc::Message<void(objc::id)> cancelPreviousPerformRequestsWithTarget{
    "cancelPreviousPerformRequestsWithTarget:"};
// Selector and object must both match the pending request, while the one-argument form drops all
// requests for the target. The target is an argument because the receiver is the class.
inline const objc::Message<void(objc::id, objc::SEL, objc::id)> cancelPreviousPerformRequestsWithTargetSelectorObject{
    "cancelPreviousPerformRequestsWithTarget:selector:object:"};

// Number and string readings (NSNumber, and NSString parsing its text).
inline const objc::Message<bool()> boolValue{"boolValue"};
// The result type sets the range: 3000000000 does not fit a 32-bit int, so such values need
// longLongValue.
inline const objc::Message<int()> intValue{"intValue"};
inline const objc::Message<NSInteger()> integerValue{"integerValue"};
inline const objc::Message<long long()> longLongValue{"longLongValue"};
inline const objc::Message<float()> floatValue{"floatValue"};
inline const objc::Message<double()> doubleValue{"doubleValue"};
inline const objc::Message<NSUInteger()> unsignedIntegerValue{"unsignedIntegerValue"};
inline const objc::Message<objc::Ref<NSString>()> stringValue{"stringValue"};

// NSNumber class messages.
inline const objc::Message<objc::Ref<NSNumber>(bool)> numberWithBool{"numberWithBool:"};
inline const objc::Message<objc::Ref<NSNumber>(int)> numberWithInt{"numberWithInt:"};
inline const objc::Message<objc::Ref<NSNumber>(NSInteger)> numberWithInteger{"numberWithInteger:"};
// A value above the largest NSInteger has to be boxed here; converted for numberWithInteger it
// would turn negative.
inline const objc::Message<objc::Ref<NSNumber>(NSUInteger)> numberWithUnsignedInteger{"numberWithUnsignedInteger:"};
// The argument is rounded to float before it is boxed: 0.1 becomes about 0.100000001 and no longer
// equals the double 0.1.
inline const objc::Message<objc::Ref<NSNumber>(float)> numberWithFloat{"numberWithFloat:"};
inline const objc::Message<objc::Ref<NSNumber>(double)> numberWithDouble{"numberWithDouble:"};

// NSValue.
inline const objc::Message<objc::Ref<NSValue>(CGPoint)> valueWithCGPoint{"valueWithCGPoint:"};
inline const objc::Message<objc::Ref<NSValue>(CGSize)> valueWithCGSize{"valueWithCGSize:"};
inline const objc::Message<objc::Ref<NSValue>(CGRect)> valueWithCGRect{"valueWithCGRect:"};
inline const objc::Message<objc::Ref<NSValue>(UIEdgeInsets)> valueWithUIEdgeInsets{"valueWithUIEdgeInsets:"};
inline const objc::Message<objc::Ref<NSValue>(CGAffineTransform)> valueWithCGAffineTransform{"valueWithCGAffineTransform:"};
inline const objc::Message<objc::Ref<NSValue>(NSRange)> valueWithRange{"valueWithRange:"};
// Read a value with the partner of the message that boxed it. A boxed CGPoint is not meant for
// CGSizeValue, although both structures hold two numbers.
inline const objc::Message<CGPoint()> CGPointValue{"CGPointValue"};
inline const objc::Message<CGSize()> CGSizeValue{"CGSizeValue"};
inline const objc::Message<CGRect()> CGRectValue{"CGRectValue"};
inline const objc::Message<UIEdgeInsets()> UIEdgeInsetsValue{"UIEdgeInsetsValue"};
inline const objc::Message<CGAffineTransform()> CGAffineTransformValue{"CGAffineTransformValue"};
inline const objc::Message<NSRange()> rangeValue{"rangeValue"};

// NSString.
inline const objc::Message<objc::Ref<NSString>(const char*)> stringWithUTF8String{"stringWithUTF8String:"};
inline const objc::Message<objc::Ref<NSString>(NSString*)> stringWithString{"stringWithString:"};
// The platform counts UTF-16 units, not bytes: "é" as one character has length 1 but takes two
// bytes in UTF8String, so this is no buffer size for the UTF-8 text.
inline const objc::Message<NSUInteger()> length{"length"};
// The result is a bare pointer that owns nothing: hold the string while using it, and copy the
// text to keep it longer.
inline const objc::Message<const char*()> UTF8String{"UTF8String"};
inline const objc::Message<bool(NSString*)> isEqualToString{"isEqualToString:"};
inline const objc::Message<bool(NSString*)> hasPrefix{"hasPrefix:"};
inline const objc::Message<bool(NSString*)> hasSuffix{"hasSuffix:"};
inline const objc::Message<bool(NSString*)> containsString{"containsString:"};
inline const objc::Message<bool(NSString*)> localizedCaseInsensitiveContainsString{
    "localizedCaseInsensitiveContainsString:"};
// On the platform a failed search answers the location NSNotFound; location 0 is a match at the
// very start.
inline const objc::Message<NSRange(NSString*)> rangeOfString{"rangeOfString:"};
inline const objc::Message<NSRange(NSString*, NSStringCompareOptions)> rangeOfStringOptions{"rangeOfString:options:"};
// The text to find comes first and the replacement second. Both are NSString*, so swapped
// arguments still compile.
inline const objc::Message<objc::Ref<NSString>(NSString*, NSString*)> stringByReplacingOccurrencesOfStringWithString{
    "stringByReplacingOccurrencesOfString:withString:"};
inline const objc::Message<objc::Ref<NSString>(NSString*, NSString*, NSStringCompareOptions, NSRange)>
    stringByReplacingOccurrencesOfStringWithStringOptionsRange{
        "stringByReplacingOccurrencesOfString:withString:options:range:"};
inline const objc::Message<objc::Ref<NSString>(NSString*)> stringByAppendingString{"stringByAppendingString:"};
// The range {2, 3} of "abcdef" is "cde". Location plus length must stay within the string's
// length, so test a range from rangeOfString for NSNotFound before passing it on.
inline const objc::Message<objc::Ref<NSString>(NSRange)> substringWithRange{"substringWithRange:"};
inline const objc::Message<objc::Ref<NSString>()> lowercaseString{"lowercaseString"};
inline const objc::Message<objc::Ref<NSString>()> uppercaseString{"uppercaseString"};
// Neighbouring separators yield empty strings: "a,,b" split at "," gives three items, the middle
// one empty. componentsJoinedByString is the reverse.
inline const objc::Message<objc::Ref<NSArray>(NSString*)> componentsSeparatedByString{"componentsSeparatedByString:"};
// For "/a/b.txt" this is "b.txt" and pathExtension is "txt" without the dot; deleting the last
// component leaves "/a", deleting the extension "/a/b".
inline const objc::Message<objc::Ref<NSString>()> lastPathComponent{"lastPathComponent"};
inline const objc::Message<objc::Ref<NSString>()> pathExtension{"pathExtension"};
inline const objc::Message<objc::Ref<NSString>()> stringByDeletingLastPathComponent{"stringByDeletingLastPathComponent"};
inline const objc::Message<objc::Ref<NSString>()> stringByDeletingPathExtension{"stringByDeletingPathExtension"};
inline const objc::Message<objc::Ref<NSString>(NSString*)> stringByAppendingPathComponent{
    "stringByAppendingPathComponent:"};

// Shared by NSString, NSData, NSArray and NSDictionary: device paths.
inline const objc::Message<bool(NSString*, bool)> writeToFileAtomically{"writeToFile:atomically:"};

// NSData.
inline const objc::Message<objc::Ref<NSData>(const void*, NSUInteger)> dataWithBytesLength{"dataWithBytes:length:"};
// On the platform an unreadable file gives nil and an empty file gives data of length 0, so test
// the Ref before asking for its length.
inline const objc::Message<objc::Ref<NSData>(NSString*)> dataWithContentsOfFile{"dataWithContentsOfFile:"};
// The bytes carry no promise of a terminating zero; take their number from sdk::length, whose
// selector NSData shares with NSString.
inline const objc::Message<const void*()> bytes{"bytes"};

// Collections.
inline const objc::Message<NSUInteger()> count{"count"};
// Valid indexes lie below count. For an empty array firstObject and lastObject answer nil on the
// platform, while this message raises.
inline const objc::Message<objc::Ref<objc::Object>(NSUInteger)> objectAtIndex{"objectAtIndex:"};
inline const objc::Message<objc::Ref<objc::Object>()> firstObject{"firstObject"};
inline const objc::Message<objc::Ref<objc::Object>()> lastObject{"lastObject"};
inline const objc::Message<bool(objc::id)> containsObject{"containsObject:"};
// A missing object is reported as NSNotFound. The result is unsigned, so a test for a negative
// index can never succeed.
inline const objc::Message<NSUInteger(objc::id)> indexOfObject{"indexOfObject:"};
inline const objc::Message<objc::Ref<NSString>(NSString*)> componentsJoinedByString{"componentsJoinedByString:"};
inline const objc::Message<objc::Ref<NSArray>()> array{"array"};
inline const objc::Message<objc::Ref<NSArray>(NSString*)> arrayWithContentsOfFile{"arrayWithContentsOfFile:"};
inline const objc::Message<void(objc::id)> addObject{"addObject:"};
inline const objc::Message<void(objc::id, NSUInteger)> insertObjectAtIndex{"insertObject:atIndex:"};
// On the platform this takes out all equal elements: removing a from (a, b, a) leaves (b).
// removeObjectAtIndex takes out one and moves the later ones down, so delete several indexes from
// the highest to the lowest.
inline const objc::Message<void(objc::id)> removeObject{"removeObject:"};
inline const objc::Message<void(NSUInteger)> removeObjectAtIndex{"removeObjectAtIndex:"};
inline const objc::Message<void()> removeAllObjects{"removeAllObjects"};

inline const objc::Message<objc::Ref<objc::Object>(objc::id)> objectForKey{"objectForKey:"};
inline const objc::Message<objc::Ref<objc::Object>(NSString*)> valueForKey{"valueForKey:"};
inline const objc::Message<objc::Ref<NSArray>()> allKeys{"allKeys"};
inline const objc::Message<objc::Ref<NSArray>()> allValues{"allValues"};
// The result is typed as the immutable class, so a sender that addresses NSMutableDictionary has
// to cast it before changing entries; array is typed the same way.
inline const objc::Message<objc::Ref<NSDictionary>()> dictionary{"dictionary"};
inline const objc::Message<objc::Ref<NSDictionary>(NSString*)> dictionaryWithContentsOfFile{"dictionaryWithContentsOfFile:"};
// The value comes first and the key second. Both are objc::id, so a swapped pair compiles. The
// platform refuses nil for either; NSNull can stand for an absent value.
inline const objc::Message<void(objc::id, objc::id)> setObjectForKey{"setObject:forKey:"};
// Unlike setObjectForKey, a nil value here removes the key on the platform, and the key has to be
// a string.
inline const objc::Message<void(objc::id, NSString*)> setValueForKey{"setValue:forKey:"};
inline const objc::Message<void(objc::id)> removeObjectForKey{"removeObjectForKey:"};
inline const objc::Message<void(NSDictionary*)> addEntriesFromDictionary{"addEntriesFromDictionary:"};

inline const objc::Message<objc::Ref<NSNull>()> null{"null"};

// NSError.
inline const objc::Message<objc::Ref<NSString>()> domain{"domain"};
// A code has meaning only together with its domain, since two domains can use the same number for
// different failures.
inline const objc::Message<NSInteger()> code{"code"};
inline const objc::Message<objc::Ref<NSString>()> localizedDescription{"localizedDescription"};

// NSBundle (paths are device paths).
inline const objc::Message<objc::Ref<NSBundle>(NSString*)> bundleWithPath{"bundleWithPath:"};  // class side
inline const objc::Message<objc::Ref<NSString>()> bundlePath{"bundlePath"};

// NSFileManager (paths are device paths).
inline const objc::Message<objc::Ref<NSFileManager>()> defaultManager{"defaultManager"};
inline const objc::Message<bool(NSString*)> fileExistsAtPath{"fileExistsAtPath:"};
// The flag comes back through the pointer; read it only when the result is true.
inline const objc::Message<bool(NSString*, bool*)> fileExistsAtPathIsDirectory{"fileExistsAtPath:isDirectory:"};
// Lists direct entries only, while subpathsOfDirectoryAtPathError descends: for a folder holding
// d/f, the first gives d and the second d and d/f. Judge failure by a nil result and read the
// error only then.
inline const objc::Message<objc::Ref<NSArray>(NSString*, objc::Ref<NSError>*)> contentsOfDirectoryAtPathError{
    "contentsOfDirectoryAtPath:error:"};
inline const objc::Message<objc::Ref<NSArray>(NSString*, objc::Ref<NSError>*)> subpathsOfDirectoryAtPathError{
    "subpathsOfDirectoryAtPath:error:"};

// NSNotification and NSNotificationCenter.
inline const objc::Message<objc::Ref<NSNotification>(NSString*, objc::id, NSDictionary*)> notificationWithNameObjectUserInfo{
    "notificationWithName:object:userInfo:"};
inline const objc::Message<objc::Ref<NSString>()> name{"name"};
inline const objc::Message<objc::Ref<objc::Object>()> object{"object"};
inline const objc::Message<objc::Ref<NSDictionary>()> userInfo{"userInfo"};
inline const objc::Message<objc::Ref<NSNotificationCenter>()> defaultCenter{"defaultCenter"};
// A nil name or object does not filter, so the observer then hears notifications of other names or
// senders too.
inline const objc::Message<void(objc::id, objc::SEL, NSString*, objc::id)> addObserverSelectorNameObject{
    "addObserver:selector:name:object:"};
// Keep the returned object, because it is what removeObserver needs later. std::function requires
// a copyable callable, so a lambda with a move-only capture does not compile.
inline const objc::Message<objc::Ref<objc::Object>(NSString*, objc::id, NSOperationQueue*,
                                                   std::function<void(NSNotification*)>)>
    addObserverForNameObjectQueueUsingBlock{"addObserverForName:object:queue:usingBlock:"};
inline const objc::Message<void(objc::id)> removeObserver{"removeObserver:"};
inline const objc::Message<void(objc::id, NSString*, objc::id)> removeObserverNameObject{"removeObserver:name:object:"};
// On the platform, observers added with a selector run before the send returns, unlike those of
// DarwinNotifyCenter::post. Do not post while holding a lock that an observer takes.
inline const objc::Message<void(NSNotification*)> postNotification{"postNotification:"};
inline const objc::Message<void(NSString*, objc::id)> postNotificationNameObject{"postNotificationName:object:"};
inline const objc::Message<void(NSString*, objc::id, NSDictionary*)> postNotificationNameObjectUserInfo{
    "postNotificationName:object:userInfo:"};

// NSOperationQueue.
inline const objc::Message<objc::Ref<NSOperationQueue>()> mainQueue{"mainQueue"};
inline const objc::Message<void(std::function<void()>)> addOperationWithBlock{"addOperationWithBlock:"};

// NSRunLoop and NSTimer.
inline const objc::Message<objc::Ref<NSRunLoop>()> mainRunLoop{"mainRunLoop"};
inline const objc::Message<objc::Ref<NSRunLoop>()> currentRunLoop{"currentRunLoop"};
inline const objc::Message<void(NSTimer*, NSString*)> addTimerForMode{"addTimer:forMode:"};
inline const objc::Message<objc::Ref<NSTimer>(NSTimeInterval, objc::id, objc::SEL, objc::id, bool)>
    scheduledTimerWithTimeIntervalTargetSelectorUserInfoRepeats{
        "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:"};
// This has the same signature as the scheduled form, so confusing them compiles, but on the
// platform this timer does not run until addTimerForMode puts it on a run loop.
inline const objc::Message<objc::Ref<NSTimer>(NSTimeInterval, objc::id, objc::SEL, objc::id, bool)>
    timerWithTimeIntervalTargetSelectorUserInfoRepeats{"timerWithTimeInterval:target:selector:userInfo:repeats:"};
inline const objc::Message<objc::Ref<NSTimer>(NSTimeInterval, bool, std::function<void(NSTimer*)>)>
    scheduledTimerWithTimeIntervalRepeatsBlock{"scheduledTimerWithTimeInterval:repeats:block:"};
// An invalidated timer cannot be started again; create a new one. Platform timers hold their
// target until this call, so a target that invalidates only in its own destructor is never
// released.
inline const objc::Message<void()> invalidate{"invalidate"};
inline const objc::Message<bool()> isValid{"isValid"};
inline const objc::Message<void()> fire{"fire"};
inline const objc::Message<NSTimeInterval()> timeInterval{"timeInterval"};
inline const objc::Message<objc::Ref<NSDate>()> fireDate{"fireDate"};

// NSDate.
inline const objc::Message<objc::Ref<NSDate>()> date{"date"};
inline const objc::Message<objc::Ref<NSDate>(NSTimeInterval)> dateWithTimeIntervalSince1970{"dateWithTimeIntervalSince1970:"};
inline const objc::Message<objc::Ref<NSDate>(NSTimeInterval)> dateWithTimeIntervalSinceNow{"dateWithTimeIntervalSinceNow:"};
inline const objc::Message<objc::Ref<NSDate>(NSTimeInterval)> dateByAddingTimeInterval{"dateByAddingTimeInterval:"};
inline const objc::Message<NSTimeInterval()> timeIntervalSince1970{"timeIntervalSince1970"};
// Counts from the start of 2001, which is 978307200 seconds after the start of 1970: a date that
// reads 978307260 by timeIntervalSince1970 reads 60 here.
inline const objc::Message<NSTimeInterval()> timeIntervalSinceReferenceDate{"timeIntervalSinceReferenceDate"};
inline const objc::Message<NSTimeInterval()> timeIntervalSinceNow{"timeIntervalSinceNow"};
// Positive when the receiver is the later date: 10:05 measured against 10:00 gives 300, the
// reverse -300.
inline const objc::Message<NSTimeInterval(NSDate*)> timeIntervalSinceDate{"timeIntervalSinceDate:"};

// NSCalendar and NSDateComponents.
inline const objc::Message<objc::Ref<NSCalendar>()> currentCalendar{"currentCalendar"};
// Request each unit that will be read from the result, since the platform leaves the others
// undefined. componentFromDate takes a single unit and answers its number directly.
inline const objc::Message<objc::Ref<NSDateComponents>(NSCalendarUnit, NSDate*)> componentsFromDate{"components:fromDate:"};
inline const objc::Message<NSInteger(NSCalendarUnit, NSDate*)> componentFromDate{"component:fromDate:"};
inline const objc::Message<NSInteger()> year{"year"};
inline const objc::Message<NSInteger()> month{"month"};
inline const objc::Message<NSInteger()> day{"day"};
inline const objc::Message<NSInteger()> hour{"hour"};
inline const objc::Message<NSInteger()> minute{"minute"};
inline const objc::Message<NSInteger()> second{"second"};
// In the Gregorian calendar Sunday is 1 and Saturday 7, so subtract 1 before comparing with the
// zero-based tm_wday of C.
inline const objc::Message<NSInteger()> weekday{"weekday"};

// NSDateFormatter.
inline const objc::Message<void(NSString*)> setDateFormat{"setDateFormat:"};
inline const objc::Message<objc::Ref<NSString>()> dateFormat{"dateFormat"};
// Set the format first. Case matters in the pattern: in "yyyy-MM-dd HH:mm" MM is the month and mm
// the minute.
inline const objc::Message<objc::Ref<NSString>(NSDate*)> stringFromDate{"stringFromDate:"};

// NSProcessInfo.
inline const objc::Message<objc::Ref<NSProcessInfo>()> processInfo{"processInfo"};
inline const objc::Message<bool()> isLowPowerModeEnabled{"isLowPowerModeEnabled"};
inline const objc::Message<objc::Ref<NSString>()> processName{"processName"};
inline const objc::Message<int()> processIdentifier{"processIdentifier"};
// Suited to measuring elapsed time, because setting the wall clock does not move it; it is no date
// and must not be mixed with the NSDate intervals.
inline const objc::Message<NSTimeInterval()> systemUptime{"systemUptime"};

} // namespace sdk
