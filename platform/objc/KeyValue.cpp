/*
 * Turns a key's text into candidate method and ivar names and uses the first one that fits. Reads
 * and writes both start at the receiver's runtime class, look methods up by selector, then fall
 * back to the getObject or setObject hook of a named ivar. A miss yields null or false, where a
 * typed send would stop the process.
 */
#include "objc/KeyValue.h"

#include "objc/Message.h"

#include <cctype>
#include <string>
#include <vector>

namespace objc {

namespace {

std::string capitalised(std::string_view key) {
    std::string text(key);
    // Only the first byte changes, so "userName" becomes "UserName". The unsigned char cast
    // matters because toupper is undefined for negative char values.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::vector<std::string> ivarCandidates(std::string_view key) {
    std::string k(key), K = capitalised(key);
    // The order is the search order: "hidden" gives "_hidden", "_isHidden", "hidden", "isHidden".
    return {"_" + k, "_is" + K, k, "is" + K};
}

} // namespace

const Ivar* class_getInstanceVariable(const Class* cls, std::string_view name) {
    return cls ? cls->findIvar(name) : nullptr;
}

Ref<Object> object_getIvarObject(Object* obj, std::string_view name) {
    const Ivar* ivar = obj ? class_getInstanceVariable(obj->isa(), name) : nullptr;
    if (!ivar || !ivar->getObject) return nullptr;
    return ivar->getObject(obj);
}

bool object_setIvarObject(Object* obj, std::string_view name, Object* value) {
    const Ivar* ivar = obj ? class_getInstanceVariable(obj->isa(), name) : nullptr;
    if (!ivar || !ivar->setObject) return false;
    return ivar->setObject(obj, value);
}

Ref<Object> valueForKey(Object* obj, std::string_view key) {
    if (!obj || key.empty()) return nullptr;
    std::string k(key), K = capitalised(key);
    const Signature* objectGetter = signatureOf<Ref<Object>()>();
    for (const std::string& accessor : {"get" + K, k, "is" + K, "_" + k}) {
        Method* method = obj->isa()->lookup(sel_registerName(accessor));
        // Signatures are interned, so equal pointers mean equal types, which the cast below relies
        // on. A getter returning bool is passed over and the next name is tried.
        if (method && method->signature == objectGetter) {
            auto imp = reinterpret_cast<Ref<Object> (*)(id, SEL)>(method->imp.load(std::memory_order_relaxed));
            return imp(obj, method->sel);
        }
    }
    for (const std::string& name : ivarCandidates(key))
        if (const Ivar* ivar = class_getInstanceVariable(obj->isa(), name); ivar && ivar->getObject)
            return ivar->getObject(obj);
    return nullptr;
}

bool setValueForKey(Object* obj, Object* value, std::string_view key) {
    if (!obj || key.empty()) return false;
    // The key "title" looks up "setTitle:".
    Method* method = obj->isa()->lookup(sel_registerName("set" + capitalised(key) + ":"));
    if (method && method->signature == signatureOf<void(Object*)>()) {
        auto imp = reinterpret_cast<void (*)(id, SEL, Object*)>(method->imp.load(std::memory_order_relaxed));
        imp(obj, method->sel, value);
        return true;
    }
    // The first ivar with a setObject hook decides the result; if it refuses the value, later
    // names are not tried.
    for (const std::string& name : ivarCandidates(key))
        if (const Ivar* ivar = class_getInstanceVariable(obj->isa(), name); ivar && ivar->setObject)
            return ivar->setObject(obj, value);
    return false;
}

} // namespace objc
