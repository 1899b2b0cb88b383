/*
 * Finds the method a class answers to and puts a replacement in its place. The result tells the
 * caller whether an own implementation was swapped out and returned, or whether the class only
 * inherited one, in which case there is no previous pointer.
 */
#include "substrate/Hook.h"

namespace substrate {

HookResult hookMessage(Class* cls, SEL sel, IMP replacement, const objc::Signature* signature) {
    if (!cls) {
        objc::platformLog(std::string("MSHookMessageEx: no class for ") + objc::sel_getName(sel) + ", nothing hooked");
        return {};
    }
    objc::Method* found = cls->lookup(sel);
    if (!found) {
        objc::platformLog("MSHookMessageEx: " + cls->name() + " does not answer " + objc::sel_getName(sel) +
                          ", nothing hooked");
        return {};
    }
    // Signatures are compared by address, not by text.
    if (found->signature != signature)
        objc::fatal("MSHookMessageEx: -[" + cls->name() + " " + objc::sel_getName(sel) + "] is " +
                    found->signature->text + " but the replacement is " + signature->text);
    if (found->owner == cls)
        return {HookResult::Kind::ReplacedOwn, cls->replaceMethod(sel, replacement, signature)};
    // Added to this class alone, so the superclass keeps its own implementation.
    cls->addMethod(sel, replacement, found->signature);
    return {HookResult::Kind::AddedOverInherited, nullptr};
}

} // namespace substrate
