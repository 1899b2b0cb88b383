#pragma once
// UIControl: enabled, selected and highlighted state, and target/action
// pairs per control event, sent through the runtime.

#include "uikit/UIView.h"

#include <vector>

enum UIControlState : unsigned long {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

enum UIControlEvents : unsigned long {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

class UIControl : public UIView {
public:
    static objc::Class* staticClass();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    unsigned long state() const;

    // The target is held weakly; a nil target does nothing here.
    void addTarget(objc::id target, objc::SEL action, unsigned long events);
    // A nil action removes every action of the target for those events.
    void removeTarget(objc::id target, objc::SEL action, unsigned long events);
    void sendActionsForControlEvents(unsigned long events);

private:
    struct Action {
        objc::Weak<objc::Object> target;
        objc::SEL action;
        unsigned long events;
    };
    std::vector<Action> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

namespace uikit {
// Sends an action selector to a target the way controls and gesture
// recognisers do: `action`, `action:` with the sender, or `action:forEvent:`
// with the sender and no event, whichever form the target implements. A
// selector the target does not answer is a programming error, as on the
// platform.
void sendAction(objc::Object* target, objc::SEL action, objc::Object* sender);
} // namespace uikit
