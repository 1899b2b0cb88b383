// The settings catalogue as the simulator expands it: each entry holds
// together (a default of its accessor's kind, within its range, among its
// choices), the defaults file reads back as the table, and the module,
// played through the demo, reads no key the catalogue lacks and each with
// the catalogue's accessor.

#include "sim/root/Defaults.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "sim/Demo.h"
#include "sim/Scenario.h"
#include "sim/Session.h"
#include "sim/SettingText.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/libraries/HVPreferencesProvider.h"
#include "simhost/libraries/LibraryMessages.h"
#include "simhost/libraries/WeatherIcons.h"
#include "substrate/Hook.h"
#include "uikit/UIColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace sim::root {
namespace {

// Walks the table from defaultSettings() and checks it as data, as a written property list and
// against a played session. Small helpers read the DefaultValue variant, so the entry test can
// hold a default against the setting's type, range and choices. The last test hooks the
// preferences provider's typed accessors with ReadRecorder, which notes key and accessor in the
// map behind reads(), and then looks each noted key up with findSetting(). The hooks must be in
// place and the map cleared before the session plays, since the map is shared by all recorders.
bool holdsItsType(const DefaultSetting& setting) {
    const DefaultValue& value = setting.value;
    switch (setting.type) {
    case SettingType::Bool: return std::holds_alternative<bool>(value);
    case SettingType::Int: return std::holds_alternative<int>(value);
    case SettingType::Float:
    // Both kinds keep their default as a double; the difference between them matters only for the
    // accessor that reads the key.
    case SettingType::Double: return std::holds_alternative<double>(value);
    case SettingType::String: return std::holds_alternative<std::string>(value);
    // A colour has to be readable as well as of the right alternative, so its text goes through
    // isColourText.
    case SettingType::Color: return std::holds_alternative<Colour>(value) && isColourText(std::get<Colour>(value).text);
    }
    return false;
}

// Widens an int or double default to double. A bool gives nullopt, because get_if matches the
// exact alternative, so a range or unit on a switch fails the entry test instead of being compared
// as 0 or 1.
std::optional<double> numberOf(const DefaultValue& value) {
    if (auto* number = std::get_if<int>(&value)) return *number;
    if (auto* number = std::get_if<double>(&value)) return *number;
    return std::nullopt;
}

// Converts the default to the choice's own variant type before comparing, since a choice holds
// either a string or a double. An int default of 2 becomes 2.0 and matches a choice of 2.0. A bool
// or colour default has no number and matches no choice.
bool isChoice(const Choice& choice, const DefaultValue& value) {
    if (auto* name = std::get_if<std::string>(&value)) return choice.value == decltype(choice.value)(*name);
    std::optional<double> number = numberOf(value);
    return number && choice.value == decltype(choice.value)(*number);
}

TEST(Defaults, EveryEntryHoldsTogether) {
    std::set<std::string> keys;
    for (const DefaultSetting& setting : defaultSettings()) {
        SCOPED_TRACE(setting.key);
        // insert() reports false in second when the key is already there, so a repeated key fails
        // at its second entry.
        EXPECT_TRUE(keys.insert(setting.key).second) << "twice";
        EXPECT_EQ(setting.key.rfind("kQVL", 0), 0u);
        // Compares addresses, not contents: the lookup must lead to this very entry of the table,
        // which a second entry under the same key or a copied entry would break.
        EXPECT_EQ(findSetting(setting.key), &setting);
        EXPECT_TRUE(holdsItsType(setting)) << "a default of another kind than its accessor reads";
        EXPECT_FALSE(setting.description.empty());
        EXPECT_EQ(setting.description.find('\n'), std::string::npos) << "a description is one line";

        std::optional<double> number = numberOf(setting.value);
        if (setting.range) {
            // Has to be an ASSERT, since the range check below dereferences the optional.
            ASSERT_TRUE(number) << "only numbers have a range";
            EXPECT_LT(setting.range->min, setting.range->max);
            // Both ends belong to the range, so a default of 0 in a range from 0 to 1 passes.
            EXPECT_TRUE(*number >= setting.range->min && *number <= setting.range->max)
                << "the default " << *number << " is outside its own range";
        }
        if (setting.unit != Unit::None) {
            EXPECT_TRUE(number) << "only numbers have a unit";
        }
        if (!setting.choices.empty()) {
            EXPECT_TRUE(std::any_of(setting.choices.begin(), setting.choices.end(),
                                    [&](const Choice& c) { return isChoice(c, setting.value); }))
                << "the default is not among its choices";
            for (const Choice& choice : setting.choices) {
                // Both sides are booleans: string choices go with String settings, and number
                // choices with the other types. One choice of the wrong kind is enough to fail.
                EXPECT_EQ(std::holds_alternative<std::string>(choice.value), setting.type == SettingType::String)
                    << choice.label << ": a choice of another kind than the setting";
                // A string choice gives a null pointer here and skips the range check, as do
                // choices of a setting without a range.
                if (auto* value = std::get_if<double>(&choice.value); value && setting.range) {
                    EXPECT_TRUE(*value >= setting.range->min && *value <= setting.range->max) << choice.label;
                }
            }
        }
        if (setting.meaning == Meaning::Fraction) {
            // A setting without a range fails too, because an empty optional never equals a Range.
            EXPECT_EQ(setting.range, (Range{0, 1})) << "a slider from 0 to 1";
        }
        if (setting.meaning == Meaning::Format || setting.meaning == Meaning::FontFamily) {
            EXPECT_EQ(setting.type, SettingType::String);
        }
    }
    // Counts distinct keys, so adding or removing a setting means changing this number with it.
    EXPECT_EQ(keys.size(), 292u);
}

// The settings pane is built from this table: every setting names its
// pane, a pane's settings stand together, and a family has a member for
// each state, its number at the end of its key.
TEST(Defaults, FamiliesAndPanesAreComplete) {
    // Holds the pane names in table order, the last being the pane now being read.
    std::vector<std::string> panes;
    std::map<std::string, std::set<int>> families;
    for (const DefaultSetting& setting : defaultSettings()) {
        EXPECT_FALSE(setting.group.empty()) << setting.key;
        // A new name starts a pane, and it must not have been met before. With groups A, A, B, A
        // the last A differs from B at the back, is found once in the list, and is reported as
        // split.
        if (panes.empty() || panes.back() != setting.group) {
            EXPECT_EQ(std::count(panes.begin(), panes.end(), setting.group), 0) << setting.group << " is split";
            panes.push_back(setting.group);
        }
        if (setting.state) {
            // The state is matched as a single character: state 3 needs a key ending in '3'. This
            // holds for one-digit states only.
            ASSERT_EQ(setting.key.back(), '0' + *setting.state) << setting.key;
            // Cuts the digit off, so kQVLTimeFontSize4 adds 4 to the set of kQVLTimeFontSize.
            families[setting.key.substr(0, setting.key.size() - 1)].insert(*setting.state);
        }
    }
    EXPECT_EQ(panes.front(), "General");
    EXPECT_EQ(families.size(), 38u) << "33 label fields and 5 of the battery gauge";
    // Set equality catches a missing state as well as one beyond 4, and the message names the
    // family.
    for (const auto& [base, states] : families) EXPECT_EQ(states, (std::set<int>{0, 1, 2, 3, 4})) << base;
    // The per-state defaults keep their order: a few members checked.
    EXPECT_EQ(std::get<double>(findSetting("kQVLTimeFontSize0")->value), 76.0);
    EXPECT_EQ(std::get<double>(findSetting("kQVLTimeFontSize4")->value), 34.0);
    EXPECT_FALSE(std::get<bool>(findSetting("kQVLWeatherLabelEnabled3")->value));
    EXPECT_FALSE(std::get<bool>(findSetting("kQVLDateViewBatteryEnabled4")->value));
    EXPECT_EQ(findSetting("kQVLTimeFormat"), nullptr) << "a family's base is not a setting";
}

// The enumerations a pane offers as menus: the platform's numbers and the
// weather library's style names.
TEST(Defaults, EnumerationsNameTheirValues) {
    // Turns a setting's choices into a map from value to label, with whole numbers as text: 2.0
    // becomes "2". The cast to int drops a fraction, so this suits enumerations only. The key must
    // be in the catalogue, since the lookup is dereferenced directly.
    auto labels = [](const char* key) {
        std::map<std::string, std::string> named;
        for (const Choice& choice : findSetting(key)->choices)
            named[std::visit([](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) return std::to_string(int(v));
                else return v;
            }, choice.value)] = choice.label;
        return named;
    };
    auto alignment = labels("kQVLDateStringAlignment2");
    // The size is checked before the lookups, because operator[] on the map adds an empty entry
    // for a value it lacks. Two choices with the same value would share an entry and show here as
    // a smaller size.
    EXPECT_EQ(alignment.size(), 5u);
    EXPECT_EQ(alignment["0"], "left");
    EXPECT_EQ(alignment["1"], "centre");
    EXPECT_EQ(alignment["2"], "right");
    auto transition = labels("kQVLArtworkAnimationOption");
    EXPECT_EQ(transition.size(), 8u);
    EXPECT_EQ(transition["0"], "none");
    EXPECT_EQ(transition["5"], "cross dissolve");
    EXPECT_EQ(transition["7"], "flip from bottom");

