#pragma once
// Inside the runtime only: the registry of classes by name, with the
// dispatch caches it hands out and retires. One lock guards both, since
// flushing the caches walks every class.

#include "objc/Class.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace objc {

// A cache of `capacity` empty entries (a power of two).
DispatchCache* allocateCache(size_t capacity);

struct CacheDeleter {
    void operator()(DispatchCache* cache) const { ::operator delete(cache); }
};

struct ClassTable {
    std::mutex lock;
    std::map<std::string, Class*, std::less<>> byName;
    // Replaced caches stay alive: a reader on another thread may still be
    // probing one. Caches change only while classes are set up and hooked.
    std::vector<std::unique_ptr<DispatchCache, CacheDeleter>> retiredCaches;
    DispatchCache* empty = allocateCache(1);

    static ClassTable& shared();
};

} // namespace objc
