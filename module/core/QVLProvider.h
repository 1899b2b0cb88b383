#pragma once
// QVLProvider: one class with two shared faces. `sharedProvider` answers
// the settings object (the maker's preferences provider, created once);
// `sharedRuntimeProvider` answers the runtime store, a string-to-object map
// of what the lock screen shows, which derives and announces the lock-screen
// state.

#include "core/LockScreenState.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"

namespace core {

class QVLProvider : public objc::Object {
public:
    static objc::Class* staticClass();

    // [QVLProvider sharedProvider]: the preferences provider, created on the
    // first call (once, even under concurrent first calls).
    static objc::Ref<objc::Object> sharedProvider();
    // [QVLProvider sharedRuntimeProvider]: the one runtime store.
    static objc::Ref<QVLProvider> sharedRuntimeProvider();
    // How many times the settings object has re-read its files. It moves
    // before kQVLPrefsChanged is posted, so a value remembered together
    // with it is known stale before any observer of the change runs.
    static unsigned long settingsGeneration();

    // The store, as its messages answer. The store is written on the main
    // thread only and takes no lock.
    void setValue(objc::Object* value, NSString* key);
    objc::Ref<objc::Object> value(NSString* key) const;
    bool boolFor(NSString* key) const;
    int intFor(NSString* key) const;
    float floatFor(NSString* key) const;
    double doubleFor(NSString* key) const;

    // Derives the state from the store's flags, stores it under kQVLState
    // and posts kQVLStateChanged with kState, also when it did not change.
    void postStateChangedNotification();
    QVLProvider();

private:
    objc::Ref<NSMutableDictionary> runtimeDictionary_;
};

} // namespace core
