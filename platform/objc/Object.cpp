/*
 * Counts references to runtime objects and takes them apart when the last one goes. The final
 * release clears the weak record's target and then sends dealloc; object_dispose later deletes the
 * object, its associations and its side record. Associations and the weak record share that side
 * record and its lock.
 */
#include "objc/Object.h"

#include "objc/Associated.h"
#include "objc/Class.h"
#include "objc/Message.h"
#include "objc/Weak.h"

#include <vector>

namespace objc {

namespace {
const Message<void()> deallocMessage{"dealloc"};

void releaseAssociations(std::map<const void*, Association>& associations) {
    for (auto& [key, association] : associations)
        if (association.retained && association.value) association.value->release();
}
} // namespace

Object::~Object() {
    if (isa_) isa_->instanceFreed();
}

void Object::setIsa(Class* cls) {
    // Counting the new class first keeps its count from dipping when it is also the old one.
    if (cls) cls->instanceCreated();
    if (isa_) isa_->instanceFreed();
    isa_ = cls;
}

void Object::retain() {
    if (immortal_) return;
    count_.fetch_add(1, std::memory_order_relaxed);
}

bool Object::tryRetain() {
    if (immortal_) return true;
    uint32_t current = count_.load(std::memory_order_relaxed);
    // A plain increment could revive an object whose count had just reached zero. The exchange
    // adds one only if the count is still the one read; on failure it reloads `current` and the
    // checks run again.
    while (current > 0 && !isDeallocating()) {
        if (count_.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

void Object::release() {
    if (immortal_) return;
    if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // Temporary references taken while dealloc runs bring the count back to
    // zero again; only the first arrival starts the teardown.
    if (deallocating_.exchange(true, std::memory_order_acq_rel)) return;
    // Weak readers are cut off before dealloc runs. The side lock is taken before the weak lock.
    if (ObjectSide* side = sideIfAny()) {
        std::lock_guard guard(side->lock);
        if (side->weak) {
            std::lock_guard weakGuard(side->weak->lock);
            side->weak->target = nullptr;
        }
    }
    send(this, deallocMessage);
}

ObjectSide& Object::side() {
    ObjectSide* existing = side_.load(std::memory_order_acquire);
    if (existing) return *existing;
    auto* fresh = new ObjectSide;
    // Of two threads racing here one installs its record; the loser finds the winner's in
    // `existing` and deletes its own.
    if (side_.compare_exchange_strong(existing, fresh, std::memory_order_acq_rel)) return *fresh;
    delete fresh;
    return *existing;
}

void object_dispose(Object* obj) {
    if (!obj) return;
    ObjectSide* side = obj->sideIfAny();
    std::map<const void*, Association> associations;
    WeakControl* weak = nullptr;
    if (side) {
        std::lock_guard guard(side->lock);
        // Moved out under the lock, so the values are released after it is let go.
        associations.swap(side->associations);
        weak = std::exchange(side->weak, nullptr);
    }
    // C++ members go first, then the associations, as the platform destroys
    // an instance; the weak record outlives the object for its readers.
    delete obj;
    releaseAssociations(associations);
    if (weak) weak->relinquish();
    delete side;
}

Object* WeakControl::load() {
    std::lock_guard guard(lock);
    // Holding the lock keeps release() from clearing the target and going on to dealloc between
    // the test and the retain.
    if (target && target->tryRetain()) return target;
    return nullptr;
}

WeakControl* weakControlFor(Object* obj) {
    if (!obj || obj->isDeallocating()) return nullptr;
    ObjectSide& side = obj->side();
    std::lock_guard guard(side.lock);
    if (!side.weak) {
        side.weak = new WeakControl;
        side.weak->target = obj;
    }
    // This use belongs to the caller; the one a new record starts with belongs to the object and
    // is given up in object_dispose.
    side.weak->acquire();
    return side.weak;
}

void objc_setAssociatedObject(Object* obj, const void* key, Object* value, AssociationPolicy policy) {
    if (!obj) return;
    bool retain = policy != AssociationPolicy::Assign;
    if (value && retain) value->retain();
    Association old;
    {
        ObjectSide& side = obj->side();
        std::lock_guard guard(side.lock);
        auto found = side.associations.find(key);
        if (found != side.associations.end()) {
            old = found->second;
            side.associations.erase(found);
        }
        if (value) side.associations[key] = Association{value, retain};
    }
    // Released last and outside the lock, since this may run a dealloc. The new value was retained
    // first, so setting the same object again keeps it alive.
    if (old.retained && old.value) old.value->release();
}

Ref<Object> objc_getAssociatedObject(Object* obj, const void* key) {
    if (!obj) return nullptr;
    ObjectSide* side = obj->sideIfAny();
    if (!side) return nullptr;
    std::lock_guard guard(side->lock);
    auto found = side->associations.find(key);
    return found == side->associations.end() ? nullptr : Ref<Object>(found->second.value);
}

} // namespace objc
