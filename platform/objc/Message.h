#pragma once
// Typed messages. A `Message<R(Args...)>` names a selector together with the
// types a call passes and expects, so call sites read like the platform and
// stay type-checked:
//
//     const Message<void(CGRect)> setFrame{"setFrame:"};
//     send(view, setFrame, rect);
//
// Implementations are plain functions `R impl(id self, SEL cmd, Args...)`.
// Messaging nil answers a zero value of the result type; a selector the
// class does not answer, or an implementation whose signature differs from
// the call's, is a programming error and stops the process.

#include "objc/Class.h"

#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>

namespace objc {

template <class F>
class Message;

template <class R, class... A>
class Message<R(A...)> {
public:
    using Result = R;
    using Imp = R (*)(id, SEL, A...);

    // From a literal: constant-initialised and resolved on first use, so a
    // message constant is usable from any library's load-time constructor,
    // whatever order the loader runs static initialisers in.
    constexpr Message(const char* literal) : name_(literal) {}
    // From a computed name: resolved at once (the text need not outlive it).
    explicit Message(std::string_view name)
        : name_(nullptr), sel_(sel_registerName(name)), signature_(signatureOf<R(A...)>()) {}

    SEL sel() const {
        SEL sel = sel_.load(std::memory_order_relaxed);
        if (!sel) {
            sel = sel_registerName(name_);
            sel_.store(sel, std::memory_order_relaxed);
        }
        return sel;
    }
    const Signature* signature() const {
        const Signature* signature = signature_.load(std::memory_order_relaxed);
        if (!signature) {
            signature = signatureOf<R(A...)>();
            signature_.store(signature, std::memory_order_relaxed);
        }
        return signature;
    }

    // The implementation this site dispatches to for a receiver of `cls`:
    // from the site's record for that class while the method generation it
    // was resolved in is current, else from the class's cache (checking the
    // signature), refilling the record. A site keeps records for up to
    // `kSiteClasses` receiver classes, so a site that only ever sees one
    // class stays on its record whatever other classes the same message
    // constant meets elsewhere.
    struct Resolved {
        Imp imp;
        SEL sel;
    };
    static constexpr size_t kSiteClasses = 4;
    [[gnu::always_inline]] Resolved resolve(Object* receiver, Class* cls) const {
        uint64_t generation = methodGeneration.load(std::memory_order_relaxed);
        // Unrolled and without a test for empty slots (they hold a record of
        // no class), so a site's fourth class costs little more than its first.
#pragma GCC unroll 4
        for (const auto& slot : records_) {
            const SiteRecord* record = slot.load(std::memory_order_acquire);
            if (record->cls == cls) {
                if (record->generation.load(std::memory_order_relaxed) == generation) [[likely]]
                    return {reinterpret_cast<Imp>(record->imp), record->sel};
                break;
            }
        }
        return {resolveSlowly(receiver, cls), sel()};
    }

    // Whether a send to a receiver of `cls` would take this site's record
    // now, without resolving: how a test or a benchmark tells the state of
    // a site.
    bool dispatchesFromRecord(Class* cls) const {
        uint64_t generation = methodGeneration.load(std::memory_order_acquire);
        for (const auto& slot : records_) {
            const SiteRecord* record = slot.load(std::memory_order_acquire);
            if (record->cls == cls) return record->generation.load(std::memory_order_relaxed) == generation;
        }
        return false;
    }

private:
    Imp resolveSlowly(Object* receiver, Class* cls) const;

