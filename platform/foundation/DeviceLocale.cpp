/*
 * Keeps both settings as process-wide strings behind one mutex; setters replace the whole string
 * and getters copy it under the lock, so no caller holds a reference that a later set could
 * change.
 */
#include "foundation/DeviceLocale.h"

#include <mutex>

namespace foundation {

namespace {
std::mutex settingsLock;
// A function-local static is built on first use, so the default exists even when another file's
// global constructor asks first.
std::string& localeStorage() {
    static std::string locale = "en_US";
    return locale;
}
std::string& timeZoneStorage() {
    static std::string zone = "UTC";
    return zone;
}
} // namespace

void setDeviceLocale(const std::string& localeIdentifier) {
    std::lock_guard guard(settingsLock);
    localeStorage() = localeIdentifier;
}

std::string deviceLocale() {
    std::lock_guard guard(settingsLock);
    return localeStorage();
}

void setDeviceTimeZone(const std::string& timeZoneIdentifier) {
    std::lock_guard guard(settingsLock);
    timeZoneStorage() = timeZoneIdentifier;
}

std::string deviceTimeZone() {
    std::lock_guard guard(settingsLock);
    return timeZoneStorage();
}

} // namespace foundation
