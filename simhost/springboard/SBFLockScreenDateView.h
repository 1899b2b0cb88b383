#pragma once
// The lock screen's clock: the time in large type and the date below it,
// in the host's own words. The dashboard tells it how opaque its text is
// and whether the date line shows; its legibility settings give the text
// colours.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIView.h"

class UILabel;

// The colours a piece of text uses to stay legible over the wallpaper.
class _UILegibilitySettings : public objc::Object {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> primaryColor() { return primaryColor_; }
    void setPrimaryColor(UIColor* color) { primaryColor_ = color; }
    objc::Ref<objc::Object> secondaryColor() { return secondaryColor_; }
    void setSecondaryColor(UIColor* color) { secondaryColor_ = color; }

    // White text with a dark shadow, the settings of a light wallpaper's
    // opposite.
    static objc::Ref<_UILegibilitySettings> lightContent();

private:
    objc::Ref<UIColor> primaryColor_;
    objc::Ref<UIColor> secondaryColor_;
};

class SBFLockScreenDateView : public UIView {
public:
    static objc::Class* staticClass();

    SBFLockScreenDateView() = default;
    // A view that goes (at unlock) takes its pending minute tick with it.
    ~SBFLockScreenDateView() override;

    objc::Ref<UIView> initWithFrame(CGRect frame);

    void setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible);
    double contentAlpha() { return contentAlpha_; }
    bool isSubtitleHidden() { return subtitleHidden_; }
    objc::Ref<objc::Object> legibilitySettings() { return legibilitySettings_; }
    void setLegibilitySettings(objc::id settings);
    void didMoveToSuperview();
    void layoutSubviews();

    // The host's clock ticked: the labels show the current time and date.
    void updateLabels();

    UILabel* timeLabel() const { return timeLabel_.get(); }
    UILabel* dateLabel() const { return dateSubtitleView_.get(); }

private:
    void applyLegibility();
    // The labels change at every whole minute of the host's clock.
    void scheduleMinuteTick();

    objc::Ref<UILabel> timeLabel_;
    objc::Ref<UILabel> dateSubtitleView_;
    objc::Ref<_UILegibilitySettings> legibilitySettings_;
    double contentAlpha_ = 1;
    bool subtitleHidden_ = false;
    uint64_t minuteTick_ = 0;  // the pending tick on the main run loop, once ticking
};