    const char* name_;
    mutable std::atomic<SEL> sel_{nullptr};
    mutable std::atomic<const Signature*> signature_{nullptr};
    static_assert(kSiteClasses == 4, "the records' initialiser and the send's unrolling name four");
    mutable std::atomic<const SiteRecord*> records_[kSiteClasses]{&noSiteRecord, &noSiteRecord, &noSiteRecord,
                                                                   &noSiteRecord};
    // The generation in which every record was found current and of another
    // class than the receiver's (zero: never), so that a site meeting more
    // classes than it keeps records for does not search them on every send.
    mutable std::atomic<uint64_t> fullIn_{0};
};

[[noreturn]] void fatalUnrecognizedSelector(const Object* receiver, SEL sel);
[[noreturn]] void fatalSignatureMismatch(const Object* receiver, const Method* method, const Signature* called);

namespace detail {

template <class R>
R zeroValue() {
    if constexpr (std::is_void_v<R>) return;
    else return R{};
}

template <class R, class... A>
typename Message<R(A...)>::Imp checkedImp(Object* receiver, const DispatchEntry* entry, const Message<R(A...)>& msg) {
    if (!entry->method) [[unlikely]] fatalUnrecognizedSelector(receiver, msg.sel());
    if (entry->signature != msg.signature()) [[unlikely]] fatalSignatureMismatch(receiver, entry->method, msg.signature());
    return reinterpret_cast<typename Message<R(A...)>::Imp>(entry->imp);
}

inline Object* asObject(Object* obj) { return obj; }
inline Object* asObject(const Object* obj) { return const_cast<Object*>(obj); }
template <class T>
Object* asObject(const Ref<T>& ref) { return ref.get(); }

} // namespace detail

template <class R, class... A>
typename Message<R(A...)>::Imp Message<R(A...)>::resolveSlowly(Object* receiver, Class* cls) const {
    // The generation is read before resolving: a change that lands while
    // this runs advances it, so the record filled here is stale at once.
    uint64_t generation = methodGeneration.load(std::memory_order_acquire);
    Imp imp = detail::checkedImp(receiver, cls->entryFor(sel()), *this);
    // Records only fill or go stale when the generation moves, so a site
    // found full of current records stays full until it does.
    if (fullIn_.load(std::memory_order_relaxed) == generation) return imp;
    // This class's record, else a free one, else one left stale by a
    // method-table change (its class may never come back). A site whose
    // records all belong to other current classes goes on through the
    // class caches without allocating.
    std::atomic<const SiteRecord*>* target = nullptr;
    const SiteRecord* replaced = &noSiteRecord;
    for (auto& slot : records_) {
        const SiteRecord* record = slot.load(std::memory_order_acquire);
        if (record == &noSiteRecord || record->cls == cls) {
            target = &slot;
            replaced = record;
            break;
        }
        if (!target && record->generation.load(std::memory_order_relaxed) != generation) {
            target = &slot;
            replaced = record;
        }
    }
    if (!target) {
        fullIn_.store(generation, std::memory_order_relaxed);
        return imp;
    }
    if (replaced->cls == cls && replaced->imp == reinterpret_cast<IMP>(imp)) {
        replaced->generation.store(generation, std::memory_order_relaxed);
        return imp;
    }
    // Losing the race to another thread's refill only costs this send its
    // record: the winner's is as good.
    const SiteRecord* fresh = newSiteRecord(cls, reinterpret_cast<IMP>(imp), sel(), generation);
    target->compare_exchange_strong(replaced, fresh, std::memory_order_acq_rel);
    return imp;
}

// [receiver msg:args...]
template <class Receiver, class R, class... A, class... Actual>
[[gnu::always_inline]] inline R send(const Receiver& receiver, const Message<R(A...)>& msg, Actual&&... args) {
    Object* self = detail::asObject(receiver);
    if (!self) return detail::zeroValue<R>();
    auto resolved = msg.resolve(self, self->isa());
    return resolved.imp(self, resolved.sel, std::forward<Actual>(args)...);
}

// [super msg:args...] from a method defined on `currentClass`.
template <class Receiver, class R, class... A, class... Actual>
R sendSuper(const Receiver& receiver, Class* currentClass, const Message<R(A...)>& msg, Actual&&... args) {
    Object* self = detail::asObject(receiver);
    if (!self || !currentClass || !currentClass->superclass()) return detail::zeroValue<R>();
    auto imp = detail::checkedImp(self, currentClass->superclass()->entryFor(msg.sel()), msg);
    return imp(self, msg.sel(), std::forward<Actual>(args)...);
}

// Registers an implementation under a typed message (class_addMethod).
template <class R, class... A>
bool addMethod(Class* cls, const Message<R(A...)>& msg, typename Message<R(A...)>::Imp imp) {
    if (!cls) return false;
    return cls->addMethod(msg.sel(), reinterpret_cast<IMP>(imp), msg.signature());
}

// Adapts a member function `R C::fn(A...)` to an implementation, so a
// class's own behaviour can be written as a member and still be dispatched
// (and replaced) as a message: `addMethod(cls, setFrame, &implementation<&UIView::setFrameImpl>)`.
template <auto Member>
struct MemberImp;
template <class C, class R, class... A, R (C::*Member)(A...)>
struct MemberImp<Member> {
    static R call(id self, SEL, A... args) { return (static_cast<C*>(self)->*Member)(std::forward<A>(args)...); }
};
template <class C, class R, class... A, R (C::*Member)(A...) const>
struct MemberImp<Member> {
    static R call(id self, SEL, A... args) { return (static_cast<const C*>(self)->*Member)(std::forward<A>(args)...); }
};
template <auto Member>
constexpr auto implementation = &MemberImp<Member>::call;

// Registers a property's getter and setter, both members, in one row:
// `addAccessors<&C::level, &C::setLevel>(cls, level, setLevel)`.
template <auto Getter, auto Setter, class G, class S>
void addAccessors(Class* cls, const Message<G>& getter, const Message<S>& setter) {
    addMethod(cls, getter, implementation<Getter>);
    addMethod(cls, setter, implementation<Setter>);
}

// The receiver answers the selector (respondsToSelector: semantics).
inline bool respondsTo(const Object* obj, SEL sel) { return obj && obj->isa()->lookup(sel) != nullptr; }
template <class F>
bool respondsTo(const Object* obj, const Message<F>& msg) { return respondsTo(obj, msg.sel()); }

// [obj isKindOfClass:cls], [obj isMemberOfClass:cls]
inline bool isKindOf(const Object* obj, const Class* cls) { return obj && cls && obj->isa()->isSubclassOf(cls); }
inline bool isMemberOf(const Object* obj, const Class* cls) { return obj && cls && obj->isa() == cls; }

// Creates a C++-backed instance of T with its runtime class set.
template <class T, class... A>
Ref<T> make(A&&... args) {
    T* obj = new T(std::forward<A>(args)...);
    obj->setIsa(T::staticClass());
    return Ref<T>::adopt(obj);
}

// A shared instance that lives as long as the process: retain and release
// do nothing and it is never freed, not even by static destruction at exit,
// when what its teardown would talk to may already be gone.
template <class T, class... A>
T* makeForProcessLifetime(A&&... args) {
    T* obj = make<T>(std::forward<A>(args)...).leak();
    obj->makeImmortal();
    return obj;
}

} // namespace objc
