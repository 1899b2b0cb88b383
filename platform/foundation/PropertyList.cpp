#include "foundation/PropertyList.h"

#include "foundation/DeviceRoot.h"
#include "foundation/Files.h"
#include "foundation/LibraryPointers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/XmlPropertyListShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace foundation {

namespace {

using owned::PlistNode;

// Deeply nested input would otherwise recurse without bound.
constexpr int kMaxDepth = 512;
// A binary file may refer to one object many times; libplist copies it
// for every reference, so a few hundred bytes could stand for more values
// than memory holds. No settings file comes near this.
constexpr uint64_t kMaxValues = 1 << 20;

// Text libplist hands over, as a string; the C text is freed.
std::string takenString(char* text) {
    owned::Memory holder(text);
    return text ? std::string(text) : std::string();
}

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
        return NSString::from(takenString(text));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        owned::Memory holder(bytes);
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
        std::unique_ptr<void, owned::FreeMemory> iterHolder(iter);
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            std::string name = takenString(key);
            if (!value) break;
            objc::Ref<objc::Object> item = toObject(value, depth + 1);
            if (!item) return nullptr;
            entries.insert_or_assign(std::move(name), std::move(item));
        }
        return NSDictionary::with(std::move(entries));
    }
    case PLIST_UID:
    case PLIST_NONE: return nullptr;
    }
    return nullptr;
}

// libplist's binary reader recurses once per level of nesting before any
// depth check of ours can run, so a file of a hundred thousand nested
// arrays would overflow the stack inside it; and its getters of keys and
// strings stop the process on a string that holds a NUL. This walks the
// object table first, iteratively, and answers why the file must not reach
// libplist: nesting deeper than kMaxDepth, more than kMaxValues values once
// shared objects are copied, a reference cycle, a string holding a NUL, or
// a table that does not hold together. Nothing for a file that may be
// parsed.
class BinaryPlistShape {
public:
    explicit BinaryPlistShape(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<std::string> refusal() {
        constexpr size_t kHeader = 8, kTrailer = 32;
        if (bytes_.size() < kHeader + kTrailer) return std::nullopt;  // libplist refuses it as truncated
        size_t trailer = bytes_.size() - kTrailer;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        uint64_t count = 0, top = 0, table = 0;
        if (!validWidth(offsetSize_) || !validWidth(refSize_) || !number(trailer + 8, 8, count) ||
            !number(trailer + 16, 8, top) || !number(trailer + 24, 8, table))
            return "a malformed trailer";
        if (count == 0 || top >= count || table >= trailer || count > (trailer - table) / offsetSize_)
            return "a malformed object table";
        count_ = count;
        table_ = size_t(table);
        return measure(top);
    }

private:
    static bool validWidth(uint8_t width) { return width >= 1 && width <= 8; }

    // A big-endian unsigned number of `width` bytes at `at`.
    bool number(size_t at, size_t width, uint64_t& value) const {
        if (at > bytes_.size() || width > bytes_.size() - at) return false;
        value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at + i];
        return true;
    }

    // Where the references of object `index` start and how many there are
    // (none for an object that holds no others).
    bool referencesOf(uint64_t index, size_t& first, uint64_t& refs) const {
        uint64_t offset = 0;
        if (!number(table_ + size_t(index) * offsetSize_, offsetSize_, offset) || offset >= table_) return false;
        size_t at = size_t(offset);
        uint8_t marker = bytes_[at++];
        uint8_t kind = marker >> 4;
        refs = 0;
        first = at;
        if (kind != 0xA && kind != 0xB && kind != 0xC && kind != 0xD) return true;
        uint64_t length = marker & 0x0F;
        if (length == 0x0F) {
            // The length follows as an integer object: 0x1n, then 2^n bytes.
            if (at >= bytes_.size() || bytes_[at] >> 4 != 0x1 || (bytes_[at] & 0x0F) > 3) return false;
            size_t width = size_t(1) << (bytes_[at] & 0x0F);
            if (!number(at + 1, width, length)) return false;
            at += 1 + width;
        }
        refs = kind == 0xD ? length * 2 : length;  // a dictionary's keys, then its values
        first = at;
        return length <= bytes_.size() && refs * refSize_ <= table_ - std::min<size_t>(at, table_);
    }

