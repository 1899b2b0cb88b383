// A class's own method table: lookup along the superclass chain, adding
// and replacing implementations.

#include "objc/Class.h"

namespace objc {

Method* Class::ownMethod(SEL sel) const {
    std::lock_guard guard(tableLock_);
    // The table owns each Method through a pointer, so the address returned here stays good when a
    // later insertion makes the vector grow and move its elements.
    for (auto& method : methods_)
        if (method->sel == sel) return method.get();
    return nullptr;
}

Method* Class::resolve(SEL sel) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (Method* method = cls->ownMethod(sel)) return method;
    return nullptr;
}

Method* Class::insertMethod(SEL sel, IMP imp, const Signature* signature) {
    auto method = std::make_unique<Method>();
    method->sel = sel;
    // No other thread can see the record yet and the table lock below publishes it, so relaxed
    // order is enough.
    method->imp.store(imp, std::memory_order_relaxed);
    method->signature = signature;
    method->owner = this;
    Method* result = method.get();
    {
        std::lock_guard guard(tableLock_);
        methods_.push_back(std::move(method));
    }
    // The new method may hide an inherited one that a cache still holds.
    flushAllCaches();
    return result;
}

bool Class::addMethod(SEL sel, IMP imp, const Signature* signature) {
    if (!sel || !imp || !signature) return false;
    if (ownMethod(sel)) return false;
    insertMethod(sel, imp, signature);
    return true;
}

IMP Class::replaceMethod(SEL sel, IMP imp, const Signature* signature) {
    if (!sel || !imp) return nullptr;
    // Looks in this class only: an inherited method stays as it is, hidden by a new entry, and the
    // answer is null.
    if (Method* existing = ownMethod(sel)) {
        IMP previous = existing->imp.exchange(imp, std::memory_order_acq_rel);
        flushAllCaches();  // caches hold copies of implementations
        return previous;
    }
    insertMethod(sel, imp, signature);
    return nullptr;
}

} // namespace objc
