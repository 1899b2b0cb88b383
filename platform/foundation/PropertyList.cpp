/*
 * Converts between libplist node trees and Foundation objects, in memory and on device files.
 * Reading turns bytes into a libplist tree that toObject walks recursively; writing goes the other
 * way through toNode and then the XML or binary encoder. Both walks are all or nothing: one
 * element that cannot be converted fails the entire conversion. The walks themselves only report
 * failure upward, and the public functions write the log line. Memory handed out by libplist goes
 * straight into small owners, so early returns release it.
 */
#include "foundation/PropertyList.h"

#include "foundation/Files.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace foundation {

namespace {

// Freeing a node frees its children too, so a PlistNode may hold only the root of a tree, not an
// item that already belongs to a container.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

// libplist returns strings, keys and encoded buffers as malloc memory, which must be released with
// free rather than delete.
struct MallocFree {
    void operator()(char* text) const { std::free(text); }
};

// Deeply nested input would otherwise recurse without bound.
constexpr int kMaxDepth = 512;

// Takes ownership of a libplist string: copies it and frees the original. Null becomes an empty
// string, which the dictionary loop relies on when the iterator runs out and leaves the key null.
std::string owned(char* text) {
    std::unique_ptr<char, MallocFree> holder(text);
    return text ? std::string(text) : std::string();
}

// Converts one node and, for containers, its children. Null means that something at or below the
// node could not be converted; containers pass it upward instead of skipping the element, so a
// partly read list does not reach the caller. The root has depth 0, so a node at depth 512 is
// still accepted and one at 513 fails the whole parse.
objc::Ref<objc::Object> toObject(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return nullptr;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return NSNumber::withBool(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps every integer as 64 bits; negative ones come back
        // in two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return NSNumber::withInteger(static_cast<long long>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return NSNumber::withDouble(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return NSString::from(owned(text));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Takes over the buffer before the copy, so it is freed even if building the vector
        // throws.
        std::unique_ptr<char, MallocFree> holder(bytes);
        auto* begin = reinterpret_cast<const uint8_t*>(bytes);
        return NSData::with(begin ? std::vector<uint8_t>(begin, begin + length) : std::vector<uint8_t>());
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return NSDate::withTimeIntervalSinceReferenceDate(double(seconds) + double(micros) / 1e6);
    }
    case PLIST_ARRAY: {
        std::vector<objc::Ref<objc::Object>> items;
        uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i) {
            objc::Ref<objc::Object> item = toObject(plist_array_get_item(node, i), depth + 1);
            if (!item) return nullptr;
            items.push_back(std::move(item));
        }
        return NSArray::with(std::move(items));
    }
    case PLIST_DICT: {
        NSDictionary::Entries entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // The iterator is a malloc block separate from the tree, so it needs its own free,
        // including on the early return for a bad value.
        std::unique_ptr<void, decltype(&std::free)> iterHolder(iter, &std::free);
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            std::string name = owned(key);
            // A null value is the sign that the entries are used up.
            if (!value) break;
            objc::Ref<objc::Object> item = toObject(value, depth + 1);
            if (!item) return nullptr;
            // If a key occurs twice, the later value wins.
            entries.insert_or_assign(std::move(name), std::move(item));
        }
        return NSDictionary::with(std::move(entries));
    }
    // Neither kind is mapped to a Foundation value, so a list containing a UID, as keyed archives
    // do, is refused as a whole.
    case PLIST_UID:
    case PLIST_NONE: return nullptr;
    }
    return nullptr;
}

