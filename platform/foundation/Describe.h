#pragma once
// Descriptions of values in the platform's old-style form, used by the
// collections' `description` and by log lines.

#include "objc/Object.h"

#include <string>

namespace foundation {

// Dictionaries as "{\n    key = value;\n}" (sorted by key), arrays as
// "(\n    a,\n    b\n)", nested with four-space indents; strings inside a
// collection quoted unless they are made of letters, digits and "_$./:";
// "(null)" for nil; anything else by its `description` message.
std::string describe(objc::Object* obj, int indent = 0);

} // namespace foundation
