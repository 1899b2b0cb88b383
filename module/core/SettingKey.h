#pragma once
// Typed settings keys. A key names a setting and fixes the accessor it is
// read with; a family is a base name that takes the lock-screen state (or
// another number) appended with "%@%i".

#include "foundation/NSString.h"

#include <string>

class UIColor;

namespace core {

// The names the settings catalogue writes in its accessor column.
enum class Accessor { Bool, Int, Float, Double, String, Color };

template <Accessor A>
struct SettingKey {
    constexpr explicit SettingKey(const char* text) : name(text) {}
    NSStringConstant name;
};

template <Accessor A>
struct SettingFamily {
    constexpr explicit SettingFamily(const char* text) : base(text) {}
    // The member for `number`, as "%@%i" forms it: "kQVLTimeFormat" and 3
    // give "kQVLTimeFormat3".
    objc::Ref<NSString> member(int number) const { return NSString::from(std::string(base) + std::to_string(number)); }
    const char* base;
};

using BoolKey = SettingKey<Accessor::Bool>;
using IntKey = SettingKey<Accessor::Int>;
using FloatKey = SettingKey<Accessor::Float>;
using DoubleKey = SettingKey<Accessor::Double>;
using StringKey = SettingKey<Accessor::String>;
using ColorKey = SettingKey<Accessor::Color>;
using BoolFamily = SettingFamily<Accessor::Bool>;
using IntFamily = SettingFamily<Accessor::Int>;
using FloatFamily = SettingFamily<Accessor::Float>;
using DoubleFamily = SettingFamily<Accessor::Double>;
using StringFamily = SettingFamily<Accessor::String>;
using ColorFamily = SettingFamily<Accessor::Color>;

} // namespace core