// Null with `why` set when the value cannot be written.
plist_t toNode(objc::Object* obj, std::string& why, int depth) {
    // Checked before the type, so a container that contains itself ends here with an error instead
    // of recursing forever.
    if (depth > kMaxDepth) {
        why = "nesting deeper than " + std::to_string(kMaxDepth);
        return nullptr;
    }
    if (auto* string = dynamic_cast<NSString*>(obj)) return plist_new_string(string->utf8().c_str());
    if (auto* number = dynamic_cast<NSNumber*>(obj)) {
        switch (number->kind()) {
        case NSNumber::Kind::Bool: return plist_new_bool(number->boolValue());
        case NSNumber::Kind::Integer: return plist_new_uint(static_cast<uint64_t>(number->longLongValue()));
        case NSNumber::Kind::Float:
        case NSNumber::Kind::Double: return plist_new_real(number->doubleValue());
        }
    }
    if (auto* data = dynamic_cast<NSData*>(obj))
        return plist_new_data(reinterpret_cast<const char*>(data->bytes().data()), data->length());
    if (auto* date = dynamic_cast<NSDate*>(obj)) {
        // Rounding to whole microseconds first and flooring afterwards keeps the microsecond part
        // from going negative before the reference date. An interval of -0.25 gives micros
        // -250000, seconds -1 and a remainder of 750000, which toObject adds up to -0.25 again.
        double micros = std::round(date->timeIntervalSinceReferenceDate() * 1e6);
        double seconds = std::floor(micros / 1e6);
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // rejected too; converting it to int32_t would be undefined.
        if (!(seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max())) {
            why = "a date outside what the format holds";
            return nullptr;
        }
        return plist_new_date(int32_t(seconds), int32_t(micros - seconds * 1e6));
    }
    if (auto* dictionary = dynamic_cast<NSDictionary*>(obj)) {
        plist_t node = plist_new_dict();
        for (const auto& [key, value] : dictionary->entries()) {
            plist_t item = toNode(value.get(), why, depth + 1);
            if (!item) {
                // The container owns the items added so far, so freeing it releases them as well.
                // The failed child has already set the reason and cleaned up after itself.
                plist_free(node);
                return nullptr;
            }
            // The dictionary takes over the item here, so it must not be freed separately
            // afterwards.
            plist_dict_set_item(node, key.c_str(), item);
        }
        return node;
    }
    if (auto* array = dynamic_cast<NSArray*>(obj)) {
        plist_t node = plist_new_array();
        for (const auto& value : array->items()) {
            plist_t item = toNode(value.get(), why, depth + 1);
            if (!item) {
                plist_free(node);
                return nullptr;
            }
            plist_array_append_item(node, item);
        }
        return node;
    }
    // A null object also ends up here, because dynamic_cast of null gives null in each test above.
    why = obj ? "an object of class " + obj->isa()->name() : "nil";
    return nullptr;
}

} // namespace

objc::Ref<objc::Object> parsePropertyList(const std::vector<uint8_t>& bytes, std::string_view source) {
    // libplist takes a 32-bit length, so a larger buffer is turned away before the cast below
    // could cut it short.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        objc::platformLog("property list: " + std::string(source) + (bytes.empty() ? " is empty" : " is too large"));
        return nullptr;
    }
    plist_t root = nullptr;
    // The result code is not needed: if no tree was built, root stays null, toObject answers null
    // for it and the log line below follows.
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &root);
    PlistNode holder(root);
    objc::Ref<objc::Object> value = toObject(root, 0);
    if (!value) objc::platformLog("property list: " + std::string(source) + " is malformed or truncated");
    return value;
}

std::optional<std::vector<uint8_t>> serializePropertyList(objc::Object* root, PropertyListFormat format) {
    std::string why;
    PlistNode node(toNode(root, why, 0));
    if (!node) {
        objc::platformLog("property list: cannot write " + why);
        return std::nullopt;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyListFormat::Xml) plist_to_xml(node.get(), &bytes, &length);
    else plist_to_bin(node.get(), &bytes, &length);
    std::unique_ptr<char, MallocFree> holder(bytes);
    if (!bytes) {
        objc::platformLog("property list: the encoder produced nothing");
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes, bytes + length);
}

objc::Ref<objc::Object> readPropertyListFile(std::string_view devicePath) {
    auto bytes = readDeviceFile(devicePath);
    if (!bytes) {
        objc::platformLog("property list: cannot read " + std::string(devicePath));
        return nullptr;
    }
    return parsePropertyList(*bytes, devicePath);
}

// The value is serialized completely before the file is touched, so one that cannot be written
// leaves an existing file as it was. That failure has already been logged by
// serializePropertyList.
bool writePropertyListFile(objc::Object* root, std::string_view devicePath, PropertyListFormat format) {
    auto bytes = serializePropertyList(root, format);
    if (!bytes) return false;
    bool written = writeDeviceFile(devicePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!written) objc::platformLog("property list: cannot write " + std::string(devicePath));
    return written;
}

void logWrongTopLevel(std::string_view devicePath, const char* expected) {
    objc::platformLog("property list: the top level of " + std::string(devicePath) + " is not an " + expected);
}

} // namespace foundation
