// ColorFlow 3 as the module meets it: its preferences file, read to tell
// whether the peer colours the lock screen, and the user info of its two
// lock-screen notifications, which should carry colours and a flag but
// may carry anything. The first byte picks which one this input is.

#include "FuzzedValues.h"
#include "LoadedHost.h"

#include "simhost/peers/Peers.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <cstdint>
#include <span>

namespace {

const objc::Message<bool()> colorFlowExistsAndIsEnabled{"colorFlowExistsAndIsEnabled"};

void installPeer(simhost::BootSettings& boot) {
    boot.colorFlowInstalled = true;
    boot.colorFlowLockScreen = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost(&installPeer);
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0:
        fuzz::writeDeviceFile(simhost::peers::kColorFlowPreferencesPath, std::span<const uint8_t>(data + 1, size - 1));
        objc::send(objc::objc_getClass("CheckFor3rdPartyLibraries"), colorFlowExistsAndIsEnabled);
        host.unlock();
        host.lock();
        break;
    default: {
        fuzz::FuzzedValues values(data + 1, size - 1);
        objc::Ref<NSDictionary> info = values.dictionary({"BackgroundColor", "PrimaryColor", "SecondaryColor", "IsBackgroundDark"});
        const char* name = data[0] % 3 == 1 ? simhost::peers::kColorizationNotification : simhost::peers::kReversionNotification;
        NSNotificationCenter::defaultCenter()->post(NSString::from(name).get(), nullptr, info.get());
        break;
    }
    }
    fuzz::settle();
    return 0;
}
