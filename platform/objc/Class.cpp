/*
 * Keeps the registry of classes and finds the implementation for a selector. Class::define creates
 * each class together with its metaclass, and methods sit in a list per class that resolve
 * searches up the superclass chain. fillCache stores the outcome in a fresh copy of the class's
 * dispatch cache and publishes that copy atomically, so a cache is not altered once readers can
 * see it. Adding or replacing a method empties the caches of all registered classes and the inline
 * cache records, because they hold copies of implementations.
 */
#include "objc/Class.h"

#include "objc/Log.h"
#include "objc/Message.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace objc {

namespace {

// DispatchCache already contains one entry, so only capacity - 1 more are added. The capacity must
// be a power of two, since the mask built from it (16 gives 15) wraps the probe index.
DispatchCache* allocateCache(size_t capacity) {
    size_t bytes = sizeof(DispatchCache) + (capacity - 1) * sizeof(DispatchEntry);
    auto* cache = static_cast<DispatchCache*>(::operator new(bytes));
    // A zero selector marks a free slot, which both probing loops depend on.
    std::memset(static_cast<void*>(cache), 0, bytes);
    cache->mask = capacity - 1;
    return cache;
}

// Needs a free slot, or the loop would not end, and a selector not yet present, as it does not
// look for duplicates. fillCache sees to both.
void insertEntry(DispatchCache* cache, const DispatchEntry& entry) {
    for (size_t i = DispatchCache::slotFor(entry.sel, cache->mask);; i = (i + 1) & cache->mask) {
        if (!cache->entries[i].sel) {
            cache->entries[i] = entry;
            ++cache->used;
            return;
        }
    }
}

// Ends at the selector or at the first free slot, so the table must never be full. The entry found
// may have a null implementation, which records that the selector has no method.
const DispatchEntry* findEntry(const DispatchCache* cache, SEL sel) {
    for (size_t i = DispatchCache::slotFor(sel, cache->mask);; i = (i + 1) & cache->mask) {
        if (cache->entries[i].sel == sel) return &cache->entries[i];
        if (!cache->entries[i].sel) return nullptr;
    }
}

struct CacheDeleter {
    void operator()(DispatchCache* cache) const { ::operator delete(cache); }
};

} // namespace

// The lock guards the map and the list of caches, and is held whenever a new cache is installed in
// an existing class. Metaclasses are not in the map and are reached through their classes.
struct ClassTable {
    std::mutex lock;
    std::map<std::string, Class*, std::less<>> byName;
    // Replaced caches stay alive: a reader on another thread may still be
    // probing one. Caches change only while classes are set up and hooked.
    std::vector<std::unique_ptr<DispatchCache, CacheDeleter>> retiredCaches;
    // The starting cache of every class: its single free slot makes each lookup miss at once. It
    // is shared, so nothing may be inserted into it.
    DispatchCache* empty = allocateCache(1);

    static ClassTable& shared() {
        // Created on first use and never destroyed, so classes can be defined from static
        // initializers in any order and still be used while the process exits.
        static ClassTable* table = new ClassTable;
        return *table;
    }
};

Class::Class(std::string_view name, Class* superclass, bool isMeta)
    : name_(name), superclass_(superclass), isMeta_(isMeta), cache_(ClassTable::shared().empty) {
    makeImmortal();
}

// Defining a name again returns the existing class and ignores the new superclass and factory.
Class* Class::define(std::string_view name, Class* superclass, Factory factory) {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    auto found = table.byName.find(name);
    if (found != table.byName.end()) return found->second;
    // The root metaclass inherits from the root class, so class objects
    // answer the root's instance methods (respondsToSelector:, class...).
    auto* cls = new Class(name, superclass, false);
    // Metaclasses follow the superclass chain of their classes, so class methods are inherited
    // like instance methods.
    auto* meta = new Class(name, superclass ? superclass->metaclass() : cls, true);
    meta->setIsa(meta);
    cls->setIsa(meta);
    cls->factory_ = std::move(factory);
    // Registered only when fully wired up, so objc_getClass cannot return a half-built class.
    table.byName.emplace(std::string(name), cls);
    return cls;
}

