/*
 * Holds the records by which a controller describes changes to the lock screen. A component gets
 * its values from with and offers only getters afterwards, and an appearance gathers components in
 * the order they were added.
 */
#include "simhost/media/DashBoardAppearance.h"

using namespace objc;
namespace mm = media::msg;

Class* SBDashBoardComponent::staticClass() {
    static Class* cls = defineClass<SBDashBoardComponent>("SBDashBoardComponent", Object::staticClass(), [](Class* c) {
        c->addIvar("_identifier", &SBDashBoardComponent::identifier_);
        c->addIvar("_hidden", &SBDashBoardComponent::hidden_);
        c->addIvar("_alpha", &SBDashBoardComponent::alpha_);
    });
    return cls;
}

Ref<SBDashBoardComponent> SBDashBoardComponent::with(std::string identifier, bool hidden, double alpha) {
    Ref<SBDashBoardComponent> component = make<SBDashBoardComponent>();
    // Taken by value and moved, so a caller's temporary string is not copied again.
    component->identifier_ = std::move(identifier);
    component->hidden_ = hidden;
    component->alpha_ = alpha;
    return component;
}

Class* SBDashBoardAppearance::staticClass() {
    static Class* cls = defineClass<SBDashBoardAppearance>("SBDashBoardAppearance", Object::staticClass(), [](Class* c) {
        addMethod(c, mm::addComponent, implementation<&SBDashBoardAppearance::addComponent>);
        addMethod(c, mm::components, implementation<&SBDashBoardAppearance::components>);
        c->addIvar("_components", &SBDashBoardAppearance::components_);
    });
    return cls;
}

// The array exists from construction, so addComponent can use it without a check.
SBDashBoardAppearance::SBDashBoardAppearance() : components_(NSMutableArray::make()) {}

void SBDashBoardAppearance::addComponent(id component) {
    // A null component is dropped, while one added twice is kept twice.
    if (component) components_->add(Ref<Object>(component));
}
