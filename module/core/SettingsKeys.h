#pragma once
// The typed settings keys: every key of the settings catalogue
// (core/SettingsCatalogue.def), each bound to the one accessor it is always
// read with, so a key cannot be read as another kind and no key can be read
// that the catalogue lacks. Per-state families append the lock-screen state
// with "%@%i".

#include "core/SettingKey.h"

namespace core::keys {

#define QVL_SETTING(name, accessor, ...) inline constexpr SettingKey<Accessor::accessor> name{#name};
#define QVL_FAMILY(name, accessor, ...) inline constexpr SettingFamily<Accessor::accessor> name{#name};
#include "core/SettingsCatalogue.def"

} // namespace core::keys
