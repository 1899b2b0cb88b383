/*
 * Wraps a byte vector as an object that messages can create, read, compare and save. Bytes enter
 * by copying from a caller's buffer or by moving in a file's contents, and no handler here changes
 * them afterwards. That lets copy return the receiver itself.
 */
#include "foundation/NSData.h"

#include "foundation/Files.h"
#include "foundation/Format.h"
#include "foundation/NSString.h"

namespace {
NSData* self(objc::id obj) { return static_cast<NSData*>(obj); }
} // namespace

objc::Ref<NSData> NSData::withContentsOfDeviceFile(const std::string& devicePath) {
    auto bytes = foundation::readDeviceFile(devicePath);
    // A failed read becomes nil, while an empty file that was read gives an object of length 0.
    // The move avoids copying the contents.
    return bytes ? with(std::move(*bytes)) : nullptr;
}

objc::Class* NSData::staticClass() {
    static objc::Class* cls = objc::defineClass<NSData>("NSData", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::dataWithBytesLength, +[](id, SEL, const void* bytes, NSUInteger length) {
            auto* begin = static_cast<const uint8_t*>(bytes);
            // A null pointer gives empty data whatever the length says; otherwise `length` bytes
            // are copied, so the caller keeps its buffer.
            return NSData::with(begin ? std::vector<uint8_t>(begin, begin + length) : std::vector<uint8_t>());
        });
        objc::addMethod(meta, sdk::dataWithContentsOfFile, +[](id, SEL, NSString* path) {
            return NSData::withContentsOfDeviceFile(stringText(path));
        });
        objc::addMethod(c, sdk::length, objc::implementation<&NSData::length>);
        // The pointer belongs to this object and must not be used after it is released.
        objc::addMethod(c, sdk::bytes, +[](id obj, SEL) -> const void* { return self(obj)->bytes().data(); });
        objc::addMethod(c, sdk::copy, +[](id obj, SEL) { return objc::Ref<objc::Object>(obj); });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            auto* data = dynamic_cast<NSData*>(other);
            return data && data->bytes() == self(obj)->bytes();
        });
        // Data with equal bytes has equal length, so this agrees with isEqual:, though unequal
        // data of one length collides.
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) -> NSUInteger { return self(obj)->length(); });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) {
            return NSString::from(foundation::format("{length = %lu, bytes = ...}", self(obj)->length()));
        });
        objc::addMethod(c, sdk::writeToFileAtomically, +[](id obj, SEL, NSString* path, bool) {
            const auto& bytes = self(obj)->bytes();
            // The size is passed explicitly so that zero bytes inside the data are written too.
            return foundation::writeDeviceFile(stringText(path),
                                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        });
    });
    return cls;
}
