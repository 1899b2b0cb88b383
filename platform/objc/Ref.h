#pragma once
// Strong and zeroing-weak smart pointers over the intrusive count of Object.
// A Ref may be null: it is the platform's object pointer, and messaging nil
// is part of the platform's semantics.

#include "objc/Object.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace objc {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Retains: the caller keeps its own reference.
    Ref(T* ptr) : ptr_(ptr) { if (ptr_) ptr_->retain(); }
    Ref(const Ref& other) : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : ptr_(other.leak()) {}
    ~Ref() { if (ptr_) ptr_->release(); }

    Ref& operator=(Ref other) noexcept { std::swap(ptr_, other.ptr_); return *this; }

    // Takes over a reference the caller already owns (a fresh object).
    static Ref adopt(T* ptr) { Ref r; r.ptr_ = ptr; return r; }
    // Gives up ownership without releasing.
    T* leak() { return std::exchange(ptr_, nullptr); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) { return static_cast<const Object*>(a.get()) == static_cast<const Object*>(b.get()); }

// A checked downcast for a Ref seen through a base type; null when the
// object is not a T.
template <class T, class U>
Ref<T> dynamic_ref_cast(const Ref<U>& from) { return Ref<T>(dynamic_cast<T*>(from.get())); }

template <class T, class U>
Ref<T> static_ref_cast(const Ref<U>& from) { return Ref<T>(static_cast<T*>(from.get())); }

} // namespace objc
