/*
 * Backs the array messages with a single vector of references, items_, which the mutable class
 * inherits and edits in place. Message handlers registered in the two staticClass methods cast the
 * receiver and then call the C++ methods or read the vector directly. Nil is stopped on the way
 * in, by the constructor and by requireObject, so the reading code can send messages to elements
 * without checking them. Comparison and text are delegated to the elements through isEqual: and
 * description, so their own classes decide the outcome.
 */
#include "foundation/NSArray.h"

#include "foundation/Describe.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"

#include <algorithm>

namespace {

NSArray* self(objc::id obj) { return static_cast<NSArray*>(obj); }
NSMutableArray* mutableSelf(objc::id obj) { return static_cast<NSMutableArray*>(obj); }

// Turns a borrowed pointer into a reference ready for storing. The operation name is used just for
// the fatal message, so it should match the selector the caller serves.
objc::Ref<objc::Object> requireObject(objc::Object* obj, const char* operation) {
    if (!obj) objc::fatal(std::string("-[NSMutableArray ") + operation + "]: object cannot be nil");
    return objc::Ref<objc::Object>(obj);
}

} // namespace

NSArray::NSArray(std::vector<objc::Ref<objc::Object>> items) : items_(std::move(items)) {
    // The loop reads items_ because the parameter has already been moved from.
    for (const auto& item : items_)
        if (!item) objc::fatal("NSArray: an array cannot hold nil");
}

objc::Ref<NSArray> NSArray::with(std::vector<objc::Ref<objc::Object>> items) {
    return objc::make<NSArray>(std::move(items));
}

objc::Object* NSArray::at(NSUInteger index) const {
    // With 3 objects the valid indexes are 0 to 2, and index 3 is fatal. The returned pointer is
    // borrowed from the array.
    if (index >= items_.size())
        objc::fatal("-[NSArray objectAtIndex:]: index " + std::to_string(index) + " beyond bounds of " +
                    std::to_string(items_.size()) + " objects");
    return items_[index].get();
}

NSUInteger NSArray::indexOf(objc::Object* obj) const {
    // The stored element receives isEqual: and `obj` is its argument. Searching [a, b, b] for b
    // stops at 1.
    for (NSUInteger i = 0; i < items_.size(); ++i)
        if (objc::send(items_[i], sdk::isEqual, obj)) return i;
    return NSUInteger(NSNotFound);
}

objc::Ref<NSMutableArray> NSMutableArray::make() { return objc::make<NSMutableArray>(); }

void NSMutableArray::add(objc::Ref<objc::Object> obj) { items_.push_back(requireObject(obj, "addObject:")); }

void NSMutableArray::insert(objc::Ref<objc::Object> obj, NSUInteger index) {
    // An index equal to the count is allowed and appends: an array of 3 accepts 0 to 3, one more
    // than removeAt does.
    if (index > items_.size()) objc::fatal("-[NSMutableArray insertObject:atIndex:]: index beyond bounds");
    items_.insert(items_.begin() + long(index), requireObject(obj, "insertObject:atIndex:"));
}

void NSMutableArray::removeAt(NSUInteger index) {
    if (index >= items_.size()) objc::fatal("-[NSMutableArray removeObjectAtIndex:]: index beyond bounds");
    items_.erase(items_.begin() + long(index));
}

void NSMutableArray::remove(objc::Object* obj) {
    std::erase_if(items_, [obj](const objc::Ref<objc::Object>& item) { return objc::send(item, sdk::isEqual, obj); });
}

