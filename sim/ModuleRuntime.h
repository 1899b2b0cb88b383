#pragma once
// The module's runtime store as the inspector reads it: found by the names
// the module registers, the way a tool on a device would find it. The host
// itself never looks for the module.

#include "objc/Ref.h"

namespace sim {

// The module's runtime dictionary; null when the module is not loaded.
objc::Ref<objc::Object> moduleRuntimeStore();

} // namespace sim