    // Whether object `index` is a string (ASCII, or UTF-16 big-endian) with
    // a zero code unit in it. A string whose bytes do not fit the file is
    // left to libplist, which refuses it as truncated.
    bool stringHoldsNul(uint64_t index) const {
        uint64_t offset = 0;
        if (!number(table_ + size_t(index) * offsetSize_, offsetSize_, offset) || offset >= table_) return false;
        size_t at = size_t(offset);
        uint8_t kind = bytes_[at] >> 4;
        if (kind != 0x5 && kind != 0x6) return false;
        uint64_t length = bytes_[at++] & 0x0F;
        if (length == 0x0F) {
            if (at >= bytes_.size() || bytes_[at] >> 4 != 0x1 || (bytes_[at] & 0x0F) > 3) return false;
            size_t width = size_t(1) << (bytes_[at] & 0x0F);
            if (!number(at + 1, width, length)) return false;
            at += 1 + width;
        }
        size_t unit = kind == 0x6 ? 2 : 1;
        if (length > (bytes_.size() - at) / unit) return false;
        for (size_t i = 0; i < length; ++i) {
            bool zero = true;
            for (size_t b = 0; b < unit; ++b) zero = zero && bytes_[at + i * unit + b] == 0;
            if (zero) return true;
        }
        return false;
    }

    // Depth-first over the references with an explicit stack; each object's
    // height and size are computed once, so shared objects cost no more.
    std::optional<std::string> measure(uint64_t top) {
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(size_t(count_), Unseen);
        std::vector<uint32_t> height(size_t(count_), 0);
        std::vector<uint64_t> values(size_t(count_), 1);
        struct Frame {
            uint64_t index;
            size_t first;
            uint64_t refs;
            uint64_t next = 0;
        };
        std::vector<Frame> stack;
        auto open = [&](uint64_t index) -> bool {
            if (stringHoldsNul(index)) {
                nulString_ = true;
                return false;
            }
            Frame frame{index, 0, 0};
            if (!referencesOf(index, frame.first, frame.refs)) return false;
            state[size_t(index)] = Open;
            stack.push_back(frame);
            return true;
        };
        // The parent gains a finished child: one level above it, and all its
        // values once more (libplist copies an object for every reference).
        auto absorb = [&](uint64_t parent, uint64_t child) -> std::optional<std::string> {
            height[size_t(parent)] = std::max(height[size_t(parent)], height[size_t(child)] + 1);
            if (height[size_t(parent)] > kMaxDepth) return "nesting deeper than " + std::to_string(kMaxDepth);
            values[size_t(parent)] += values[size_t(child)];
            if (values[size_t(parent)] > kMaxValues) return "more than " + std::to_string(kMaxValues) + " values";
            return std::nullopt;
        };
        auto openFailure = [&] { return nulString_ ? "a string holding a NUL character" : "a malformed object"; };
        if (!open(top)) return openFailure();
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.refs) {
                state[size_t(frame.index)] = Done;
                uint64_t finished = frame.index;
                stack.pop_back();
                if (stack.empty()) break;
                if (auto why = absorb(stack.back().index, finished)) return why;
                continue;
            }
            uint64_t child = 0;
            number(frame.first + size_t(frame.next++) * refSize_, refSize_, child);
            if (child >= count_) return "a reference outside the object table";
            if (state[size_t(child)] == Open) return "a reference cycle";
            if (state[size_t(child)] == Done) {
                if (auto why = absorb(frame.index, child)) return why;
                continue;
            }
            if (stack.size() > size_t(kMaxDepth)) return "nesting deeper than " + std::to_string(kMaxDepth);
            if (!open(child)) return openFailure();
        }
        return std::nullopt;
    }

    const std::vector<uint8_t>& bytes_;
    uint8_t offsetSize_ = 0;
    uint8_t refSize_ = 0;
    uint64_t count_ = 0;
    size_t table_ = 0;
    bool nulString_ = false;
};

bool isBinaryPlist(const std::vector<uint8_t>& bytes) {
    static constexpr char kMagic[] = "bplist00";
    return bytes.size() >= 8 && std::equal(kMagic, kMagic + 8, bytes.begin());
}

