#pragma once
// Classes: name, superclass, method table, named instance variables and the
// process-wide registry by name. A Class is itself an object whose class is
// its metaclass, so class methods are messages like any other.

#include "objc/Ref.h"
#include "objc/Selector.h"
#include "objc/Signature.h"
#include "objc/Weak.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace objc {

using IMP = void (*)();

struct Method {
    SEL sel = nullptr;
    std::atomic<IMP> imp{nullptr};
    const Signature* signature = nullptr;
    Class* owner = nullptr;
};

// A named instance variable bound to a typed C++ member of the class.
struct Ivar {
    std::string name;
    const Signature* type = nullptr;              // tag of the member's type
    std::function<void*(Object*)> address;        // the member in a given instance
    // Present for members holding objects (Ref or Weak): read and written as id.
    std::function<Ref<Object>(Object*)> getObject;
    std::function<bool(Object*, Object*)> setObject;
};

// What a dispatch cache remembers of one selector: the resolved method and
// copies of its implementation and signature, so a cached send reads one
// entry. A null method records that the class does not answer the selector.
struct DispatchEntry {
    SEL sel;
    IMP imp;
    const Signature* signature;
    Method* method;
};

// An open-addressing table from selector pointer to entry, immutable once
// published: a miss builds a larger copy and swaps it in, so readers on
// other threads never see a table being written.
struct DispatchCache {
    size_t mask;
    size_t used;
    DispatchEntry entries[1];  // mask + 1 of them, allocated with the header

    static size_t slotFor(SEL sel, size_t mask) { return (reinterpret_cast<uintptr_t>(sel) >> 4) & mask; }
};

// The runtime's method generation: advanced after every method-table
// change, once the class caches are dropped. A site record is trusted only
// while the generation it was resolved in is current, so a change reaches
// every site at once without visiting the records.
extern std::atomic<uint64_t> methodGeneration;

// What one message site dispatches to for one receiver class: the
// implementation and the selector, valid in `generation`. Class,
// implementation and selector never change once published, so a reader on
// another thread sees a consistent record; a refill that resolves to the
// same implementation only moves the generation on.
struct SiteRecord {
    Class* cls;
    IMP imp;
    SEL sel;
    mutable std::atomic<uint64_t> generation;
};
// A new record for the lifetime of the process (a reader may still hold a
// replaced one). Sites allocate one per receiver class they keep, and again
// only when a method-table change gives that class another implementation.
const SiteRecord* newSiteRecord(Class* cls, IMP imp, SEL sel, uint64_t generation);
// What an unfilled slot of a site holds: a record of no class, never current.
extern const SiteRecord noSiteRecord;

class Class final : public Object {
public:
    using Factory = std::function<Object*()>;

    // Defines and registers a class. `factory` builds the C++ object that
    // backs instances; a class without one uses its nearest ancestor's.
    // Defining a name twice answers the existing class.
    static Class* define(std::string_view name, Class* superclass, Factory factory = {});

    const std::string& name() const { return name_; }
    Class* superclass() const { return superclass_; }
    Class* metaclass() const { return isa(); }
    bool isMetaclass() const { return isMeta_; }

    // The platform's class_addMethod: adds only where this class itself
    // lacks the selector (it may override an inherited one). False when the
    // class already has it or an argument is null.
    bool addMethod(SEL sel, IMP imp, const Signature* signature);
    // Replaces this class's own method, or adds it when the class lacks it
    // (class_replaceMethod). Answers the previous implementation of this
    // class itself, or null when it was added.
    IMP replaceMethod(SEL sel, IMP imp, const Signature* signature);

    // The method this class defines itself, or null.
    Method* ownMethod(SEL sel) const;
    // The method an instance answers with, searching superclasses; cached.
    Method* lookup(SEL sel) { return entryFor(sel)->method; }
    // The cached entry for the selector (its method null when none answers).
    const DispatchEntry* entryFor(SEL sel) {
        const DispatchCache* cache = cache_.load(std::memory_order_acquire);
        for (size_t i = DispatchCache::slotFor(sel, cache->mask);; i = (i + 1) & cache->mask) {
            const DispatchEntry& entry = cache->entries[i];
            if (entry.sel == sel) return &entry;
            if (!entry.sel) return fillCache(sel);
        }
    }
    bool isSubclassOf(const Class* other) const;

