#pragma once
// The dump: what the host shows, as JSON. Views are read through the
// messages a module could replace, so the dump sees what the host would;
// values (colours, numbers, strings) are read as the objects they are.

#include "sim/InstalledTable.h"
#include "sim/Json.h"
#include "simhost/Host.h"

#include <string>
#include <vector>

class UIView;

namespace sim {

// The properties the module added to host classes, from its installed
// table: each getter with the key its value is attached under. A value is
// read where the setter left it, never by sending the getter, which may
// build what it answers.
class AddedProperties {
public:
    AddedProperties() = default;
    explicit AddedProperties(const std::vector<InstalledRow>& rows);

    // {getter: value} of every added property of the object's classes, in
    // installation order; nothing when its classes have none.
    std::optional<Json> of(objc::Object* obj) const;

private:
    struct Property {
        objc::Class* cls;
        std::string getter;
        const void* key;
    };
    std::vector<Property> properties_;
};

// A view and everything in it, subviews in their order.
Json dumpView(UIView* view, const AddedProperties& added = {});
// Controllers and other host objects: {"class", "props"}, and what else
// applies to them.
Json dumpObjects(const std::vector<objc::Ref<objc::Object>>& objects, const AddedProperties& added = {});
// A value as the dump writes it: numbers and booleans as themselves,
// strings, colours as [r,g,b,a], data as {"bytes": N}, geometry as arrays,
// dictionaries and arrays element by element, any other object as its
// class name, nil as null.
Json dumpValue(objc::Object* value);
Json dumpPosted(const std::vector<simhost::PostedNotification>& posted);

} // namespace sim
