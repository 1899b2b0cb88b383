#pragma once
// Target-action sends, as timers, delayed performs and notification
// observers make them: a method taking one object receives `argument`, a
// method taking none is called without it. A selector the target does not
// answer, or answers with any other signature, is a programming error.

#include "objc/Message.h"

namespace foundation {

void sendAction(objc::Object* target, objc::SEL selector, objc::Object* argument);

// The process's main thread: the one that loaded the platform.
bool isMainThread();

} // namespace foundation