// Null with `why` set when the value cannot be written.
plist_t toNode(objc::Object* obj, std::string& why, int depth) {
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
        double micros = std::round(date->timeIntervalSinceReferenceDate() * 1e6);
        double seconds = std::floor(micros / 1e6);
        if (!(seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max())) {
            why = "a date outside what the format holds";
            return nullptr;
        }
        return plist_new_date(int32_t(seconds), int32_t(micros - seconds * 1e6));
    }
    if (auto* dictionary = dynamic_cast<NSDictionary*>(obj)) {
        PlistNode node(plist_new_dict());
        for (const auto& [key, value] : dictionary->entries()) {
            plist_t item = toNode(value.get(), why, depth + 1);
            if (!item) return nullptr;
            plist_dict_set_item(node.get(), key.c_str(), item);
        }
        return node.release();
    }
    if (auto* array = dynamic_cast<NSArray*>(obj)) {
        PlistNode node(plist_new_array());
        for (const auto& value : array->items()) {
            plist_t item = toNode(value.get(), why, depth + 1);
            if (!item) return nullptr;
            plist_array_append_item(node.get(), item);
        }
        return node.release();
    }
    why = obj ? "an object of class " + obj->isa()->name() : "nil";
    return nullptr;
}

} // namespace

objc::Ref<objc::Object> parsePropertyList(const std::vector<uint8_t>& bytes, std::string_view source) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        objc::platformLog("property list: " + std::string(source) + (bytes.empty() ? " is empty" : " is too large"));
        return nullptr;
    }
    if (isBinaryPlist(bytes)) {
        if (auto why = BinaryPlistShape(bytes).refusal()) {
            objc::platformLog("property list: " + std::string(source) + " is refused: " + *why);
            return nullptr;
        }
    } else if (std::find(bytes.begin(), bytes.end(), uint8_t(0)) != bytes.end()) {
        // XML allows no NUL character; libplist's text reader keeps one in
        // a key or a string, and its getters then stop the process.
        objc::platformLog("property list: " + std::string(source) + " is refused: a NUL character in XML");
        return nullptr;
    } else if (auto why = xmlPropertyListRefusal(
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kMaxDepth)) {
        objc::platformLog("property list: " + std::string(source) + " is refused: " + *why);
        return nullptr;
    }
    plist_t root = nullptr;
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
    owned::Memory holder(bytes);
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

namespace {

// Reads, changes and writes back the dictionary; its caller holds the lock.
bool changeDictionaryFile(std::string_view devicePath, PropertyListFormat format,
                          const std::function<void(NSMutableDictionary&)>& change) {
    objc::Ref<NSMutableDictionary> settings = NSMutableDictionary::make();
    std::error_code error;
    if (std::filesystem::exists(resolveDevicePath(devicePath), error))
        if (objc::Ref<NSDictionary> stored = readPropertyListFile<NSDictionary>(devicePath))
            for (const auto& [key, value] : stored->entries()) settings->set(key, value);
    change(*settings);
    return writePropertyListFile(settings.get(), devicePath, format);
}

} // namespace

bool updateDictionaryFile(std::string_view devicePath, PropertyListFormat format,
                          const std::function<void(NSMutableDictionary&)>& change) {
    return updateDictionaryFile(devicePath, format, change, LockWait::Block) == DictionaryUpdate::Done;
}

DictionaryUpdate updateDictionaryFile(std::string_view devicePath, PropertyListFormat format,
                                      const std::function<void(NSMutableDictionary&)>& change, LockWait wait) {
    DeviceFileLock lock(devicePath, wait);
    if (lock.busy()) return DictionaryUpdate::Busy;
    if (!lock.held()) {
        objc::platformLog("property list: cannot lock " + std::string(devicePath));
        return DictionaryUpdate::Failed;
    }
    return changeDictionaryFile(devicePath, format, change) ? DictionaryUpdate::Done : DictionaryUpdate::Failed;
}

void logWrongTopLevel(std::string_view devicePath, const char* expected) {
    objc::platformLog("property list: the top level of " + std::string(devicePath) + " is not an " + expected);
}

} // namespace foundation
