#pragma once
// NSData: an immutable run of bytes (image data, file contents).

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <cstdint>
#include <vector>

class NSData : public objc::Object {
public:
    NSData() = default;
    explicit NSData(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    static objc::Class* staticClass();

    static objc::Ref<NSData> with(std::vector<uint8_t> bytes) { return objc::make<NSData>(std::move(bytes)); }
    // The file at a device path, or nil (with a log line) when it cannot be read.
    static objc::Ref<NSData> withContentsOfDeviceFile(const std::string& devicePath);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    NSUInteger length() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};
