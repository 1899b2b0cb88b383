/*
 * Builds the two runtime classes that the runtime tests send messages to. Plain functions taking
 * self and a selector are attached to class objects, and the instance variables are registered by
 * name so that they can be reached without the C++ type. Registration happens once, on the first
 * staticClass call; asking for Dog registers Animal first, as its superclass.
 */
#include "Fixtures.h"

namespace fixtures {

namespace {
int legsImp(id self, SEL) { return static_cast<Animal*>(self)->legCount; }
void setLegsImp(id self, SEL, int value) { static_cast<Animal*>(self)->legCount = value; }
std::string animalSpeak(id, SEL) { return "..."; }
std::string dogSpeak(id, SEL) { return "woof"; }
CGRectLike frameImp(id, SEL) { return {1, 2, 3, 4}; }
void animalDealloc(id self, SEL) {
    auto* animal = static_cast<Animal*>(self);
    if (animal->journal) animal->journal->push_back("animal dealloc");
    // The super call comes last because it leads to the object being freed. It names Animal and
    // not the object's own class: for a Dog, starting above Dog would find this function again.
    sendSuper(self, Animal::staticClass(), msg::dealloc);
}
} // namespace

Class* Animal::staticClass() {
    static Class* cls = defineClass<Animal>("TestAnimal", Object::staticClass(), [](Class* c) {
        addMethod(c, legs, &legsImp);
        addMethod(c, setLegs, &setLegsImp);
        addMethod(c, speak, &animalSpeak);
        addMethod(c, frame, &frameImp);
        addMethod(c, msg::dealloc, &animalDealloc);
        c->addIvar("_legs", &Animal::legCount);
        c->addIvar("_friend", &Animal::friend_);
        c->addIvar("_owner", &Animal::owner);
    });
    return cls;
}

Class* Dog::staticClass() {
    static Class* cls = defineClass<Dog>("TestDog", Animal::staticClass(), [](Class* c) { addMethod(c, speak, &dogSpeak); });
    return cls;
}

} // namespace fixtures
