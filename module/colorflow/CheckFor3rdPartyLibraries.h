#pragma once
// Whether ColorFlow 3 is installed and works on the lock screen. The files
// are examined afresh on every call.

#include "objc/Runtime.h"

namespace colorflow {

class CheckFor3rdPartyLibraries : public objc::Object {
public:
    static objc::Class* staticClass();

    // +colorFlowExistsAndIsEnabled: false without the peer's library; true
    // with the library and no preferences file (installed, never
    // configured); otherwise the file's "LockScreenEnabled" entry, false
    // when it is absent or the file unreadable.
    static bool colorFlowExistsAndIsEnabled();
};

namespace msg {
inline const objc::Message<bool()> colorFlowExistsAndIsEnabled{"colorFlowExistsAndIsEnabled"};  // class side
}

} // namespace colorflow