// Counts the class itself as well, since isSubclassOf is true for equal classes.
long Class::liveInstancesOfKind() const {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    long count = 0;
    for (const auto& [name, cls] : table.byName)
        if (cls->isSubclassOf(this)) count += cls->liveInstances();
    return count;
}

Class* objc_getClass(std::string_view name) {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    auto found = table.byName.find(name);
    return found == table.byName.end() ? nullptr : found->second;
}

// Looks at this class alone. The pointer stays good after the lock is released when the list
// grows, because the list owns each method through a unique_ptr.
Method* Class::ownMethod(SEL sel) const {
    std::lock_guard guard(tableLock_);
    for (auto& method : methods_)
        if (method->sel == sel) return method.get();
    return nullptr;
}

// The nearest class wins, which is how a subclass overrides. Only one class's lock is held at a
// time.
Method* Class::resolve(SEL sel) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (Method* method = cls->ownMethod(sel)) return method;
    return nullptr;
}

const DispatchEntry* Class::fillCache(SEL sel) {
    // Done before the table lock is taken, so the class locks used by the search are not held
    // together with it.
    Method* method = resolve(sel);
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    DispatchCache* current = cache_.load(std::memory_order_acquire);
    // Another thread may have added the selector in the meantime, and a second entry must not go
    // in.
    if (const DispatchEntry* entry = findEntry(current, sel)) return entry;
    // At least 16 slots and at most half of them used: with 7 entries an eighth still fits in 16,
    // with 8 entries the capacity doubles to 32.
    size_t capacity = std::max<size_t>(16, current->mask + 1);
    while ((current->used + 1) * 2 > capacity) capacity *= 2;
    DispatchCache* grown = allocateCache(capacity);
    // Entries are inserted anew rather than copied as a block, because their slots depend on the
    // mask.
    for (size_t i = 0; i <= current->mask; ++i)
        if (current->entries[i].sel) insertEntry(grown, current->entries[i]);
    // A selector without a method is cached too, with a null implementation, so asking again does
    // not walk the chain.
    DispatchEntry entry{sel, nullptr, nullptr, method};
    if (method) {
        entry.imp = method->imp.load(std::memory_order_acquire);
        entry.signature = method->signature;
    }
    insertEntry(grown, entry);
    // The list owns the cache from before its publication, so later replacement only swaps a
    // pointer and entries handed out stay valid.
    table.retiredCaches.emplace_back(grown);
    // Release order makes the filled entries visible to a reader that loads the pointer with
    // acquire.
    cache_.store(grown, std::memory_order_release);
    return findEntry(grown, sel);
}

namespace {
// Holds all inline cache records so that flushAllCaches can reach them.
struct InlineCacheRecords {
    std::mutex lock;
    std::vector<std::unique_ptr<InlineCacheRecord>> records;

    static InlineCacheRecords& shared() {
        static InlineCacheRecords* all = new InlineCacheRecords;
        return *all;
    }
};
} // namespace

const InlineCacheRecord* newInlineCacheRecord(Class* cls, IMP imp, SEL sel) {
    InlineCacheRecords& all = InlineCacheRecords::shared();
    auto record = std::make_unique<InlineCacheRecord>();
    // Relaxed is enough, since no other thread can see the record until it is added under the
    // lock.
    record->cls.store(cls, std::memory_order_relaxed);
    record->imp = imp;
    record->sel = sel;
    std::lock_guard guard(all.lock);
    all.records.push_back(std::move(record));
    return all.records.back().get();
}

// Clears every class rather than one, because a change also affects the subclasses that inherit
// the method. The table lock is taken before the records lock, and that order must be kept.
void Class::flushAllCaches() {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    {
        InlineCacheRecords& all = InlineCacheRecords::shared();
        std::lock_guard recordsGuard(all.lock);
        // Records are cleared, not freed, so pointers given out by newInlineCacheRecord remain
        // valid.
        for (auto& record : all.records) record->cls.store(nullptr, std::memory_order_release);
    }
    for (auto& [name, cls] : table.byName) {
        cls->cache_.store(table.empty, std::memory_order_release);
        cls->metaclass()->cache_.store(table.empty, std::memory_order_release);
    }
}

