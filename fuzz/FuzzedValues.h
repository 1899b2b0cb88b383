#pragma once
// Turns a fuzzer's bytes into the values other parties hand the module:
// property-list objects of every kind under the keys a reader looks for,
// so a reader meets a string where it reads a number, a colour where it
// reads a string, containers nested in containers, numbers at their limits
// and keys that are missing altogether. Every byte string is a valid input;
// when the bytes run out every further read answers zero or empty.

#include "foundation/NSDictionary.h"
#include "objc/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class FuzzedValues {
public:
    FuzzedValues(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool exhausted() const { return next_ >= size_; }
    uint8_t byte() { return exhausted() ? 0 : data_[next_++]; }
    // A number in [0, bound), bound > 0.
    uint32_t below(uint32_t bound);
    // A length-prefixed text of at most `maximum` bytes, UTF-8 or not.
    std::string text(size_t maximum = 64);
    // A value of any kind: string, integer, real, boolean, data, date, null,
    // colour, array or dictionary (containers nest a few levels deep).
    objc::Ref<objc::Object> object();
    // Entries until the bytes run out: mostly under `keys` (in any order,
    // some repeated, some never), now and then under a key of its own.
    objc::Ref<NSDictionary> dictionary(const std::vector<std::string>& keys);

private:
    objc::Ref<objc::Object> object(int depth);
    double real();
    long long integer();

    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

} // namespace fuzz