    // Compared as sets, so the order of the menu is free, but a style offered and not drawn, or
    // drawn and not offered, fails.
    std::set<std::string> offered;
    for (const Choice& choice : findSetting("kQVLWeatherIconStyle")->choices) offered.insert(std::get<std::string>(choice.value));
    EXPECT_EQ(offered, std::set<std::string>(simhost::libraries::kWeatherIconStyles.begin(),
                                             simhost::libraries::kWeatherIconStyles.end()))
        << "the styles the weather library draws";
    EXPECT_EQ(findSetting("kQVLWeatherFontFamily1")->meaning, Meaning::FontFamily);
    EXPECT_EQ(findSetting("kQVLWeatherFormat1")->meaning, Meaning::Format);
}

// Every entry, as the platform's property-list reader reads the file back:
// the same value, stored as the kind its accessor reads.
TEST(Defaults, TheFileReadsBackAsTheTable) {
    TemporaryRoot folder;
    auto file = folder.path() / "defaults.plist";
    ASSERT_TRUE(writeDefaultsPlist(file));
    std::ifstream stream(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    // The cast yields null when the root of the file is not a dictionary, which the next line
    // catches.
    auto dict = objc::dynamic_ref_cast<NSDictionary>(foundation::parsePropertyList(bytes, "defaults"));
    ASSERT_TRUE(dict);
    // Together with the lookup of each key below, the equal count rules out extra keys in the
    // file.
    EXPECT_EQ(dict->count(), defaultSettings().size());
    for (const DefaultSetting& setting : defaultSettings()) {
        SCOPED_TRACE(setting.key);
        objc::Object* stored = dict->get(setting.key);
        ASSERT_TRUE(stored);
        // Both casts are tried up front; the branch for the default's type then asserts the one it
        // needs.
        auto* number = dynamic_cast<NSNumber*>(stored);
        auto* text = dynamic_cast<NSString*>(stored);
        // The number's kind is checked as well as its value: a default of int 1 must come back as
        // Integer, 1.0 as Double and true as Bool, though all three would compare equal as
        // numbers. An ASSERT inside the lambda leaves only the lambda, so the loop still checks
        // the remaining settings.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    ASSERT_TRUE(number && number->kind() == NSNumber::Kind::Bool);
                    EXPECT_EQ(number->boolValue(), v);
                } else if constexpr (std::is_same_v<T, int>) {
                    ASSERT_TRUE(number && number->kind() == NSNumber::Kind::Integer);
                    EXPECT_EQ(number->intValue(), v);
                } else if constexpr (std::is_same_v<T, double>) {
                    ASSERT_TRUE(number && number->kind() == NSNumber::Kind::Double);
                    EXPECT_EQ(number->doubleValue(), v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    ASSERT_TRUE(text);
                    EXPECT_EQ(text->utf8(), v);
                } else {
                    // The remaining alternative is Colour, which the file stores as its text.
                    ASSERT_TRUE(text);
                    EXPECT_EQ(text->utf8(), v.text);
                }
            },
            setting.value);
    }
}

