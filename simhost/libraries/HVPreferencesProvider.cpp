/*
 * Serves typed settings from two property lists, the user's file before the defaults file, and
 * keeps them current through a system-wide notification. initWithTweakID stores the paths, fills
 * both dictionaries through reload and then subscribes; the accessors dereference those
 * dictionaries, so it has to run before them. Each accessor goes through lookup, which asks
 * acceptable for a value of the right kind from one file and then from the other. Values are
 * served from memory, so a changed file shows only after the next reload.
 */
#include "simhost/libraries/HVPreferencesProvider.h"

#include "simhost/libraries/SettingsColor.h"

#include "foundation/DeviceRoot.h"
#include "foundation/NSNumber.h"
#include "foundation/PropertyList.h"
#include "uikit/UIColor.h"

#include <filesystem>

using namespace objc;
namespace lm = libraries::msg;

namespace {

constexpr const char* kPreferencesFolder = "/var/mobile/Library/Preferences/";

// A settings file as a dictionary; empty when it is absent (a domain the
// user never changed) or unreadable (the property-list reader logs why).
Ref<NSDictionary> readSettingsFile(const std::string& devicePath) {
    std::error_code error;
    if (devicePath.empty() || !std::filesystem::exists(foundation::resolveDevicePath(devicePath), error))
        return NSDictionary::with(NSDictionary::Entries{});
    Ref<NSDictionary> settings = foundation::readPropertyListFile<NSDictionary>(devicePath);
    return settings ? settings : NSDictionary::with(NSDictionary::Entries{});
}

const char* kindName(int kind) {
    // Indexed by the Kind value, so the order has to follow that enum: Number 0, String 1, Color
    // 2.
    static const char* names[] = {"a number or boolean", "a string", "a colour string \"#RRGGBB[:alpha]\""};
    return names[kind];
}

} // namespace

Class* HVPreferencesProvider::staticClass() {
    static Class* cls = defineClass<HVPreferencesProvider>("HVPreferencesProvider", Object::staticClass(), [](Class* c) {
        using C = HVPreferencesProvider;
        addMethod(c, lm::initWithTweakIDDefaultsPathPostNotificationNotificationCallback, implementation<&C::initWithTweakID>);
        addMethod(c, lm::boolForKey, implementation<&C::boolForKey>);
        addMethod(c, lm::intForKey, implementation<&C::intForKey>);
        addMethod(c, lm::floatForKey, implementation<&C::floatForKey>);
        addMethod(c, lm::doubleForKey, implementation<&C::doubleForKey>);
        addMethod(c, lm::stringForKey, implementation<&C::stringForKey>);
        addMethod(c, lm::colorForKey, implementation<&C::colorForKey>);
        c->addIvar("_tweakID", &C::tweakID_);
        c->addIvar("_defaultsPath", &C::defaultsPath_);
        c->addIvar("_postNotification", &C::postNotification_);
    });
    return cls;
}

HVPreferencesProvider::~HVPreferencesProvider() {
    // The token stays 0 when the provider was started without a notification name, and then there
    // is nothing to remove.
    if (token_) foundation::DarwinNotifyCenter::shared().removeObserver(token_);
}

Ref<Object> HVPreferencesProvider::initWithTweakID(NSString* tweakID, NSString* defaultsPath, NSString* postNotification,
                                                   std::function<void()> callback) {
    tweakID_ = stringText(tweakID);
    defaultsPath_ = stringText(defaultsPath);
    postNotification_ = stringText(postNotification);
    callback_ = std::move(callback);
    reload();
    if (!postNotification_.empty()) {
        // The handler holds the provider weakly: a strong reference would keep it alive through
        // its own subscription, and the destructor that unsubscribes would not run. Locking it
        // gives a strong reference for the length of the call, so the provider outlives the reload
        // and the owner's callback.
        Weak<HVPreferencesProvider> weakSelf(this);
        token_ = foundation::DarwinNotifyCenter::shared().addObserver(postNotification_, [weakSelf](const std::string&) {
            Ref<HVPreferencesProvider> self = weakSelf.lock();
            if (!self) return;
            self->reload();
            if (self->callback_) self->callback_();
        });
    }
    return Ref<Object>(this);
}

void HVPreferencesProvider::reload() {
    // An empty tweak ID becomes an empty path and so an empty dictionary; "com.example.demo"
    // becomes "/var/mobile/Library/Preferences/com.example.demo.plist".
    userSettings_ = readSettingsFile(tweakID_.empty() ? std::string() : kPreferencesFolder + tweakID_ + ".plist");
    defaults_ = readSettingsFile(defaultsPath_);
    // Forgetting the logged keys lets a value that is still of the wrong kind after this read be
    // logged once more.
    reportedKeys_.clear();
}

// The pointer returned is borrowed from the dictionary, so it must not be kept across a reload,
// which replaces that dictionary.
Object* HVPreferencesProvider::acceptable(NSDictionary* settings, const std::string& key, Kind kind, const char* file) {
    Object* value = settings->get(key);
    if (!value) return nullptr;
    bool fits = false;
    switch (kind) {
    case Kind::Number: fits = dynamic_cast<NSNumber*>(value) != nullptr; break;
    case Kind::String: fits = dynamic_cast<NSString*>(value) != nullptr; break;
    case Kind::Color: {
        auto* text = dynamic_cast<NSString*>(value);
        fits = text && simhost::libraries::parseSettingsColor(text->utf8()).has_value();
        break;
    }
    }
    if (fits) return value;
    // The file name is part of the entry, so the same key can be logged once for "user" and once
    // for "defaults".
    if (reportedKeys_.insert(std::string(file) + key).second)
        platformLog("HVPreferencesProvider: " + tweakID_ + " " + file + " value for " + key + " is not " +
                    kindName(static_cast<int>(kind)) + "; ignored");
    return nullptr;
}

// A wrong-typed user value falls through to the defaults instead of ending the search: with the
// string "5" in the user file and the number 3 in the defaults, intForKey logs the first and
// answers 3.
Object* HVPreferencesProvider::lookup(NSString* key, Kind kind) {
    std::string name = stringText(key);
    if (Object* value = acceptable(userSettings_.get(), name, kind, "user")) return value;
    return acceptable(defaults_.get(), name, kind, "defaults");
}

bool HVPreferencesProvider::boolForKey(NSString* key) { return foundation::boolOf(lookup(key, Kind::Number)); }
int HVPreferencesProvider::intForKey(NSString* key) { return foundation::intOf(lookup(key, Kind::Number)); }
float HVPreferencesProvider::floatForKey(NSString* key) { return foundation::floatOf(lookup(key, Kind::Number)); }
double HVPreferencesProvider::doubleForKey(NSString* key) { return foundation::doubleOf(lookup(key, Kind::Number)); }

Ref<NSString> HVPreferencesProvider::stringForKey(NSString* key) {
    // The cast holds because Kind::String lets only an NSString or null through.
    return Ref<NSString>(static_cast<NSString*>(lookup(key, Kind::String)));
}

Ref<UIColor> HVPreferencesProvider::colorForKey(NSString* key) {
    Object* value = lookup(key, Kind::Color);
    return value ? simhost::libraries::colorFromSettingsString(static_cast<NSString*>(value)->utf8()) : nullptr;
}
