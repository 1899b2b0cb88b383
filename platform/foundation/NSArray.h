#pragma once
// NSArray and NSMutableArray: ordered collections of objects, retained.
// Nil cannot be stored and an index past the end is a programming error,
// as on the platform.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <vector>

class NSArray : public objc::Object {
public:
    NSArray() = default;
    explicit NSArray(std::vector<objc::Ref<objc::Object>> items);
    static objc::Class* staticClass();

    static objc::Ref<NSArray> with(std::vector<objc::Ref<objc::Object>> items);

    const std::vector<objc::Ref<objc::Object>>& items() const { return items_; }
    NSUInteger count() const { return items_.size(); }
    objc::Object* at(NSUInteger index) const;
    // The first index whose object isEqual: `obj`, or NSNotFound.
    NSUInteger indexOf(objc::Object* obj) const;

protected:
    std::vector<objc::Ref<objc::Object>> items_;
};

class NSMutableArray : public NSArray {
public:
    NSMutableArray() = default;
    static objc::Class* staticClass();

    static objc::Ref<NSMutableArray> make();

    void add(objc::Ref<objc::Object> obj);
    void insert(objc::Ref<objc::Object> obj, NSUInteger index);
    void removeAt(NSUInteger index);
    // Every object isEqual: to `obj`.
    void remove(objc::Object* obj);
    void removeAll() { items_.clear(); }
};
