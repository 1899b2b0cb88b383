// A class's named instance variables.

#include "objc/Class.h"

#include "objc/Log.h"

namespace objc {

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

} // namespace objc