objc::Class* NSArray::staticClass() {
    // The function-local static defines the class on the first call, and later calls return the
    // same pointer.
    static objc::Class* cls = objc::defineClass<NSArray>("NSArray", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::Ref;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        // Allocates through the receiving class, so the same handler yields a mutable array when
        // it is sent to NSMutableArray.
        objc::addMethod(meta, sdk::array, +[](id cls, SEL) -> Ref<NSArray> {
            return objc::dynamic_ref_cast<NSArray>(objc::allocInit(static_cast<objc::Class*>(cls)));
        });
        objc::addMethod(meta, sdk::arrayWithContentsOfFile, +[](id, SEL, NSString* path) {
            return foundation::readPropertyListFile<NSArray>(stringText(path));
        });
        objc::addMethod(c, sdk::count, objc::implementation<&NSArray::count>);
        objc::addMethod(c, sdk::objectAtIndex, +[](id obj, SEL, NSUInteger index) { return Ref<objc::Object>(self(obj)->at(index)); });
        // An empty array answers nil here, whereas objectAtIndex: 0 on it is fatal.
        objc::addMethod(c, sdk::firstObject, +[](id obj, SEL) {
            return self(obj)->items().empty() ? nullptr : self(obj)->items().front();
        });
        objc::addMethod(c, sdk::lastObject, +[](id obj, SEL) {
            return self(obj)->items().empty() ? nullptr : self(obj)->items().back();
        });
        objc::addMethod(c, sdk::containsObject, +[](id obj, SEL, id other) {
            return self(obj)->indexOf(other) != NSUInteger(NSNotFound);
        });
        objc::addMethod(c, sdk::indexOfObject, +[](id obj, SEL, id other) { return self(obj)->indexOf(other); });
        objc::addMethod(c, sdk::componentsJoinedByString, +[](id obj, SEL, NSString* separator) {
            std::string joined;
            const auto& items = self(obj)->items();
            for (size_t i = 0; i < items.size(); ++i) {
                // The separator goes before each item but the first, so three items get two
                // separators and an empty array gives an empty string.
                if (i > 0) joined += stringText(separator);
                joined += stringText(objc::send(items[i], sdk::description));
            }
            return NSString::from(joined);
        });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            // The cast turns away nil and other classes but accepts NSMutableArray, so a mutable
            // and an immutable array can be equal. Comparing the counts first keeps the indexing
            // below in range.
            auto* array = dynamic_cast<NSArray*>(other);
            if (!array || array->count() != self(obj)->count()) return false;
            for (NSUInteger i = 0; i < array->count(); ++i)
                if (!objc::send(self(obj)->items()[i], sdk::isEqual, array->items()[i].get())) return false;
            return true;
        });
        // Equal arrays have equal counts, so they hash alike as isEqual: requires. Different
        // arrays of one length collide, and a mutable array's hash changes as it grows.
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) { return self(obj)->count(); });
        objc::addMethod(c, sdk::copy, +[](id obj, SEL) -> Ref<objc::Object> {
            // Just an exact NSArray may return itself. A mutable receiver needs a new array, or
            // later edits would show through the copy; the elements are shared either way.
            if (obj->isa() == NSArray::staticClass()) return Ref<objc::Object>(obj);
            return NSArray::with(self(obj)->items());
        });
        objc::addMethod(c, sdk::mutableCopy, +[](id obj, SEL) -> Ref<objc::Object> {
            auto copy = NSMutableArray::make();
            for (const auto& item : self(obj)->items()) copy->add(item);
            return copy;
        });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) { return NSString::from(foundation::describe(obj)); });
        objc::addMethod(c, sdk::writeToFileAtomically, +[](id obj, SEL, NSString* path, bool) {
            return foundation::writePropertyListFile(obj, stringText(path), foundation::PropertyListFormat::Xml);
        });
    });
    return cls;
}

objc::Class* NSMutableArray::staticClass() {
    // Naming NSArray::staticClass() as the superclass defines the parent first and lets this class
    // inherit handlers such as count.
    static objc::Class* cls = objc::defineClass<NSMutableArray>("NSMutableArray", NSArray::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::SEL;
        // The nil check runs here while making the reference, and again in add, which C++ code can
        // call directly.
        objc::addMethod(c, sdk::addObject, +[](id obj, SEL, id item) { mutableSelf(obj)->add(requireObject(item, "addObject:")); });
        objc::addMethod(c, sdk::insertObjectAtIndex, +[](id obj, SEL, id item, NSUInteger index) {
            mutableSelf(obj)->insert(requireObject(item, "insertObject:atIndex:"), index);
        });
        objc::addMethod(c, sdk::removeObject, +[](id obj, SEL, id item) { mutableSelf(obj)->remove(item); });
        objc::addMethod(c, sdk::removeObjectAtIndex, +[](id obj, SEL, NSUInteger index) { mutableSelf(obj)->removeAt(index); });
        objc::addMethod(c, sdk::removeAllObjects, +[](id obj, SEL) { mutableSelf(obj)->removeAll(); });
    });
    return cls;
}