// Does not check for an existing method, so callers ask ownMethod first.
Method* Class::insertMethod(SEL sel, IMP imp, const Signature* signature) {
    auto method = std::make_unique<Method>();
    method->sel = sel;
    method->imp.store(imp, std::memory_order_relaxed);
    method->signature = signature;
    method->owner = this;
    Method* result = method.get();
    {
        // The inner scope releases this lock before the flush takes the table lock.
        std::lock_guard guard(tableLock_);
        methods_.push_back(std::move(method));
    }
    // Needed for new methods too: caches may hold a miss for this selector, or the inherited
    // implementation it now overrides.
    flushAllCaches();
    return result;
}

bool Class::addMethod(SEL sel, IMP imp, const Signature* signature) {
    if (!sel || !imp || !signature) return false;
    // Only a method of this very class blocks the addition; an inherited one is overridden.
    if (ownMethod(sel)) return false;
    insertMethod(sel, imp, signature);
    return true;
}

IMP Class::replaceMethod(SEL sel, IMP imp, const Signature* signature) {
    if (!sel || !imp) return nullptr;
    // Swaps the implementation in place and keeps the method's signature. An inherited method is
    // left alone: this class gets its own, and null is returned.
    if (Method* existing = ownMethod(sel)) {
        IMP previous = existing->imp.exchange(imp, std::memory_order_acq_rel);
        flushAllCaches();  // caches hold copies of implementations
        return previous;
    }
    insertMethod(sel, imp, signature);
    return nullptr;
}

bool Class::isSubclassOf(const Class* other) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (cls == other) return true;
    return false;
}

// A name may occur once per class. Ancestors are not checked, and findIvar returns the one nearest
// to the class it starts from.
void Class::addIvarRecord(Ivar ivar) {
    std::lock_guard guard(tableLock_);
    for (auto& existing : ivars_)
        if (existing->name == ivar.name) fatal("class " + name_ + " declares the instance variable " + ivar.name + " twice");
    ivars_.push_back(std::make_unique<Ivar>(std::move(ivar)));
}

const Ivar* Class::findIvar(std::string_view ivarName) const {
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        std::lock_guard guard(cls->tableLock_);
        for (auto& ivar : cls->ivars_)
            if (ivar->name == ivarName) return ivar.get();
    }
    return nullptr;
}

std::vector<const Ivar*> Class::ownIvars() const {
    std::lock_guard guard(tableLock_);
    std::vector<const Ivar*> result;
    for (auto& ivar : ivars_) result.push_back(ivar.get());
    return result;
}

// Uses the nearest factory in the chain. An ancestor's factory does not know the subclass, so the
// isa is set to this class afterwards.
Ref<Object> Class::createInstance() {
    for (const Class* cls = this; cls; cls = cls->superclass_) {
        if (!cls->factory_) continue;
        Object* obj = cls->factory_();
        obj->setIsa(this);
        return Ref<Object>::adopt(obj);
    }
    fatal("class " + name_ + " has no factory in its chain; give the class or an ancestor one when defining it");
}

void fatalUnrecognizedSelector(const Object* receiver, SEL sel) {
    fatal("-[" + receiver->isa()->name() + " " + sel_getName(sel) + "]: unrecognized selector sent to " +
          (receiver->isa()->isMetaclass() ? "class" : "instance"));
}

// Names the owner as well as the receiver's class, because the method may be inherited from an
// ancestor.
void fatalSignatureMismatch(const Object* receiver, const Method* method, const Signature* called) {
    fatal("-[" + receiver->isa()->name() + " " + sel_getName(method->sel) + "] is implemented on " +
          method->owner->name() + " as " + method->signature->text + " but was called as " + called->text +
          "; declare the message with the implementation's types");
}

} // namespace objc
