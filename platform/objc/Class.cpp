#include "objc/Class.h"

#include "objc/Log.h"
#include "objc/Message.h"

#include <map>

namespace objc {

// An open-addressing table from selector pointer to method, immutable once
// published: a miss builds a larger copy and swaps it in, so readers on
// other threads never see a table being written. A null method records that
// the class does not answer the selector.
struct DispatchCache {
    struct Entry {
        SEL sel;
        Method* method;
    };
    size_t mask = 0;
    size_t used = 0;
    std::unique_ptr<Entry[]> entries;

    explicit DispatchCache(size_t capacity) : mask(capacity - 1), entries(new Entry[capacity]()) {}

    static size_t slotFor(SEL sel, size_t mask) { return (reinterpret_cast<uintptr_t>(sel) >> 4) & mask; }

    const Entry* find(SEL sel) const {
        for (size_t i = slotFor(sel, mask);; i = (i + 1) & mask) {
            const Entry& entry = entries[i];
            if (entry.sel == sel) return &entry;
            if (!entry.sel) return nullptr;
        }
    }

    void insert(SEL sel, Method* method) {
        for (size_t i = slotFor(sel, mask);; i = (i + 1) & mask) {
            if (!entries[i].sel) {
                entries[i] = {sel, method};
                ++used;
                return;
            }
        }
    }
};

struct ClassTable {
    std::mutex lock;
    std::map<std::string, Class*, std::less<>> byName;
    // Replaced caches stay alive: a reader on another thread may still be
    // probing one. Caches change only while classes are set up and hooked.
    std::vector<std::unique_ptr<DispatchCache>> retiredCaches;
    DispatchCache empty{1};

    static ClassTable& shared() {
        static ClassTable* table = new ClassTable;
        return *table;
    }
};

Class::Class(std::string_view name, Class* superclass, bool isMeta)
    : name_(name), superclass_(superclass), isMeta_(isMeta), cache_(&ClassTable::shared().empty) {
    makeImmortal();
}

Class* Class::define(std::string_view name, Class* superclass, Factory factory) {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    auto found = table.byName.find(name);
    if (found != table.byName.end()) return found->second;
    // The root metaclass inherits from the root class, so class objects
    // answer the root's instance methods (respondsToSelector:, class...).
    auto* cls = new Class(name, superclass, false);
    auto* meta = new Class(name, superclass ? superclass->metaclass() : cls, true);
    meta->setIsa(meta);
    cls->setIsa(meta);
    cls->factory_ = std::move(factory);
    table.byName.emplace(std::string(name), cls);
    return cls;
}

Class* objc_getClass(std::string_view name) {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    auto found = table.byName.find(name);
    return found == table.byName.end() ? nullptr : found->second;
}

std::vector<Class*> objc_copyClassList() {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    std::vector<Class*> classes;
    for (auto& [name, cls] : table.byName) classes.push_back(cls);
    return classes;
}

Method* Class::ownMethod(SEL sel) const {
    std::lock_guard guard(tableLock_);
    for (auto& method : methods_)
        if (method->sel == sel) return method.get();
    return nullptr;
}

Method* Class::resolve(SEL sel) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (Method* method = cls->ownMethod(sel)) return method;
    return nullptr;
}

Method* Class::lookup(SEL sel) {
    DispatchCache* cache = cache_.load(std::memory_order_acquire);
    if (const DispatchCache::Entry* entry = cache->find(sel)) return entry->method;

    Method* method = resolve(sel);
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    DispatchCache* current = cache_.load(std::memory_order_acquire);
    if (current->find(sel)) return method;
    size_t capacity = current->mask + 1;
    while ((current->used + 1) * 2 > capacity) capacity *= 2;
    if (capacity < 16) capacity = 16;
    auto grown = std::make_unique<DispatchCache>(capacity);
    for (size_t i = 0; i <= current->mask; ++i)
        if (current->entries[i].sel) grown->insert(current->entries[i].sel, current->entries[i].method);
    grown->insert(sel, method);
    cache_.store(grown.get(), std::memory_order_release);
    table.retiredCaches.push_back(std::move(grown));
    return method;
}

void Class::flushAllCaches() {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    for (auto& [name, cls] : table.byName) {
        cls->cache_.store(&table.empty, std::memory_order_release);
        cls->metaclass()->cache_.store(&table.empty, std::memory_order_release);
    }
}

Method* Class::insertMethod(SEL sel, IMP imp, const Signature* signature) {
    auto method = std::make_unique<Method>();
    method->sel = sel;
    method->imp.store(imp, std::memory_order_relaxed);
    method->signature = signature;
    method->owner = this;
    Method* result = method.get();
    {
        std::lock_guard guard(tableLock_);
        methods_.push_back(std::move(method));
    }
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
    if (Method* existing = ownMethod(sel)) return existing->imp.exchange(imp, std::memory_order_acq_rel);
    insertMethod(sel, imp, signature);
    return nullptr;
}

bool Class::isSubclassOf(const Class* other) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (cls == other) return true;
    return false;
}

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

void fatalSignatureMismatch(const Object* receiver, const Method* method, const Signature* called) {
    fatal("-[" + receiver->isa()->name() + " " + sel_getName(method->sel) + "] is implemented on " +
          method->owner->name() + " as " + method->signature->text + " but was called as " + called->text +
          "; declare the message with the implementation's types");
}

} // namespace objc
