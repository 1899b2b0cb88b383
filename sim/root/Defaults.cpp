/*
 * Turns the settings list in SettingsCatalogue.def into objects and serves them as an ordered
 * list, by key and as an XML property list. The macros defined in the Catalogue constructor give
 * the included entries their meaning: each one becomes a call that appends a DefaultSetting, and a
 * family becomes five. The catalogue is built on first use and not changed afterwards, so the
 * references and pointers handed out stay good until the program ends. Writing the defaults walks
 * that same list and converts each value to a platform object.
 */
#include "sim/root/Defaults.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"

#include <array>
#include <fstream>
#include <map>

namespace sim::root {

namespace {

// The catalogue's `values` column.
enum class Values { Plain, Format, FontFamily, TextAlignment, Transition, OffOn, WeatherIconStyle };

// The accessor, not the literal, decides which alternative the variant holds: a Float default
// written as 1 is stored as the double 1.0, where plain conversion would have made it an int.
template <SettingType T, class V>
DefaultValue typed(V value) {
    if constexpr (T == SettingType::Bool) return bool(value);
    else if constexpr (T == SettingType::Int) return int(value);
    else if constexpr (T == SettingType::Float || T == SettingType::Double) return double(value);
    else if constexpr (T == SettingType::String) return std::string(value);
    else return Colour(value);
}

// The position of a value is its lock-screen state, so the first belongs to state 0 and the fifth
// to state 4.
template <SettingType T, class... V>
std::array<DefaultValue, 5> perState(V... values) {
    static_assert(sizeof...(V) == 5, "a family has a default for each of the lock-screen states 0 to 4");
    return {typed<T>(values)...};
}

// Numbers are kept as double even when the setting is an Int, so convert before comparing a choice
// with a setting's value.
Choice choice(int value, const char* label) { return {double(value), label}; }
Choice choice(const char* value, const char* label) { return {std::string(value), label}; }

// Plain numbers are typed in; a share from 0 to 1 gets a slider.
Meaning meaningOf(Values values, Unit unit, const std::optional<Range>& range) {
    // Format and font family win over unit and range.
    if (values == Values::Format) return Meaning::Format;
    if (values == Values::FontFamily) return Meaning::FontFamily;
    bool share = unit == Unit::ScreenWidth || unit == Unit::ScreenHeight || unit == Unit::FreeWidth ||
                 unit == Unit::FreeHeight || unit == Unit::HalfSide || unit == Unit::Alpha || unit == Unit::Ratio;
    // The range must be exactly 0 to 1. An Alpha setting with that range is a Fraction; with 0 to
    // 2, or with no range at all, it is Plain, as is a setting in Seconds from 0 to 1.
    return share && range == Range{0, 1} ? Meaning::Fraction : Meaning::Plain;
}

class Catalogue {
public:
    // `group` and `choices` are running state while the entries are read. A setting copies both as
    // they stand at that moment, so a group title or a choice has to come before the settings it
    // is meant for.
    Catalogue() {
        std::map<Values, std::vector<Choice>> choices;
        std::string group;
        auto add = [&](const char* key, SettingType type, std::optional<int> state, DefaultValue value, Unit unit,
                       std::optional<Range> range, Values values, const char* description) {
            // A family member's key is the family name with its state appended: "kQVLTimeFormat"
            // and 0 give "kQVLTimeFormat0".
            std::string name = state ? key + std::to_string(*state) : key;
            // The values are matched to DefaultSetting's fields by position, so reordering the
            // struct means reordering this list. Indexing `choices` yields an empty list for a
            // kind without named values.
            settings_.push_back({name, std::move(value), type, group, state, meaningOf(values, unit, range), description,
                                 unit, range, choices[values]});
        };
#define QVL_COLOUR(text) Colour{text}
// Lets five values travel as one macro argument: the parentheses of the call shield the commas,
// and they separate again when the values reach perState.
#define QVL_PER_STATE(...) __VA_ARGS__
#define QVL_RANGE(low, high) Range{low, high}
#define QVL_ANY_VALUE std::nullopt
#define QVL_CHOICE(values, value, label) choices[Values::values].push_back(choice(value, label));
#define QVL_GROUP(title) group = title;
#define QVL_SETTING(name, accessor, value, unit, range, values, description)                                        \
    add(#name, SettingType::accessor, std::nullopt, typed<SettingType::accessor>(value), Unit::unit, range,        \
        Values::values, description);
// The braces give each family a `defaults` of its own, so many can expand in this one scope.
#define QVL_FAMILY(name, accessor, values5, unit, range, values, description)                                      \
    {                                                                                                              \
        auto defaults = perState<SettingType::accessor>(values5);                                                 \
        for (int state = 0; state < 5; ++state)                                                                    \
            add(#name, SettingType::accessor, state, defaults[state], Unit::unit, range, Values::values, description); \
    }
#include "module/core/SettingsCatalogue.def"
#undef QVL_COLOUR
#undef QVL_PER_STATE
#undef QVL_RANGE
#undef QVL_ANY_VALUE
        // emplace leaves an existing key alone, so for a key listed twice the lookup finds the
        // first entry while settings() still holds both.
        for (size_t i = 0; i < settings_.size(); ++i) byKey_.emplace(settings_[i].key, i);
    }

    const std::vector<DefaultSetting>& settings() const { return settings_; }
    const DefaultSetting* find(const std::string& key) const {
        auto found = byKey_.find(key);
        return found == byKey_.end() ? nullptr : &settings_[found->second];
    }

private:
    std::vector<DefaultSetting> settings_;
    std::map<std::string, size_t> byKey_;
};

// A function-local static is initialised once, even when several threads make the first call
// together.
const Catalogue& catalogue() {
    static const Catalogue instance;
    return instance;
}

// Integers as the platform's integers, floats and doubles both as reals:
// the settings bundle's file does not tell the two apart.
objc::Ref<objc::Object> plistValue(const DefaultValue& value) {
    // Every branch must return the same type for std::visit, hence the spelled-out return type.
    // The last branch takes Colour, which is stored as its text.
    return std::visit(
        [](const auto& v) -> objc::Ref<objc::Object> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return NSNumber::withBool(v);
            else if constexpr (std::is_same_v<T, int>) return NSNumber::withInt(v);
            else if constexpr (std::is_same_v<T, double>) return NSNumber::withDouble(v);
            else if constexpr (std::is_same_v<T, std::string>) return NSString::from(v);
            else return NSString::from(v.text);
        },
        value);
}

} // namespace

const std::vector<DefaultSetting>& defaultSettings() { return catalogue().settings(); }

const DefaultSetting* findSetting(const std::string& key) { return catalogue().find(key); }

const char* typeName(SettingType type) {
    switch (type) {
    case SettingType::Bool: return "bool";
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::Double: return "double";
    case SettingType::String: return "string";
    case SettingType::Color: return "colour";
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so
    // compilers can warn when a new type is left out.
    return "bool";
}

const char* unitText(Unit unit) {
    switch (unit) {
    case Unit::None: return nullptr;
    case Unit::Seconds: return "seconds";
    case Unit::Points: return "points";
    case Unit::ScreenWidth: return "share of the screen width";
    case Unit::ScreenHeight: return "share of the screen height";
    case Unit::FreeWidth: return "share of the free width";
    case Unit::FreeHeight: return "share of the free height";
    case Unit::HalfSide: return "share of half the smaller side";
    case Unit::Alpha: return "opacity";
    case Unit::Ratio: return "ratio";
    case Unit::Factor: return "times";
    }
    return nullptr;
}

// The parent folder must exist already, since opening a stream does not create it; layOutDevice
// makes it first.
bool writeDefaultsPlist(const std::filesystem::path& file) {
    NSDictionary::Entries entries;
    for (const DefaultSetting& setting : defaultSettings()) entries.emplace(setting.key, plistValue(setting.value));
    // The file may lie under a root other than the platform's current one,
    // so the bytes are written to the path given rather than to a device path.
    std::optional<std::vector<uint8_t>> bytes =
        foundation::serializePropertyList(NSDictionary::with(std::move(entries)).get(), foundation::PropertyListFormat::Xml);
    // Returning before the stream is opened leaves an existing file untouched when serializing
    // fails.
    if (!bytes) return false;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // A failed open leaves the stream in its failed state: the write then does nothing and the
    // answer is false.
    return static_cast<bool>(stream);
}

} // namespace sim::root
