/*
 * Decides from two files on the device whether ColorFlow is active, and offers the answer as a
 * class method that can be called by message.
 */
#include "colorflow/CheckFor3rdPartyLibraries.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNumber.h"
#include "foundation/PropertyList.h"
#include "host/ColorFlow.h"

namespace colorflow {

bool CheckFor3rdPartyLibraries::colorFlowExistsAndIsEnabled() {
    NSFileManager* files = NSFileManager::defaultManager();
    if (!files->fileExists(host::kColorFlowLibraryPath).exists) return false;
    // Tested before reading, because a missing file and an unreadable one give opposite answers:
    // the first counts as enabled, while the second yields null below and counts as disabled.
    if (!files->fileExists(host::kColorFlowPreferencesPath).exists) return true;
    objc::Ref<NSDictionary> preferences = foundation::readPropertyListFile<NSDictionary>(host::kColorFlowPreferencesPath);
    return preferences && foundation::boolOf(preferences->get(host::kColorFlowLockScreenEnabled));
}

objc::Class* CheckFor3rdPartyLibraries::staticClass() {
    static objc::Class* cls = objc::defineClass<CheckFor3rdPartyLibraries>(
        "CheckFor3rdPartyLibraries", objc::Object::staticClass(), [](objc::Class* c) {
            objc::addMethod(c->metaclass(), msg::colorFlowExistsAndIsEnabled,
                            +[](objc::id, objc::SEL) { return colorFlowExistsAndIsEnabled(); });
        });
    return cls;
}

} // namespace colorflow
