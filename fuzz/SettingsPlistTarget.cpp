// The user's settings file and the settings bundle's defaults file, as
// bytes anyone could have left there: the preferences provider reads them
// when the change notification arrives, and the module applies what it
// reads to the lock screen it shows. The first byte picks the file and
// whether the lock screen is built again afterwards, so the module's
// set-up paths read the values too.

#include "LoadedHost.h"

#include "sim/root/DeviceLayout.h"

#include "foundation/DarwinNotifyCenter.h"
#include "foundation/NSRunLoop.h"

#include <cstdint>
#include <span>

namespace {

constexpr const char* kSettingsChangedNotification = "com.halvane.quorvel.prefschanged";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost();
    if (size == 0) return 0;
    uint8_t choice = data[0];
    std::span<const uint8_t> bytes(data + 1, size - 1);
    fuzz::writeDeviceFile(choice & 1 ? sim::root::kDefaultsPath : sim::root::kUserSettingsPath, bytes);
    foundation::DarwinNotifyCenter::shared().post(kSettingsChangedNotification);
    NSRunLoop::main()->runDue();
    if (choice & 2) {
        host.unlock();
        host.lock();
    }
    fuzz::settle();
    return 0;
}
