/*
 * Interns selector names and type signatures, so equal text gives the same pointer and callers can
 * compare pointers instead of strings. Records are never removed from a table.
 */
#include "objc/Selector.h"
#include "objc/Signature.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace objc {

namespace {
template <class Record>
struct InternTable {
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<Record>> records;

    const Record* intern(std::string_view text) {
        std::lock_guard guard(lock);
        auto found = records.find(std::string(text));
        if (found != records.end()) return found->second.get();
        auto record = std::make_unique<Record>(Record{std::string(text)});
        // Taken before the move. The record lives on the heap, so its address stays valid when the
        // map rehashes.
        const Record* result = record.get();
        records.emplace(std::string(text), std::move(record));
        return result;
    }
};
} // namespace

SEL sel_registerName(std::string_view name) {
    static InternTable<SelectorInfo> table;
    return table.intern(name);
}

const Signature* internSignature(const std::string& text) {
    static InternTable<Signature> table;
    return table.intern(text);
}

std::string demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

} // namespace objc