    template <class C, class T>
    void addIvar(std::string_view ivarName, T C::*member);
    const Ivar* findIvar(std::string_view ivarName) const;  // here or in a superclass
    // The instance variables this class declares itself, in declaration
    // order (a dump walks them to show what a class keeps).
    std::vector<const Ivar*> ownIvars() const;

    // A new instance of this class (alloc): retained once, owned by the Ref.
    Ref<Object> createInstance();

    // For every class: the method table changed, drop the caches and
    // advance the method generation.
    static void flushAllCaches();

    // Instances that exist now, of exactly this class, and of this class
    // and every subclass: how a test tells that churn leaves nothing behind.
    // One atomic step per creation and destruction keeps them.
    long liveInstances() const { return live_.load(std::memory_order_relaxed); }
    long liveInstancesOfKind() const;

private:
    friend class Object;
    void instanceCreated() { live_.fetch_add(1, std::memory_order_relaxed); }
    void instanceFreed() { live_.fetch_sub(1, std::memory_order_relaxed); }

    Class(std::string_view name, Class* superclass, bool isMeta);
    Method* resolve(SEL sel) const;
    const DispatchEntry* fillCache(SEL sel);
    Method* insertMethod(SEL sel, IMP imp, const Signature* signature);
    void addIvarRecord(Ivar ivar);

    std::string name_;
    Class* superclass_ = nullptr;
    bool isMeta_ = false;
    Factory factory_;
    mutable std::mutex tableLock_;
    std::vector<std::unique_ptr<Method>> methods_;
    std::vector<std::unique_ptr<Ivar>> ivars_;  // stable addresses: lookups hand out pointers
    std::atomic<DispatchCache*> cache_;
    std::atomic<long> live_{0};

    friend struct ClassTable;
};

// Registry lookups: null for an unknown name.
Class* objc_getClass(std::string_view name);
inline Class* NSClassFromString(std::string_view name) { return objc_getClass(name); }
inline Class* object_getClass(const Object* obj) { return obj ? obj->isa() : nullptr; }

template <class T>
struct IvarObjectAccess {
    static constexpr bool isObject = false;
};
template <class T>
struct IvarObjectAccess<Ref<T>> {
    static constexpr bool isObject = true;
    static Ref<Object> get(Ref<T>& member) { return member; }
    static bool set(Ref<T>& member, Object* value) {
        T* typed = dynamic_cast<T*>(value);
        if (value && !typed) return false;
        member = Ref<T>(typed);
        return true;
    }
};
template <class T>
struct IvarObjectAccess<Weak<T>> {
    static constexpr bool isObject = true;
    static Ref<Object> get(Weak<T>& member) { return member.lock(); }
    static bool set(Weak<T>& member, Object* value) {
        T* typed = dynamic_cast<T*>(value);
        if (value && !typed) return false;
        member = Weak<T>(typed);
        return true;
    }
};

template <class C, class T>
void Class::addIvar(std::string_view ivarName, T C::*member) {
    Ivar ivar;
    ivar.name = std::string(ivarName);
    ivar.type = signatureOf<T()>();
    ivar.address = [member](Object* obj) -> void* { return &(static_cast<C*>(obj)->*member); };
    if constexpr (IvarObjectAccess<T>::isObject) {
        ivar.getObject = [member](Object* obj) { return IvarObjectAccess<T>::get(static_cast<C*>(obj)->*member); };
        ivar.setObject = [member](Object* obj, Object* value) {
            return IvarObjectAccess<T>::set(static_cast<C*>(obj)->*member, value);
        };
    }
    addIvarRecord(std::move(ivar));
}

} // namespace objc
