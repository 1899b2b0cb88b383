// Dispatch records: the per-class caches that message sends probe, the
// inline cache records of call sites, and the flush after a method changes.

#include "objc/ClassTable.h"

#include "objc/Log.h"
#include "objc/Message.h"

#include <algorithm>
#include <cstring>

namespace objc {

DispatchCache* allocateCache(size_t capacity) {
    size_t bytes = sizeof(DispatchCache) + (capacity - 1) * sizeof(DispatchEntry);
    auto* cache = static_cast<DispatchCache*>(::operator new(bytes));
    std::memset(static_cast<void*>(cache), 0, bytes);
    cache->mask = capacity - 1;
    return cache;
}

namespace {

void insertEntry(DispatchCache* cache, const DispatchEntry& entry) {
    for (size_t i = DispatchCache::slotFor(entry.sel, cache->mask);; i = (i + 1) & cache->mask) {
        if (!cache->entries[i].sel) {
            cache->entries[i] = entry;
            ++cache->used;
            return;
        }
    }
}

const DispatchEntry* findEntry(const DispatchCache* cache, SEL sel) {
    for (size_t i = DispatchCache::slotFor(sel, cache->mask);; i = (i + 1) & cache->mask) {
        if (cache->entries[i].sel == sel) return &cache->entries[i];
        if (!cache->entries[i].sel) return nullptr;
    }
}

} // namespace

const DispatchEntry* Class::fillCache(SEL sel) {
    Method* method = resolve(sel);
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    DispatchCache* current = cache_.load(std::memory_order_acquire);
    if (const DispatchEntry* entry = findEntry(current, sel)) return entry;
    size_t capacity = std::max<size_t>(16, current->mask + 1);
    while ((current->used + 1) * 2 > capacity) capacity *= 2;
    DispatchCache* grown = allocateCache(capacity);
    for (size_t i = 0; i <= current->mask; ++i)
        if (current->entries[i].sel) insertEntry(grown, current->entries[i]);
    DispatchEntry entry{sel, nullptr, nullptr, method};
    if (method) {
        entry.imp = method->imp.load(std::memory_order_acquire);
        entry.signature = method->signature;
    }
    insertEntry(grown, entry);
    table.retiredCaches.emplace_back(grown);
    cache_.store(grown, std::memory_order_release);
    return findEntry(grown, sel);
}

namespace {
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
    record->cls.store(cls, std::memory_order_relaxed);
    record->imp = imp;
    record->sel = sel;
    std::lock_guard guard(all.lock);
    all.records.push_back(std::move(record));
    return all.records.back().get();
}

void Class::flushAllCaches() {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    {
        InlineCacheRecords& all = InlineCacheRecords::shared();
        std::lock_guard recordsGuard(all.lock);
        for (auto& record : all.records) record->cls.store(nullptr, std::memory_order_release);
    }
    for (auto& [name, cls] : table.byName) {
        cls->cache_.store(table.empty, std::memory_order_release);
        cls->metaclass()->cache_.store(table.empty, std::memory_order_release);
    }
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
