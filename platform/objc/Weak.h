#pragma once
// Zeroing weak references. Every weak reference to an object shares one
// control record; the runtime clears it when the object starts to
// deallocate, so a weak read during or after dealloc answers null.

#include "objc/Ref.h"

#include <atomic>
#include <mutex>

namespace objc {

struct WeakControl {
    std::mutex lock;
    Object* target = nullptr;
    std::atomic<int> users{1};

    void acquire() { users.fetch_add(1, std::memory_order_relaxed); }
    void relinquish() { if (users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this; }
    Object* load();  // retained, or null
};

// The object's control record, created on first use; null for null.
WeakControl* weakControlFor(Object* obj);

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* obj) : control_(weakControlFor(obj)) {}
    Weak(const Ref<T>& obj) : Weak(obj.get()) {}
    Weak(const Weak& other) : control_(other.control_) { if (control_) control_->acquire(); }
    Weak(Weak&& other) noexcept : control_(std::exchange(other.control_, nullptr)) {}
    ~Weak() { if (control_) control_->relinquish(); }
    Weak& operator=(Weak other) noexcept { std::swap(control_, other.control_); return *this; }

    // A strong reference if the object is still alive.
    Ref<T> lock() const {
        if (!control_) return nullptr;
        return Ref<T>::adopt(static_cast<T*>(control_->load()));
    }
    bool expired() const { return !lock(); }

private:
    WeakControl* control_ = nullptr;
};

} // namespace objc
