// The registry of classes by name: defining a class and its metaclass,
// looking one up, creating instances through the factory chain.

#include "objc/ClassTable.h"

#include "objc/Log.h"

namespace objc {

ClassTable& ClassTable::shared() {
    static ClassTable* table = new ClassTable;
    return *table;
}

Class::Class(std::string_view name, Class* superclass, bool isMeta)
    : name_(name), superclass_(superclass), isMeta_(isMeta), cache_(ClassTable::shared().empty) {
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

bool Class::isSubclassOf(const Class* other) const {
    for (const Class* cls = this; cls; cls = cls->superclass_)
        if (cls == other) return true;
    return false;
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

} // namespace objc
