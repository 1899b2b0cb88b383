#include "foundation/NSDictionary.h"

#include "foundation/Describe.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"

namespace {

NSDictionary* self(objc::id obj) { return static_cast<NSDictionary*>(obj); }
NSMutableDictionary* mutableSelf(objc::id obj) { return static_cast<NSMutableDictionary*>(obj); }

// Keys must be strings; any other key is a programming error here.
std::string keyText(objc::Object* key, const char* operation) {
    // The cast gives null both for a nil key and for an object of another class, so both end in
    // the fatal error, which names the calling operation.
    auto* string = dynamic_cast<NSString*>(key);
    if (!string) objc::fatal(std::string("-[NSMutableDictionary ") + operation + "]: keys must be NSString");
    return string->utf8();
}

} // namespace

NSDictionary::NSDictionary(Entries entries) : entries_(std::move(entries)) {
    // Scans the member, since the parameter has already been moved from.
    for (const auto& [key, value] : entries_)
        if (!value) objc::fatal("NSDictionary: the value for key \"" + key + "\" is nil");
}

objc::Ref<NSDictionary> NSDictionary::with(Entries entries) { return objc::make<NSDictionary>(std::move(entries)); }

objc::Object* NSDictionary::get(std::string_view key) const {
    // The map's std::less<> comparator lets find take a string_view without building a
    // std::string. The returned pointer is borrowed and lasts only as long as something, such as
    // this entry, holds the object.
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : found->second.get();
}

objc::Ref<NSMutableDictionary> NSMutableDictionary::make() { return objc::make<NSMutableDictionary>(); }

void NSMutableDictionary::set(std::string key, objc::Ref<objc::Object> value) {
    if (!value) objc::fatal("-[NSMutableDictionary setObject:forKey:]: object cannot be nil (key: " + key + ")");
    // An existing key gets the new value in place, so the count grows only for a new key.
    entries_.insert_or_assign(std::move(key), std::move(value));
}

void NSMutableDictionary::remove(std::string_view key) {
    // An absent key is left alone without an error.
    auto found = entries_.find(key);
    if (found != entries_.end()) entries_.erase(found);
}

objc::Class* NSDictionary::staticClass() {
    static objc::Class* cls = objc::defineClass<NSDictionary>("NSDictionary", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::id;
        using objc::Ref;
        using objc::SEL;
        objc::Class* meta = c->metaclass();
        objc::addMethod(meta, sdk::dictionary, +[](id cls, SEL) -> Ref<NSDictionary> {
            return objc::dynamic_ref_cast<NSDictionary>(objc::allocInit(static_cast<objc::Class*>(cls)));
        });
        objc::addMethod(meta, sdk::dictionaryWithContentsOfFile, +[](id, SEL, NSString* path) {
            return foundation::readPropertyListFile<NSDictionary>(stringText(path));
        });
        objc::addMethod(c, sdk::count, objc::implementation<&NSDictionary::count>);
        // A key that is not a string cannot be present.
        objc::addMethod(c, sdk::objectForKey, +[](id obj, SEL, id key) -> Ref<objc::Object> {
            auto* string = dynamic_cast<NSString*>(key);
            return string ? self(obj)->get(string->utf8()) : nullptr;
        });
        objc::addMethod(c, sdk::valueForKey, +[](id obj, SEL, NSString* key) -> Ref<objc::Object> {
            return key ? self(obj)->get(key->utf8()) : nullptr;
        });
        objc::addMethod(c, sdk::allKeys, +[](id obj, SEL) {
            auto keys = NSMutableArray::make();
            for (const auto& entry : self(obj)->entries()) keys->add(NSString::from(entry.first));
            return Ref<NSArray>(NSArray::with(keys->items()));
        });
        objc::addMethod(c, sdk::allValues, +[](id obj, SEL) {
            std::vector<Ref<objc::Object>> values;
            for (const auto& entry : self(obj)->entries()) values.push_back(entry.second);
            return NSArray::with(std::move(values));
        });
        objc::addMethod(c, sdk::isEqual, +[](id obj, SEL, id other) {
            auto* dictionary = dynamic_cast<NSDictionary*>(other);
            if (!dictionary || dictionary->count() != self(obj)->count()) return false;
            for (const auto& [key, value] : self(obj)->entries())
                if (!objc::send(value, sdk::isEqual, dictionary->get(key))) return false;
            return true;
        });
        objc::addMethod(c, sdk::hash, +[](id obj, SEL) { return self(obj)->count(); });
        objc::addMethod(c, sdk::copy, +[](id obj, SEL) -> Ref<objc::Object> {
            if (obj->isa() == NSDictionary::staticClass()) return Ref<objc::Object>(obj);
            return NSDictionary::with(self(obj)->entries());
        });
        objc::addMethod(c, sdk::mutableCopy, +[](id obj, SEL) -> Ref<objc::Object> {
            auto copy = NSMutableDictionary::make();
            for (const auto& [key, value] : self(obj)->entries()) copy->set(key, value);
            return copy;
        });
        objc::addMethod(c, sdk::description, +[](id obj, SEL) { return NSString::from(foundation::describe(obj)); });
        objc::addMethod(c, sdk::writeToFileAtomically, +[](id obj, SEL, NSString* path, bool) {
            return foundation::writePropertyListFile(obj, stringText(path), foundation::PropertyListFormat::Xml);
        });
    });
    return cls;
}

objc::Class* NSMutableDictionary::staticClass() {
    static objc::Class* cls =
        objc::defineClass<NSMutableDictionary>("NSMutableDictionary", NSDictionary::staticClass(), [](objc::Class* c) {
            using objc::id;
            using objc::SEL;
            objc::addMethod(c, sdk::setObjectForKey, +[](id obj, SEL, id value, id key) {
                std::string text = keyText(key, "setObject:forKey:");
                mutableSelf(obj)->set(std::move(text), objc::Ref<objc::Object>(value));
            });
            // Key-value coding on a dictionary: nil removes the entry.
            objc::addMethod(c, sdk::setValueForKey, +[](id obj, SEL, id value, NSString* key) {
                std::string text = keyText(key, "setValue:forKey:");
                if (value) mutableSelf(obj)->set(std::move(text), objc::Ref<objc::Object>(value));
                else mutableSelf(obj)->remove(text);
            });
            objc::addMethod(c, sdk::removeObjectForKey, +[](id obj, SEL, id key) {
                if (auto* string = dynamic_cast<NSString*>(key)) mutableSelf(obj)->remove(string->utf8());
            });
            objc::addMethod(c, sdk::removeAllObjects, +[](id obj, SEL) { mutableSelf(obj)->removeAll(); });
            objc::addMethod(c, sdk::addEntriesFromDictionary, +[](id obj, SEL, NSDictionary* other) {
                if (!other) return;
                for (const auto& [key, value] : other->entries()) mutableSelf(obj)->set(key, value);
            });
        });
    return cls;
}
