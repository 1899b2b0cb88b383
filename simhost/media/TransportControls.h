#pragma once
// The transport piece of the media controls: a row of buttons, one per
// available transport control, configured from the item's state and acting
// on the media when tapped.

#include "simhost/media/MediaMessages.h"

#include "foundation/NSArray.h"
#include "uikit/UIButton.h"
#include "uikit/UIView.h"

#include <functional>

// One control of the row: its type and the group it belongs to.
class MPUTransportControl : public objc::Object {
public:
    static objc::Class* staticClass();
    objc::Ref<objc::Object> initWithTypeGroup(long type, long group);
    long type() { return type_; }
    long group() { return group_; }
    // Previous, play/pause, next: the row the lock screen starts with.
    static objc::Ref<NSArray> defaultControls();

private:
    long type_ = 0;
    long group_ = 0;
};

class MPUTransportButton : public UIButton {
public:
    static objc::Class* staticClass();
    void setRegularColor(UIColor* color);
    objc::Ref<UIColor> regularColor() { return regularColor_; }
    void setTransportButtonImage(UIImage* image);
    objc::Ref<UIImage> transportButtonImage() { return transportButtonImage_; }

private:
    objc::Ref<UIColor> regularColor_;
    objc::Ref<UIImage> transportButtonImage_;
};

class MPUTransportControlsView : public UIView {
public:
    static objc::Class* staticClass();

    // What a tap on a control asks of the media (the host's media side
    // installs it: play/pause, skip, cycle repeat, toggle shuffle).
    using TapAction = std::function<void(long controlType)>;
    static void setTapAction(TapAction action);

    void setAvailableTransportControls(NSArray* controls);
    objc::Ref<NSArray> availableTransportControls() { return availableTransportControls_; }
    void configureTransportButtonForTransportControl(MPUTransportButton* button, MPUTransportControl* control);
    void transportControlTapped(MPUTransportButton* button);
    void layoutSubviews();

    // Configures every button again for the item's current state.
    void reconfigureButtons();
    // The button of a control type, or null.
    MPUTransportButton* buttonForType(long type) const;

private:
    objc::Ref<NSArray> availableTransportControls_;
    std::vector<objc::Ref<MPUTransportButton>> buttons_;
};
