#pragma once
// Reading settings: each read goes to the shared preferences provider at
// the moment the value is needed; nothing is cached here.

#include "core/SettingsKeys.h"

#include "objc/Ref.h"

class NSString;
class UIColor;

namespace core {

bool setting(const BoolKey& key);
int setting(const IntKey& key);
float setting(const FloatKey& key);
double setting(const DoubleKey& key);
objc::Ref<NSString> setting(const StringKey& key);
objc::Ref<UIColor> setting(const ColorKey& key);

// A family member: `family` with `number` appended ("%@%i").
bool setting(const BoolFamily& family, int number);
int setting(const IntFamily& family, int number);
float setting(const FloatFamily& family, int number);
double setting(const DoubleFamily& family, int number);
objc::Ref<NSString> setting(const StringFamily& family, int number);
objc::Ref<UIColor> setting(const ColorFamily& family, int number);

inline bool moduleEnabled() { return setting(keys::kQVLEnabled); }

} // namespace core
