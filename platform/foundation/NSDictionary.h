#pragma once
// NSDictionary and NSMutableDictionary with string keys. Entries are kept
// sorted by key, so iteration, descriptions and written files come out the
// same on every run.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

class NSDictionary : public objc::Object {
public:
    using Entries = std::map<std::string, objc::Ref<objc::Object>, std::less<>>;

    NSDictionary() = default;
    explicit NSDictionary(Entries entries);
    static objc::Class* staticClass();

    static objc::Ref<NSDictionary> with(Entries entries);
    static objc::Ref<NSDictionary> with(std::initializer_list<std::pair<const std::string, objc::Ref<objc::Object>>> entries) {
        return with(Entries(entries));
    }

    const Entries& entries() const { return entries_; }
    NSUInteger count() const { return entries_.size(); }
    // The object under `key`, or null.
    objc::Object* get(std::string_view key) const;
    // The object under `key` if it is a T, else null.
    template <class T>
    T* getAs(std::string_view key) const { return dynamic_cast<T*>(get(key)); }

protected:
    Entries entries_;
};

class NSMutableDictionary : public NSDictionary {
public:
    NSMutableDictionary() = default;
    static objc::Class* staticClass();

    static objc::Ref<NSMutableDictionary> make();

    // A null value is a programming error, as on the platform; use remove.
    void set(std::string key, objc::Ref<objc::Object> value);
    void remove(std::string_view key);
    void removeAll() { entries_.clear(); }
};
