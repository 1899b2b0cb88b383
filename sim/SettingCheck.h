#pragma once
// What the command line tells a user who writes a setting by hand (`set`,
// `unset`, `settings FILE`, `prefs set`, `prefs import`): a key that is not
// in the catalogue, with the key they may have meant, and a value of a kind
// the key does not take. These are warnings: the value is written all the
// same, since a test may write an unknown key or a wrong kind on purpose to
// see the module cope.

#include "simhost/Host.h"

#include <optional>
#include <string>
#include <vector>

namespace objc {
class Object;
}

namespace sim {

// One line per problem, without file or line; none when the key is in the
// catalogue and the value (when given) fits it.
std::vector<std::string> settingWarnings(const std::string& key, const simhost::SettingValue* value);

// A property-list value as a setting's value (a boolean, a number, a
// string); nothing for the kinds no setting has (arrays, dictionaries,
// data, dates).
std::optional<simhost::SettingValue> settingValueOf(objc::Object* value);

} // namespace sim
