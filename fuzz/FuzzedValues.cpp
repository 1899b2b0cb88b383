/*
 * Decodes a byte string from front to back into property-list values. All reads move one shared
 * cursor, so the order of the calls decides what each byte means, and changing it gives stored
 * inputs another meaning. A dictionary picks a key and then draws its value from object(), which
 * calls itself for what containers hold. Past the end the bytes read as zero, so a value drawn
 * there is an empty string.
 */
#include "FuzzedValues.h"

#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSNull.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "uikit/UIColor.h"

#include <cstring>
#include <limits>

namespace fuzz {

namespace {

constexpr int kMaxDepth = 3;

} // namespace

// One byte covers a bound up to 256; a larger one takes a second byte, the high one first.
// text(256) asks for a bound of 257, so bytes 1 and 2 make 258 and the answer is 1.
uint32_t FuzzedValues::below(uint32_t bound) {
    uint32_t value = byte();
    if (bound > 256) value = value << 8 | byte();
    return value % bound;
}

std::string FuzzedValues::text(size_t maximum) {
    // The wanted length first: reading it moves past its bytes.
    size_t wanted = below(static_cast<uint32_t>(maximum) + 1);
    size_t length = std::min(wanted, size_ - std::min(next_, size_));
    std::string result(reinterpret_cast<const char*>(data_ + next_), length);
    next_ += length;
    return result;
}

double FuzzedValues::real() {
    static const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e308, -1e308, 5e-324,
                                   std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), 2147483648.0, -2147483649.0, 1e19};
    uint8_t choice = byte();
    // A first byte under 14 picks an edge; any other is dropped and the next eight bytes become
    // the bits of the double, so NaN and infinities can arise there too.
    if (choice < sizeof edges / sizeof edges[0]) return edges[choice];
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

long long FuzzedValues::integer() {
    static const long long edges[] = {0, 1, -1, 2, 3, 4, 255, 65535, std::numeric_limits<int>::max(),
                                      std::numeric_limits<int>::min(), std::numeric_limits<long long>::max(),
                                      std::numeric_limits<long long>::min()};
    uint8_t choice = byte();
    if (choice < sizeof edges / sizeof edges[0]) return edges[choice];
    // Bytes 12 to 127 stand for themselves and the upper half turns negative: 200 gives -56.
    return static_cast<int8_t>(choice);
}

objc::Ref<objc::Object> FuzzedValues::object() { return object(0); }

objc::Ref<objc::Object> FuzzedValues::object(int depth) {
    // The containers are the last two choices, so the smaller bound at depth 3 shuts them out and
    // ends the recursion: byte 9 is an array at depth 0, but 9 % 9 = 0, a string, at depth 3.
    switch (below(depth < kMaxDepth ? 11 : 9)) {
    case 0: return NSString::from(text());
    case 1: return NSNumber::withInteger(integer());
    case 2: return NSNumber::withDouble(real());
    case 3: return NSNumber::withBool(byte() & 1);
    case 4: {
        std::string bytes = text(256);
        return NSData::with(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    case 5: return NSDate::withTimeIntervalSince1970(real());
    case 6: return objc::Ref<objc::Object>(NSNull::null());
    case 7: {
        // Separate declarators are read in this order; as call arguments their order would be
        // unspecified.
        double red = real(), green = real(), blue = real(), alpha = real();
        return UIColor::rgb(red, green, blue, alpha);
    }
    case 8: return nullptr;  // a key present with nothing behind it
    case 9: {
        std::vector<objc::Ref<objc::Object>> items;
        // Without the exhausted() check, spent input would pad the array with empty strings. A
        // null item is left out, so fewer than `count` may result.
        for (uint32_t count = below(6); count > 0 && !exhausted(); --count)
            if (objc::Ref<objc::Object> item = object(depth + 1)) items.push_back(item);
        return NSArray::with(std::move(items));
    }
    default: {
        NSDictionary::Entries entries;
        for (uint32_t count = below(6); count > 0 && !exhausted(); --count) {
            std::string key = text(16);
            if (objc::Ref<objc::Object> value = object(depth + 1)) entries[key] = value;
        }
        return NSDictionary::with(std::move(entries));
    }
    }
}

objc::Ref<NSDictionary> FuzzedValues::dictionary(const std::vector<std::string>& keys) {
    NSDictionary::Entries entries;
    // Ends for any input, as below() consumes at least one byte each pass.
    while (!exhausted()) {
        // The one extra choice means a key made from the input: with four keys, byte 4 reads a
        // text and byte 5 wraps to the first key.
        uint32_t choice = below(static_cast<uint32_t>(keys.size()) + 1);
        std::string key = choice < keys.size() ? keys[choice] : text(24);
        // A repeated key keeps its latest value; a null stores nothing and leaves an earlier value
        // in place.
        if (objc::Ref<objc::Object> value = object()) entries[key] = value;
    }
    return NSDictionary::with(std::move(entries));
}

} // namespace fuzz
