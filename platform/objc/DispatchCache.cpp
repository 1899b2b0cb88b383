// Dispatch records: the per-class caches that message sends probe, the
// records of message sites, and the flush after a method changes.

#include "objc/ClassTable.h"

#include "objc/Log.h"
#include "objc/Message.h"

#include <algorithm>
#include <cstring>
#include <deque>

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
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    // Resolved under the lock that a flush takes: a method added while this
    // fill runs is either seen here or flushed after it, never lost.
    Method* method = resolve(sel);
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

std::atomic<uint64_t> methodGeneration{1};
const SiteRecord noSiteRecord{nullptr, nullptr, nullptr, {0}};

namespace {
// Every site record ever made: a reader on another thread may still hold
// one its site has replaced. A deque keeps their addresses.
struct SiteRecords {
    std::mutex lock;
    std::deque<SiteRecord> records;

    static SiteRecords& shared() {
        static SiteRecords* all = new SiteRecords;
        return *all;
    }
};
} // namespace

const SiteRecord* newSiteRecord(Class* cls, IMP imp, SEL sel, uint64_t generation) {
    SiteRecords& all = SiteRecords::shared();
    std::lock_guard guard(all.lock);
    return &all.records.emplace_back(cls, imp, sel, generation);
}

void Class::flushAllCaches() {
    ClassTable& table = ClassTable::shared();
    std::lock_guard guard(table.lock);
    for (auto& [name, cls] : table.byName) {
        cls->cache_.store(table.empty, std::memory_order_release);
        cls->metaclass()->cache_.store(table.empty, std::memory_order_release);
    }
    // After the caches are dropped: a site that reads the new generation
    // resolves through an emptied cache and so sees the change.
    methodGeneration.fetch_add(1, std::memory_order_release);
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
