#pragma once
// The vocabulary of a format label's settings: eleven short keys, each bound
// to the accessor it is always read with, and per label type the settings
// family each short key stands for. A label keeps its type's set as a
// string-to-string map (short key to base key); the lock-screen state is
// appended to the base key at each read.

#include "core/SettingKey.h"
#include "foundation/NSDictionary.h"

namespace labels {

enum LabelType : unsigned long { DateLabel = 0, TimeLabel = 1, WeatherLabel = 2 };

template <core::Accessor A>
struct ShortKey {
    constexpr explicit ShortKey(const char* text) : name(text) {}
    NSStringConstant name;
};

inline constexpr ShortKey<core::Accessor::String> kFormat{"kFormat"};
inline constexpr ShortKey<core::Accessor::Float> kFontSize{"kFontSize"};
inline constexpr ShortKey<core::Accessor::String> kFontName{"kFontName"};
inline constexpr ShortKey<core::Accessor::Float> kSystemFontWeight{"kSystemFontWeight"};
inline constexpr ShortKey<core::Accessor::Bool> kUseSystemFont{"kUseSystemFont"};
inline constexpr ShortKey<core::Accessor::Int> kAlignment{"kAlignment"};
inline constexpr ShortKey<core::Accessor::Color> kLegibilityColor{"kLegibilityColor"};
inline constexpr ShortKey<core::Accessor::Float> kAlignmentX{"kAlignmentX"};
inline constexpr ShortKey<core::Accessor::Float> kAlignmentY{"kAlignmentY"};
inline constexpr ShortKey<core::Accessor::Bool> kLegibilityShadow{"kLegibilityShadow"};
inline constexpr ShortKey<core::Accessor::Bool> kLabelEnabled{"kLabelEnabled"};

// The key set of a date, time or weather label; null for any other type.
objc::Ref<NSDictionary> keySetForType(unsigned long type);

} // namespace labels
