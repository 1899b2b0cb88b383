/*
 * Keeps the device's weather in one property list file and hands it out as a map of texts and icon
 * images. The provider holds no weather itself: each read goes back to the file, and each change
 * reads the file, edits a copy and passes it to store, which writes it and posts the new map. The
 * stored icon name is internal; callers get the images it leads to instead.
 */
#include "simhost/libraries/HVWeatherInformationProvider.h"

#include "simhost/libraries/Libraries.h"
#include "simhost/libraries/WeatherIcons.h"

#include "dispatch/Dispatch.h"
#include "foundation/DeviceRoot.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSData.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "uikit/UIImage.h"

#include <filesystem>

using namespace objc;
namespace lm = libraries::msg;

namespace {

// The data file's own entry naming the condition's icon.
constexpr const char* kIconNameKey = "kIconName";
// Ties the icon name to the condition text: deliver and remove change both together.
constexpr const char* kConditionKey = "kCurrentConditionString";

// The file's text values; anything else in it is ignored.
std::map<std::string, std::string> readWeatherFile() {
    std::map<std::string, std::string> values;
    std::error_code error;
    // A missing file is an ordinary state and reads as no weather. The error overload makes a
    // failed check count as missing instead of throwing.
    if (!std::filesystem::exists(foundation::resolveDevicePath(simhost::libraries::kWeatherDataPath), error)) return values;
    Ref<NSDictionary> data = foundation::readPropertyListFile<NSDictionary>(simhost::libraries::kWeatherDataPath);
    if (!data) return values;
    for (const auto& [key, value] : data->entries())
        if (auto* text = dynamic_cast<NSString*>(value.get())) values[key] = text->utf8();
    return values;
}

Ref<UIImage> loadIcon(const std::string& condition, const char* style) {
    std::string devicePath = std::string(simhost::libraries::kWeatherIconsPath) + "/" + condition + "-" + style + ".png";
    Ref<NSData> bytes = NSData::withContentsOfDeviceFile(devicePath);
    return bytes ? UIImage::fromData(bytes->bytes(), 2) : nullptr;
}

// The map the library hands out: the text values, then one icon per style.
Ref<NSDictionary> weatherMap(const std::map<std::string, std::string>& values) {
    NSDictionary::Entries entries;
    for (const auto& [key, value] : values)
        if (key != kIconNameKey) entries.emplace(key, NSString::from(value));
    // A style whose image cannot be loaded is left out of the map, so callers must expect absent
    // icons.
    auto icon = values.find(kIconNameKey);
    // Only a condition of the library's own set names a file: the data file
    // is outside input.
    if (icon != values.end() && simhost::libraries::isWeatherCondition(icon->second))
        for (const char* style : simhost::libraries::kWeatherIconStyles)
            if (Ref<UIImage> image = loadIcon(icon->second, style)) entries.emplace(style, image);
    return NSDictionary::with(std::move(entries));
}

} // namespace

Class* HVWeatherInformationProvider::staticClass() {
    static Class* cls = defineClass<HVWeatherInformationProvider>("HVWeatherInformationProvider", Object::staticClass(), [](Class* c) {
        addMethod(c->metaclass(), lm::sharedProvider, +[](id, SEL) -> Ref<Object> { return sharedProvider(); });
        addMethod(c, lm::updatedWeatherWithCompletion, implementation<&HVWeatherInformationProvider::updatedWeatherWithCompletion>);
        addMethod(c, lm::currentWeather, implementation<&HVWeatherInformationProvider::currentWeather>);
    });
    return cls;
}

// The one instance is made on first use, marked immortal and released from its Ref, so the
// returned pointer stays valid for the life of the process.
HVWeatherInformationProvider* HVWeatherInformationProvider::sharedProvider() {
    static HVWeatherInformationProvider* shared = [] {
        Ref<HVWeatherInformationProvider> made = make<HVWeatherInformationProvider>();
        made->makeImmortal();
        return made.leak();
    }();
    return shared;
}

Ref<NSDictionary> HVWeatherInformationProvider::currentWeather() { return weatherMap(readWeatherFile()); }

// The map is read now, not when the block runs, and the captured Ref keeps it alive until then. A
// delivery made in between is not seen by this block.
void HVWeatherInformationProvider::updatedWeatherWithCompletion(std::function<void(NSDictionary*)> completion) {
    if (!completion) return;
    Ref<NSDictionary> weather = currentWeather();
    dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion), weather] { completion(weather.get()); });
}

void HVWeatherInformationProvider::deliver(const std::map<std::string, std::string>& values) {
    // Starting from the stored values keeps the keys that are not delivered: a new temperature
    // alone leaves the city, condition and icon as they were.
    std::map<std::string, std::string> merged = readWeatherFile();
    for (const auto& [key, value] : values) merged[key] = value;
    auto condition = values.find(kConditionKey);
    // The name derived from the condition is set after the merge, so it wins over an icon name in
    // the delivered values.
    if (condition != values.end()) merged[kIconNameKey] = simhost::libraries::conditionIconName(condition->second);
    store(merged);
}

void HVWeatherInformationProvider::remove(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> left = readWeatherFile();
    for (const std::string& key : keys) {
        left.erase(key);
        // An icon without its condition would show weather that is no longer known, so both go.
        if (key == kConditionKey) left.erase(kIconNameKey);
    }
    store(left);
}

// Writes an empty dictionary rather than deleting the file, and announces an empty map.
void HVWeatherInformationProvider::clear() { store({}); }

void HVWeatherInformationProvider::store(const std::map<std::string, std::string>& values) {
    NSDictionary::Entries stored;
    for (const auto& [key, value] : values) stored.emplace(key, NSString::from(value));
    if (!foundation::writePropertyListFile(NSDictionary::with(std::move(stored)).get(), simhost::libraries::kWeatherDataPath,
                                           foundation::PropertyListFormat::Xml))
        platformLog("HVWeatherInformationProvider: cannot write " + std::string(simhost::libraries::kWeatherDataPath));
    // Observers get a map built from the values in hand, not read back from the file, so the post
    // goes out even when the write failed.
    NSNotificationCenter::defaultCenter()->post(NSString::from(libraries::kHVWCityDidChange).get(), nullptr,
                                                weatherMap(values).get());
}
