#pragma once
// The lock screen with the module loaded and enabled, and the ways the
// lock-screen tests reach into it: host objects by class, the runtime store.

#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIView.h"

class LockScreenTest : public ModuleHostTest {
protected:
    // Loads with the given settings in place before the host builds the
    // lock screen (some host objects read them only once, when built).
    void loadWith(std::initializer_list<std::pair<const char*, simhost::SettingValue>> settings) {
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        host->setSetting("kQVLEnabled", true);
        for (auto& [key, value] : settings) host->setSetting(key, value);
        host->load(true);
        host->advance(0);
    }
    void set(const char* key, const simhost::SettingValue& value) {
        host->setSetting(key, value);
        host->advance(0);
    }

    // The first view of exactly that class in the window, depth first.
    objc::Ref<UIView> view(const char* className) const { return find(host->window(), className); }
    // The first controller or other host object of exactly that class.
    objc::Ref<objc::Object> hostObject(const char* className) const {
        for (auto list : {host->controllers(), host->objects()})
            for (auto& object : list)
                if (object->isa()->name() == className) return object;
        return nullptr;
    }

    bool storedFlag(const char* key) const { return foundation::boolOf(runtimeValue(key)); }
    objc::Ref<objc::Object> runtimeValue(const char* key) const {
        const objc::Message<objc::Ref<objc::Object>(NSString*)> valueForKey{"valueForKey:"};
        return objc::send(runtimeProvider(), valueForKey, NSString::from(key));
    }
    void setRuntimeFlag(const char* key, bool value) const {
        const objc::Message<void(objc::Object*, NSString*)> setValueForKey{"setValue:forKey:"};
        objc::send(runtimeProvider(), setValueForKey, NSNumber::withBool(value), NSString::from(key));
    }

private:
    static objc::Ref<objc::Object> runtimeProvider() {
        const objc::Message<objc::Ref<objc::Object>()> sharedRuntimeProvider{"sharedRuntimeProvider"};
        return objc::send(objc::objc_getClass("QVLProvider"), sharedRuntimeProvider);
    }
    static objc::Ref<UIView> find(UIView* root, const char* className) {
        if (!root) return nullptr;
        if (root->isa()->name() == className) return objc::Ref<UIView>(root);
        for (auto& sub : root->subviews())
            if (objc::Ref<UIView> found = find(sub.get(), className)) return found;
        return nullptr;
    }
};
