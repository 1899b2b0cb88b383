/*
 * Combines three flags into a state mask and keeps a list of target, action and event-mask
 * entries. Sending events walks that list and passes each match to uikit::sendAction, which picks
 * the calling form from the signature of the target's method. Targets are weak, so each use locks
 * them first, and entries whose target has gone are skipped when sending and dropped by the next
 * removeTarget.
 */
#include "uikit/UIControl.h"

#include "foundation/Action.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

objc::Class* UIControl::staticClass() {
    static objc::Class* cls = objc::defineClass<UIControl>("UIControl", UIView::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c, sdk::isEnabled, implementation<&UIControl::isEnabled>);
        addMethod(c, sdk::setEnabled, implementation<&UIControl::setEnabled>);
        addMethod(c, sdk::isSelected, implementation<&UIControl::isSelected>);
        addMethod(c, sdk::setSelected, implementation<&UIControl::setSelected>);
        addMethod(c, sdk::isHighlighted, implementation<&UIControl::isHighlighted>);
        addMethod(c, sdk::setHighlighted, implementation<&UIControl::setHighlighted>);
        addMethod(c, sdk::controlState, implementation<&UIControl::state>);
        addMethod(c, sdk::addTargetActionForControlEvents, implementation<&UIControl::addTarget>);
        addMethod(c, sdk::removeTargetActionForControlEvents, implementation<&UIControl::removeTarget>);
        addMethod(c, sdk::sendActionsForControlEvents, implementation<&UIControl::sendActionsForControlEvents>);
    });
    return cls;
}

// The flags add up independently: a disabled, selected control reports 2 | 4 = 6.
unsigned long UIControl::state() const {
    unsigned long state = UIControlStateNormal;
    if (highlighted_) state |= UIControlStateHighlighted;
    if (!enabled_) state |= UIControlStateDisabled;
    if (selected_) state |= UIControlStateSelected;
    return state;
}

void UIControl::addTarget(objc::id target, objc::SEL action, unsigned long events) {
    if (!target || !action || !events) return;
    // One entry is kept per target and action pair. Adding touch down (1) and later touch up
    // inside (64) leaves a single entry with mask 65, so an event mask covering both sends the
    // action once.
    for (auto& existing : actions_)
        if (existing.target.lock().get() == target && existing.action == action) {
            existing.events |= events;
            return;
        }
    actions_.push_back({target, action, events});
}

void UIControl::removeTarget(objc::id target, objc::SEL action, unsigned long events) {
    for (auto& existing : actions_) {
        Ref<objc::Object> current = existing.target.lock();
        // A null target or action matches every entry. Only the given event bits are cleared, so
        // 65 without 64 leaves 1 and the entry survives.
        if ((target && current.get() != target) || (action && existing.action != action)) continue;
        existing.events &= ~events;
    }
    std::erase_if(actions_, [](const Action& a) { return a.events == 0 || a.target.expired(); });
}

void UIControl::sendActionsForControlEvents(unsigned long events) {
    // An action may release the last outside reference to this control or change its target list.
    // The extra reference keeps the control alive until the loop ends, and looping over a copy
    // keeps the iteration valid.
    Ref<UIControl> keep(this);
    for (const Action& action : std::vector(actions_)) {
        if (!(action.events & events)) continue;
        if (Ref<objc::Object> target = action.target.lock()) uikit::sendAction(target, action.action, this);
    }
}

namespace uikit {

void sendAction(objc::Object* target, objc::SEL action, objc::Object* sender) {
    if (!target || !action) return;
    objc::Method* method = target->isa()->lookup(action);
    // The cast below is sound only for a method that takes two objects and returns nothing, so the
    // signature must match exactly. Other forms, and a failed lookup, go to
    // foundation::sendAction.
    if (method && method->signature == objc::signatureOf<void(objc::id, objc::id)>()) {
        auto imp = reinterpret_cast<void (*)(objc::id, objc::SEL, objc::id, objc::id)>(method->imp.load());
        imp(target, action, sender, nullptr);
        return;
    }
    foundation::sendAction(target, action, sender);
}

} // namespace uikit
