/*
 * Defines the root class and the plain functions behind its messages. Creation runs from alloc or
 * new on a class object to init on the instance, and destruction ends in the root dealloc, which
 * hands the object to object_dispose. The class queries share one rule for telling a class object
 * from an instance.
 */
#include "objc/Root.h"

namespace objc::msg {

const Message<Ref<Object>()> alloc{"alloc"};
const Message<Ref<Object>()> new_{"new"};
const Message<Ref<Object>()> init{"init"};
const Message<void()> dealloc{"dealloc"};
const Message<Class*()> class_{"class"};
const Message<Class*()> superclass{"superclass"};
const Message<bool(SEL)> respondsToSelector{"respondsToSelector:"};
const Message<bool(Class*)> isKindOfClass{"isKindOfClass:"};
const Message<bool(Class*)> isMemberOfClass{"isMemberOfClass:"};

} // namespace objc::msg

namespace objc {

namespace {

Ref<Object> allocImp(id self, SEL) { return static_cast<Class*>(self)->createInstance(); }
// init goes through a message, so a subclass's override runs on the new instance.
Ref<Object> newImp(id self, SEL) { return send(static_cast<Class*>(self)->createInstance(), msg::init); }
Ref<Object> initImp(id self, SEL) { return Ref<Object>(self); }
// A subclass's dealloc must reach this one through super, or the object is never freed.
void deallocImp(id self, SEL) { object_dispose(self); }
// A class object answers itself, as [NSObject class] does.
Class* classImp(id self, SEL) {
    Class* isa = self->isa();
    // The metaclass test comes first because the cast to Class is only valid for a class object.
    // An instance fails it and answers its isa.
    return isa->isMetaclass() && static_cast<Class*>(self)->metaclass() == isa ? static_cast<Class*>(self) : isa;
}
Class* superclassImp(id self, SEL) { return classImp(self, nullptr)->superclass(); }
bool respondsImp(id self, SEL, SEL query) { return respondsTo(self, query); }
bool isKindImp(id self, SEL, Class* cls) { return isKindOf(self, cls); }
bool isMemberImp(id self, SEL, Class* cls) { return isMemberOf(self, cls); }

} // namespace

Class* Object::staticClass() {
    // The static initialiser runs once, even with concurrent first calls, and no caller gets the
    // class before its methods are added.
    static Class* root = [] {
        Class* cls = Class::define("NSObject", nullptr, [] { return new Object; });
        Class* meta = cls->metaclass();
        // alloc and new go on the metaclass because their receiver is the class itself; the other
        // methods go on the class.
        addMethod(meta, msg::alloc, &allocImp);
        addMethod(meta, msg::new_, &newImp);
        addMethod(cls, msg::init, &initImp);
        addMethod(cls, msg::dealloc, &deallocImp);
        addMethod(cls, msg::class_, &classImp);
        addMethod(cls, msg::superclass, &superclassImp);
        addMethod(cls, msg::respondsToSelector, &respondsImp);
        addMethod(cls, msg::isKindOfClass, &isKindImp);
        addMethod(cls, msg::isMemberOfClass, &isMemberImp);
        return cls;
    }();
    return root;
}

} // namespace objc
