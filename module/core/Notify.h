#pragma once
// Posting and observing the module's local notifications on the default
// centre: always synchronous, always without a sender object.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

namespace core {

void post(NSString* name, NSDictionary* userInfo = nullptr);
// Registers `observer` for `name` with a handler selector taking the
// notification (or nothing); the centre holds the observer weakly.
void observe(objc::Object* observer, objc::SEL handler, NSString* name);
// Removes every registration of `observer`, for all names.
void stopObserving(objc::Object* observer);

} // namespace core
