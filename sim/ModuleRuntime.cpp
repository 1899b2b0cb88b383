#include "sim/ModuleRuntime.h"

#include "objc/KeyValue.h"
#include "objc/Runtime.h"

namespace sim {

namespace {
const objc::Message<objc::Ref<objc::Object>()> sharedRuntimeProvider{"sharedRuntimeProvider"};
} // namespace

objc::Ref<objc::Object> moduleRuntimeStore() {
    objc::Class* provider = objc::objc_getClass("QVLProvider");
    if (!provider || !objc::respondsTo(provider, sharedRuntimeProvider)) return nullptr;
    // The accessor when the store has one, else its instance variable.
    return objc::valueForKey(objc::send(provider, sharedRuntimeProvider).get(), "runtimeDictionary");
}

} // namespace sim
