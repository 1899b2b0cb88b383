#pragma once
// UISlider: a float value clamped to its range, a thumb image per state and
// the tint colours of the thumb and of the two parts of the track.

#include "uikit/UIControl.h"
#include "uikit/UIImage.h"

#include <map>

class UISlider : public UIControl {
public:
    static objc::Class* staticClass();

    float value() const { return value_; }
    // Clamped to [minimumValue, maximumValue].
    void setValue(float value);
    float minimumValue() const { return minimum_; }
    // Moves the maximum up and the value in when needed, as the platform does.
    void setMinimumValue(float minimum);
    float maximumValue() const { return maximum_; }
    void setMaximumValue(float maximum);

    void setThumbImage(UIImage* image, unsigned long state);
    // The image set for exactly that state, else the normal state's.
    objc::Ref<UIImage> thumbImageForState(unsigned long state) const;
    objc::Ref<UIImage> currentThumbImage() const { return thumbImageForState(state()); }

    objc::Ref<UIColor> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(UIColor* color) { thumbTint_ = color; }
    objc::Ref<UIColor> minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(UIColor* color) { minimumTrackTint_ = color; }
    objc::Ref<UIColor> maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(UIColor* color) { maximumTrackTint_ = color; }

    // UIView:
    CGSize sizeThatFits(CGSize size);

private:
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    std::map<unsigned long, objc::Ref<UIImage>> thumbImages_;
    objc::Ref<UIColor> thumbTint_;
    objc::Ref<UIColor> minimumTrackTint_;
    objc::Ref<UIColor> maximumTrackTint_;
};
