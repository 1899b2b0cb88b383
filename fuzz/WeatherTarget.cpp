// The weather library's data: its data file as bytes anyone could have
// left on the device (read whenever the library is asked), and the maps it
// announces, with values of any type under the keys a reader looks for.
// The first byte picks which one this input is.

#include "FuzzedValues.h"
#include "LoadedHost.h"

#include "simhost/libraries/Libraries.h"
#include "simhost/libraries/LibraryMessages.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <cstdint>
#include <span>

namespace {

const std::vector<std::string> kWeatherKeys = {
    "kCurrentTemperatureForLocale", "kCurrentCityName", "kCurrentConditionString", "kCurrentHighForLocale",
    "kCurrentLowForLocale", "kIconName", "kWeatherIconColor", "kWeatherIconWhite", "kWeatherIconDark",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost();
    if (size == 0) return 0;
    if (data[0] & 1) {
        fuzz::writeDeviceFile(simhost::libraries::kWeatherDataPath, std::span<const uint8_t>(data + 1, size - 1));
        // A delivery of nothing new: the library reads the file and
        // announces what it holds.
        host.deliverWeather({});
    } else {
        fuzz::FuzzedValues values(data + 1, size - 1);
        objc::Ref<NSDictionary> map = values.dictionary(kWeatherKeys);
        NSNotificationCenter::defaultCenter()->post(NSString::from(libraries::kHVWCityDidChange).get(), nullptr, map.get());
    }
    fuzz::settle();
    return 0;
}
