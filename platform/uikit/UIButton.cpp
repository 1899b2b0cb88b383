/*
 * Stores images, titles and title colours in maps keyed by control state and answers every query
 * through one shared lookup. currentImage and currentTitle pass the mask from UIControl::state(),
 * so a change to the inherited flags selects another entry without touching the maps. Drawing
 * paints the current image, tinted with whatever the button answers to the tintColor message.
 */
#include "uikit/UIButton.h"

#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"

using objc::Ref;

namespace {

// As a class method, self is the class that received the message, so a subclass gets an instance
// of itself. The checked cast gives null when the created view is not a UIButton, and the type is
// then not set.
Ref<UIButton> buttonWithTypeImp(objc::id self, objc::SEL, long type) {
    Ref<UIView> made = UIView::createOfClass(static_cast<objc::Class*>(self));
    Ref<UIButton> button = objc::dynamic_ref_cast<UIButton>(made);
    if (button) button->setButtonType(type);
    return button;
}

} // namespace

objc::Class* UIButton::staticClass() {
    static objc::Class* cls = objc::defineClass<UIButton>("UIButton", UIControl::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c->metaclass(), sdk::buttonWithType, &buttonWithTypeImp);
        addMethod(c, sdk::buttonType, implementation<&UIButton::buttonType>);
        addMethod(c, sdk::setImageForState, implementation<&UIButton::setImage>);
        addMethod(c, sdk::imageForState, implementation<&UIButton::imageForState>);
        addMethod(c, sdk::setTitleForState, implementation<&UIButton::setTitle>);
        addMethod(c, sdk::titleForState, implementation<&UIButton::titleForState>);
        addMethod(c, sdk::setTitleColorForState, implementation<&UIButton::setTitleColor>);
        addMethod(c, sdk::titleColorForState, implementation<&UIButton::titleColorForState>);
        addMethod(c, sdk::currentImage, implementation<&UIButton::currentImage>);
        addMethod(c, sdk::currentTitle, implementation<&UIButton::currentTitle>);
        addMethod(c, sdk::drawRect, implementation<&UIButton::drawRect>);
    });
    return cls;
}

template <class T>
Ref<T> UIButton::lookup(const std::map<unsigned long, Ref<T>>& values, unsigned long state) {
    // The whole mask must match: highlighted plus selected is 1 | 4 = 5, and without an entry for
    // 5 the search goes straight to normal, not to 1 or 4. A stored null counts as absent, so
    // setting null for a state brings the normal value back.
    if (auto it = values.find(state); it != values.end() && it->second) return it->second;
    if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
    return nullptr;
}

void UIButton::setImage(UIImage* image, unsigned long state) {
    images_[state] = image;
    setNeedsLayout();
}

void UIButton::drawRect(CGRect) {
    Ref<UIImage> image = currentImage();
    if (!image) return;
    uikit::drawImage(image, uikit::rectForContentMode(image->size(), bounds(), UIViewContentModeCenter),
                     objc::send(this, sdk::tintColor));
}

Ref<UIImage> UIButton::imageForState(unsigned long state) const { return lookup(images_, state); }

void UIButton::setTitle(NSString* title, unsigned long state) {
    titles_[state] = title;
    setNeedsLayout();
}

Ref<NSString> UIButton::titleForState(unsigned long state) const { return lookup(titles_, state); }

void UIButton::setTitleColor(UIColor* color, unsigned long state) { titleColors_[state] = color; }

Ref<UIColor> UIButton::titleColorForState(unsigned long state) const { return lookup(titleColors_, state); }