// The keys the module asked the preferences provider for, with the
// accessor of each ask.
std::map<std::string, std::set<SettingType>>& reads() {
    static std::map<std::string, std::set<SettingType>> keys;
    return keys;
}

// Each pair of accessor kind and return type makes its own class, and so its own slot for the
// original function. T is also what gets recorded, as the hooked call itself carries no kind.
template <SettingType T, class R>
struct ReadRecorder {
    static inline substrate::Slot<R(NSString*)> original;
    // Notes the ask and passes it on unchanged, so the module still gets its real settings. A null
    // key is noted as "(null)", which the catalogue check then reports.
    static R read(objc::id self, objc::SEL cmd, NSString* key) {
        reads()[key ? key->utf8() : "(null)"].insert(T);
        return original(self, cmd, key);
    }
    // Once per process: a second hook would save the recorder as the original.
    static void install(const objc::Message<R(NSString*)>& message) {
        // The static is initialised on the first call alone; later calls only assert the stored
        // result.
        static const bool installed =
            substrate::MSHookMessageEx(HVPreferencesProvider::staticClass(), message, &read, &original);
        ASSERT_TRUE(installed);
    }
};

// The demo takes the lock screen through every feature: whatever the module
// reads on the way must be in the catalogue, read as the catalogue says.
TEST(Defaults, TheModuleReadsOnlyTheCataloguesKeysWithTheirAccessors) {
    namespace lm = libraries::msg;
    // One recorder for each of the six kinds that holdsItsType knows; a kind left out would go
    // unnoticed in the comparison below.
    ReadRecorder<SettingType::Bool, bool>::install(lm::boolForKey);
    ReadRecorder<SettingType::Int, int>::install(lm::intForKey);
    ReadRecorder<SettingType::Float, float>::install(lm::floatForKey);
    ReadRecorder<SettingType::Double, double>::install(lm::doubleForKey);
    ReadRecorder<SettingType::String, objc::Ref<NSString>>::install(lm::stringForKey);
    ReadRecorder<SettingType::Color, objc::Ref<UIColor>>::install(lm::colorForKey);

    // Drops reads noted before this session, so the map describes the demo alone.
    reads().clear();
    TemporaryRoot root, out;
    layOutDevice(root.path(), builtModuleLibrary());
    Scenario demo = compileScenario(demoScenario(), "demo", underRoot(root.path(), kSamplesPath));
    Session session(root.path(), out.path(), "demo");
    objc::setLogSink([](const std::string&) {});  // the labels' diagnostic lines, hundreds of them
    int status = session.play(demo);
    // The sink is put back before the status is asserted, so that a failed run does not leave
    // logging silenced for later tests.
    objc::setLogSink(nullptr);
    ASSERT_EQ(status, 0);

    // Keeps the loop below from passing on an empty or nearly empty map, as it would if the hooks
    // saw no calls.
    ASSERT_GT(reads().size(), 100u) << "the demo reads most settings";
    for (const auto& [key, accessors] : reads()) {
        const DefaultSetting* setting = findSetting(key);
        ASSERT_TRUE(setting) << "the module reads " << key << ", which the catalogue lacks";
        // Compares the whole set, so a key read with the right accessor and also with another one
        // fails. A Float setting read through doubleForKey gives {Double} against {Float}.
        EXPECT_EQ(accessors, std::set<SettingType>{setting->type})
            << key << " is read with another accessor than the catalogue's " << typeName(setting->type);
    }
}

} // namespace
} // namespace sim::root
