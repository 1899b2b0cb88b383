/*
 * Turns a typed key into one Objective-C message to the shared preferences provider. The key's
 * type picks the setting() overload, the overload picks the selector, and read() sends it;
 * families first build the full key from base and number. Results come straight from the provider
 * on each call.
 */
#include "core/Settings.h"

#include "core/QVLProvider.h"
#include "host/MakerLibraries.h"
#include "uikit/UIColor.h"

namespace core {

namespace {
template <class Message>
auto read(const Message& message, NSString* key) {
    return objc::send(QVLProvider::sharedProvider(), message, key);
}
} // namespace

bool setting(const BoolKey& key) { return read(host::msg::boolForKey, key.name); }
int setting(const IntKey& key) { return read(host::msg::intForKey, key.name); }
float setting(const FloatKey& key) { return read(host::msg::floatForKey, key.name); }
double setting(const DoubleKey& key) { return read(host::msg::doubleForKey, key.name); }
objc::Ref<NSString> setting(const StringKey& key) { return read(host::msg::stringForKey, key.name); }
objc::Ref<UIColor> setting(const ColorKey& key) { return read(host::msg::colorForKey, key.name); }

// member() returns a temporary Ref that lives until the return expression ends, so the key string
// outlasts the send.
bool setting(const BoolFamily& family, int n) { return read(host::msg::boolForKey, family.member(n)); }
int setting(const IntFamily& family, int n) { return read(host::msg::intForKey, family.member(n)); }
float setting(const FloatFamily& family, int n) { return read(host::msg::floatForKey, family.member(n)); }
double setting(const DoubleFamily& family, int n) { return read(host::msg::doubleForKey, family.member(n)); }
objc::Ref<NSString> setting(const StringFamily& family, int n) { return read(host::msg::stringForKey, family.member(n)); }
objc::Ref<UIColor> setting(const ColorFamily& family, int n) { return read(host::msg::colorForKey, family.member(n)); }

} // namespace core
