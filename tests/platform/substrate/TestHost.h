#pragma once
// The class a plugin hooks, as a host would register it before loading.

#include "objc/Runtime.h"

#include <string>

namespace testhost {

inline const objc::Message<std::string()> describe{"describe"};
// Each plugin's constructor appends its name, so the test sees load order.
inline const objc::Message<void(std::string)> noteLoaded{"noteLoaded:"};

} // namespace testhost
