#pragma once
// The dump: what the host shows, as JSON. Views are read through the
// messages a module could replace, so the dump sees what the host would;
// values (colours, numbers, strings) are read as the objects they are.

#include "sim/Json.h"
#include "simhost/Host.h"

#include <vector>

class UIView;

namespace sim {

// A view and everything in it, subviews in their order.
Json dumpView(UIView* view);
// Controllers and other host objects: {"class", "props"}.
Json dumpObjects(const std::vector<objc::Ref<objc::Object>>& objects);
// A value as the dump writes it: numbers and booleans as themselves,
// strings, colours as [r,g,b,a], data as {"bytes": N}, geometry as arrays,
// dictionaries and arrays element by element, any other object as its
// class name, nil as null.
Json dumpValue(objc::Object* value);
Json dumpPosted(const std::vector<simhost::PostedNotification>& posted);

} // namespace sim
