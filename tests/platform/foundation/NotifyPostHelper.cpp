// Posts one system-wide notification from a separate process:
//   quorvel_notify_post <device root> <name>
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/DeviceRoot.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    foundation::setDeviceRoot(argv[1]);
    foundation::DarwinNotifyCenter::shared().post(argv[2]);
    return 0;
}
