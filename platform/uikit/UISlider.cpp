/*
 * Keeps a slider's value inside its range and finds the thumb image that its size depends on. The
 * setters for the value and the two limits together hold minimum_ <= value_ <= maximum_, in
 * whatever order they are called.
 */
#include "uikit/UISlider.h"

#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace {
// The animation flag is dropped and the value set at once, by message, so a subclass's setValue
// still runs.
void setValueAnimatedImp(objc::id self, objc::SEL, float value, bool) { objc::send(self, sdk::setValue, value); }
} // namespace

objc::Class* UISlider::staticClass() {
    static objc::Class* cls = objc::defineClass<UISlider>("UISlider", UIControl::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c, sdk::value, implementation<&UISlider::value>);
        addMethod(c, sdk::setValue, implementation<&UISlider::setValue>);
        addMethod(c, sdk::setValueAnimated, &setValueAnimatedImp);
        addMethod(c, sdk::minimumValue, implementation<&UISlider::minimumValue>);
        addMethod(c, sdk::setMinimumValue, implementation<&UISlider::setMinimumValue>);
        addMethod(c, sdk::maximumValue, implementation<&UISlider::maximumValue>);
        addMethod(c, sdk::setMaximumValue, implementation<&UISlider::setMaximumValue>);
        addMethod(c, sdk::setThumbImageForState, implementation<&UISlider::setThumbImage>);
        addMethod(c, sdk::thumbImageForState, implementation<&UISlider::thumbImageForState>);
        addMethod(c, sdk::currentThumbImage, implementation<&UISlider::currentThumbImage>);
        addMethod(c, sdk::thumbTintColor, implementation<&UISlider::thumbTintColor>);
        addMethod(c, sdk::setThumbTintColor, implementation<&UISlider::setThumbTintColor>);
        addMethod(c, sdk::minimumTrackTintColor, implementation<&UISlider::minimumTrackTintColor>);
        addMethod(c, sdk::setMinimumTrackTintColor, implementation<&UISlider::setMinimumTrackTintColor>);
        addMethod(c, sdk::maximumTrackTintColor, implementation<&UISlider::maximumTrackTintColor>);
        addMethod(c, sdk::setMaximumTrackTintColor, implementation<&UISlider::setMaximumTrackTintColor>);
        addMethod(c, sdk::sizeThatFits, implementation<&UISlider::sizeThatFits>);
        c->addIvar("_value", &UISlider::value_);
        c->addIvar("_minValue", &UISlider::minimum_);
        c->addIvar("_maxValue", &UISlider::maximum_);
    });
    return cls;
}

void UISlider::setValue(float value) {
    // std::clamp has undefined behaviour when the minimum is above the maximum; the two limit
    // setters rule that out.
    value_ = std::clamp(value, minimum_, maximum_);
    setNeedsDisplay();
}

// With a range of 0 to 1, a minimum of 5 lifts the maximum to 5 and then the value to 5. The
// maximum has to move before the clamp.
void UISlider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    maximum_ = std::max(maximum_, minimum_);
    value_ = std::clamp(value_, minimum_, maximum_);
}

// The mirror case: from a range of 0 to 1, a maximum of -2 pulls the minimum and the value down to
// -2.
void UISlider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    value_ = std::clamp(value_, minimum_, maximum_);
}

// A null image removes the entry, so that state falls back to the normal image again.
void UISlider::setThumbImage(UIImage* image, unsigned long state) {
    if (image) thumbImages_[state] = image;
    else thumbImages_.erase(state);
    setNeedsLayout();
}

Ref<UIImage> UISlider::thumbImageForState(unsigned long state) const {
    // The state is matched as a whole: with images for normal and highlighted, the state
    // highlighted plus selected gets the normal one.
    if (auto it = thumbImages_.find(state); it != thumbImages_.end()) return it->second;
    if (auto it = thumbImages_.find(UIControlStateNormal); it != thumbImages_.end()) return it->second;
    return nullptr;
}

CGSize UISlider::sizeThatFits(CGSize size) {
    // The platform's track is 34 points tall with the default thumb.
    CGSize thumb = currentThumbImage() ? currentThumbImage()->size() : CGSize{31, 31};
    // An offered width of 100 with the default thumb gives 100 x 34; a thumb 40 points tall raises
    // the height to 40.
    return {std::max(size.width, thumb.width), std::max(34.0, thumb.height)};
}
