#pragma once
// The root of every runtime object: an intrusive reference count, the class
// pointer and a lazily created side record for associations and weak
// references. Every runtime class single-inherits Object so that an object
// pointer means the same address whatever static type it is seen through,
// as `id` does on the platform.

#include <atomic>
#include <cstdint>

namespace objc {

class Class;
class Object;
struct ObjectSide;

using id = Object*;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The root class "NSObject" that every class descends from.
    static Class* staticClass();

    // The class the runtime dispatches through; may differ from the C++
    // type's class when a runtime-only subclass was instantiated.
    Class* isa() const { return isa_; }
    void setIsa(Class* cls);

    void retain();
    void release();
    // Succeeds only while the object is alive (count above zero and not
    // deallocating); a weak reference uses it to resurrect safely.
    bool tryRetain();
    uint32_t retainCount() const { return count_.load(std::memory_order_relaxed); }
    bool isDeallocating() const { return deallocating_.load(std::memory_order_acquire); }

    // Classes and other process-lifetime objects ignore retain and release.
    void makeImmortal() { immortal_ = true; }

    ObjectSide& side();
    ObjectSide* sideIfAny() const { return side_.load(std::memory_order_acquire); }

private:
    Class* isa_ = nullptr;
    std::atomic<uint32_t> count_{1};
    std::atomic<bool> deallocating_{false};
    bool immortal_ = false;
    std::atomic<ObjectSide*> side_{nullptr};
};

// Frees the object once its dealloc chain reached the root implementation.
// Only the root `dealloc` calls it.
void object_dispose(Object* obj);

} // namespace objc
