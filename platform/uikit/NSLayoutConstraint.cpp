/*
 * Makes layout constraints, answers their Objective-C messages and moves them into or out of the
 * view that holds them. Activation goes round through the view: setActive finds a host and sends
 * it addConstraint, and within this class only setOwner turns active_ on. A changed constant or
 * owner ends in invalidateLayout, which marks the affected views for a new layout. Items and owner
 * are weak, so a strong reference is taken and tested for null before use.
 */
#include "uikit/NSLayoutConstraint.h"

#include "uikit/UIKitMessages.h"

using objc::Ref;

namespace {

Ref<NSLayoutConstraint> constraintWithItemImp(objc::id, objc::SEL, objc::id first, long firstAttribute, long relation,
                                              objc::id second, long secondAttribute, double multiplier, double constant) {
    // A null or non-view first item makes the cast null and is refused. A null second item is
    // allowed, as for a fixed width, but a non-null one that is no view is refused too.
    auto* firstView = dynamic_cast<UIView*>(first);
    auto* secondView = dynamic_cast<UIView*>(second);
    if (!firstView || (second && !secondView)) {
        objc::platformLog("NSLayoutConstraint: constraint items must be views; no constraint made");
        return nullptr;
    }
    return NSLayoutConstraint::make(firstView, firstAttribute, relation, secondView, secondAttribute, multiplier, constant);
}

Ref<objc::Object> firstItemImp(objc::id self, objc::SEL) { return static_cast<NSLayoutConstraint*>(self)->firstItem(); }
Ref<objc::Object> secondItemImp(objc::id self, objc::SEL) { return static_cast<NSLayoutConstraint*>(self)->secondItem(); }

} // namespace

objc::Class* NSLayoutConstraint::staticClass() {
    static objc::Class* cls =
        objc::defineClass<NSLayoutConstraint>("NSLayoutConstraint", objc::Object::staticClass(), [](objc::Class* c) {
            using objc::implementation;
            addMethod(c->metaclass(), sdk::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant,
                      &constraintWithItemImp);
            addMethod(c, sdk::firstItem, &firstItemImp);
            addMethod(c, sdk::secondItem, &secondItemImp);
            addMethod(c, sdk::firstAttribute, implementation<&NSLayoutConstraint::firstAttribute>);
            addMethod(c, sdk::secondAttribute, implementation<&NSLayoutConstraint::secondAttribute>);
            addMethod(c, sdk::relation, implementation<&NSLayoutConstraint::relation>);
            addMethod(c, sdk::multiplier, implementation<&NSLayoutConstraint::multiplier>);
            addMethod(c, sdk::constant, implementation<&NSLayoutConstraint::constant>);
            addMethod(c, sdk::setConstant, implementation<&NSLayoutConstraint::setConstant>);
            addMethod(c, sdk::priority, implementation<&NSLayoutConstraint::priority>);
            addMethod(c, sdk::setPriority, implementation<&NSLayoutConstraint::setPriority>);
            addMethod(c, sdk::isActive, implementation<&NSLayoutConstraint::isActive>);
            addMethod(c, sdk::setActive, implementation<&NSLayoutConstraint::setActive>);
        });
    return cls;
}

Ref<NSLayoutConstraint> NSLayoutConstraint::make(UIView* first, long firstAttribute, long relation, UIView* second,
                                                 long secondAttribute, double multiplier, double constant) {
    auto constraint = objc::make<NSLayoutConstraint>();
    constraint->first_ = first;
    constraint->second_ = second;
    constraint->firstAttribute_ = firstAttribute;
    // Without a second item its attribute has no meaning, so whatever the caller passed is
    // replaced: a null second view given with NSLayoutAttributeHeight is stored as
    // NSLayoutAttributeNotAnAttribute.
    constraint->secondAttribute_ = second ? secondAttribute : NSLayoutAttributeNotAnAttribute;
    constraint->relation_ = relation;
    constraint->multiplier_ = multiplier;
    constraint->constant_ = constant;
    return constraint;
}

void NSLayoutConstraint::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    invalidateLayout();
}

void NSLayoutConstraint::setActive(bool active) {
    if (active == active_) return;
    if (!active) {
        // The owner may already be gone; then there is no view to tell and only the flag is
        // cleared.
        if (Ref<UIView> view = owner()) objc::send(view, sdk::removeConstraint, this);
        active_ = false;
        return;
    }
    // The nearest view that holds both items, as the platform installs it.
    Ref<UIView> host;
    Ref<UIView> second = secondItem();
    // Climbs from the first item itself, not from its superview. With no second item the first
    // item is the host at once; for siblings A and B in P, A does not hold B, so the climb stops
    // at P.
    for (Ref<UIView> candidate = firstItem(); candidate && !host; candidate = candidate->superview())
        if (!second || second->isDescendantOfView(candidate)) host = candidate;
    if (!host) {
        objc::platformLog("NSLayoutConstraint: cannot activate a constraint whose items share no ancestor");
        return;
    }
    objc::send(host, sdk::addConstraint, this);
}

void NSLayoutConstraint::setOwner(UIView* view) {
    // Stored before invalidateLayout runs, so that a newly added constraint marks its new owner.
    owner_ = view;
    active_ = view != nullptr;
    invalidateLayout();
}

void NSLayoutConstraint::invalidateLayout() {
    // The views placed by the constraint are laid out by their superview.
    if (Ref<UIView> item = firstItem())
        if (Ref<UIView> parent = item->superview()) parent->setNeedsLayout();
    if (Ref<UIView> view = owner()) view->setNeedsLayout();
}
