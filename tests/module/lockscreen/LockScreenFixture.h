#pragma once
// The lock screen with the module loaded and enabled.

#include "../ModuleHostFixture.h"

class LockScreenTest : public ModuleHostTest {
protected:
    // Loads with the module enabled and `settings` in place before the
    // host builds the lock screen.
    void loadEnabled(Settings settings = {}) {
        settings.insert(settings.begin(), {"kQVLEnabled", true});
        loadWith(settings);
    }
};
