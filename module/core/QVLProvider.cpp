#include "core/QVLProvider.h"

#include "core/Notify.h"
#include "core/NotificationNames.h"
#include "foundation/NSNumber.h"
#include "host/MakerLibraries.h"

#include <mutex>

namespace core {

namespace {

inline constexpr const char* kTweakID = "com.halvane.quorvel";
inline constexpr const char* kDefaultsPath = "/Library/PreferenceBundles/quorvel.bundle/defaults.plist";

// Typed as a plain object because the preferences provider is not a QVLProvider.
const objc::Message<objc::Ref<objc::Object>()> sharedProviderMessage{"sharedProvider"};
const objc::Message<objc::Ref<QVLProvider>()> sharedRuntimeProviderMessage{"sharedRuntimeProvider"};
const objc::Message<void(objc::Object*, NSString*)> setValueForKey{"setValue:forKey:"};
const objc::Message<objc::Ref<objc::Object>(NSString*)> valueForKey{"valueForKey:"};
const objc::Message<objc::Ref<objc::Object>(NSString*)> stringForKey{"stringForKey:"};
const objc::Message<void()> postStateChanged{"postStateChangedNotification"};

QVLProvider* asProvider(objc::id self) { return static_cast<QVLProvider*>(self); }

// Written and read on the main thread, where the settings object re-reads
// its files and its readers run.
unsigned long settingsReloads = 0;

} // namespace

// The dictionary exists from construction on, so the accessors use it without a null check.
QVLProvider::QVLProvider() : runtimeDictionary_(NSMutableDictionary::make()) {}

objc::Class* QVLProvider::staticClass() {
    static objc::Class* cls = objc::defineClass<QVLProvider>("QVLProvider", objc::Object::staticClass(), [](objc::Class* c) {
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sharedProviderMessage, +[](objc::id, objc::SEL) { return sharedProvider(); });
        objc::addMethod(meta, sharedRuntimeProviderMessage, +[](objc::id, objc::SEL) { return sharedRuntimeProvider(); });
        objc::addMethod(c, setValueForKey,
                        +[](objc::id self, objc::SEL, objc::Object* value, NSString* key) { asProvider(self)->setValue(value, key); });
        objc::addMethod(c, valueForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->value(key); });
        // Does the same as valueForKey: nothing is converted, so a stored number comes back as a
        // number.
        objc::addMethod(c, stringForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->value(key); });
        objc::addMethod(c, host::msg::boolForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->boolFor(key); });
        objc::addMethod(c, host::msg::intForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->intFor(key); });
        objc::addMethod(c, host::msg::floatForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->floatFor(key); });
        objc::addMethod(c, host::msg::doubleForKey, +[](objc::id self, objc::SEL, NSString* key) { return asProvider(self)->doubleFor(key); });
        objc::addMethod(c, postStateChanged, +[](objc::id self, objc::SEL) { asProvider(self)->postStateChangedNotification(); });
        // Readable by name, so tools can show what the store holds.
        c->addIvar("_runtimeDictionary", &QVLProvider::runtimeDictionary_);
    });
    return cls;
}

// The shared objects live as long as the process and are never released,
// not even by static destruction at exit, when the centres they talk to may
// already be gone.
objc::Ref<objc::Object> QVLProvider::sharedProvider() {
    static objc::Object* provider;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string notification = std::string(kTweakID) + ".prefschanged";
        provider = objc::send(objc::send(objc::objc_getClass(host::kHVPreferencesProvider), objc::msg::alloc),
                              host::msg::initWithTweakIDDefaultsPathPostNotificationNotificationCallback,
                              NSString::from(kTweakID), NSString::from(kDefaultsPath), NSString::from(notification),
                              [] {
                                  ++settingsReloads;
                                  post(notes::kQVLPrefsChanged);
                              })
                       .leak();
    });
    return provider;
}

unsigned long QVLProvider::settingsGeneration() { return settingsReloads; }

objc::Ref<QVLProvider> QVLProvider::sharedRuntimeProvider() {
    static QVLProvider* store = objc::makeForProcessLifetime<QVLProvider>();
    return store;
}

// A null value removes the entry and a null key is ignored. Entries are found by the key's text,
// so two string objects with equal text reach the same one.
void QVLProvider::setValue(objc::Object* value, NSString* key) {
    if (!key) return;
    if (value) runtimeDictionary_->set(key->utf8(), objc::Ref<objc::Object>(value));
    else runtimeDictionary_->remove(key->utf8());
}

// A null key and an absent entry both give null, which the typed getters below pass on to the
// number helpers.
objc::Ref<objc::Object> QVLProvider::value(NSString* key) const { return key ? runtimeDictionary_->get(key->utf8()) : nullptr; }
bool QVLProvider::boolFor(NSString* key) const { return foundation::boolOf(value(key)); }
int QVLProvider::intFor(NSString* key) const { return foundation::intOf(value(key)); }
float QVLProvider::floatFor(NSString* key) const { return foundation::floatOf(value(key)); }
double QVLProvider::doubleFor(NSString* key) const { return foundation::doubleOf(value(key)); }

void QVLProvider::postStateChangedNotification() {
    // With notifications and media both set the state is 3; if the today view is visible as well,
    // it is 4.
    LockScreenState state = deriveState(boolFor(runtime::kQVLHasNotifications), boolFor(runtime::kQVLIsShowingMediaControls),
                                        boolFor(runtime::kQVLTodayViewVisible));
    objc::Ref<NSNumber> number = NSNumber::withInt(static_cast<int>(state));
    // Stored before posting, so an observer that asks the store during the synchronous post gets
    // the same number as the user info carries. The previous state is not compared, so a call that
    // leaves it unchanged still posts.
    setValue(number, runtime::kQVLState);
    post(notes::kQVLStateChanged, NSDictionary::with({{notes::kState.c_str(), number}}));
}

} // namespace core
