/*
 * Builds the row of transport buttons for the media controls and turns a tap into a request to the
 * media side. A list of control objects comes in, a fresh button is made for each usable one, and
 * the control's type travels with the button as its tag, so a later refresh or tap can find it
 * again. Pictures depend on the type and on whether the shared media controller is playing. Taps
 * go to one process-wide action, which setTapAction has to install before they have an effect.
 */
#include "simhost/media/TransportControls.h"

#include "simhost/media/MediaGlyphs.h"
#include "simhost/media/NowPlayingObjects.h"

using namespace objc;
namespace mm = media::msg;

namespace {

constexpr double kButtonWidth = 44;

// Created on first use and shared by all rows, so installing an action replaces the earlier one
// for all of them.
MPUTransportControlsView::TapAction& tapAction() {
    static MPUTransportControlsView::TapAction action;
    return action;
}

} // namespace

// MPUTransportControl

Class* MPUTransportControl::staticClass() {
    static Class* cls = defineClass<MPUTransportControl>("MPUTransportControl", Object::staticClass(), [](Class* c) {
        addMethod(c, mm::initWithTypeGroup, implementation<&MPUTransportControl::initWithTypeGroup>);
        addMethod(c, mm::type, implementation<&MPUTransportControl::type>);
        addMethod(c, mm::group, implementation<&MPUTransportControl::group>);
        c->addIvar("_type", &MPUTransportControl::type_);
        c->addIvar("_group", &MPUTransportControl::group_);
    });
    return cls;
}

Ref<Object> MPUTransportControl::initWithTypeGroup(long type, long group) {
    type_ = type;
    group_ = group;
    return Ref<Object>(this);
}

Ref<NSArray> MPUTransportControl::defaultControls() {
    std::vector<Ref<Object>> controls;
    // The three controls differ in type alone and share group 2.
    for (long type : {media::kTransportPrevious, media::kTransportPlayPause, media::kTransportNext})
        controls.push_back(send(send(staticClass(), objc::msg::alloc), mm::initWithTypeGroup, type, 2L));
    return NSArray::with(std::move(controls));
}

// MPUTransportButton

Class* MPUTransportButton::staticClass() {
    static Class* cls = defineClass<MPUTransportButton>("MPUTransportButton", UIButton::staticClass(), [](Class* c) {
        addMethod(c, mm::setRegularColor, implementation<&MPUTransportButton::setRegularColor>);
        addMethod(c, mm::regularColor, implementation<&MPUTransportButton::regularColor>);
        addMethod(c, mm::setTransportButtonImage, implementation<&MPUTransportButton::setTransportButtonImage>);
        addMethod(c, mm::transportButtonImage, implementation<&MPUTransportButton::transportButtonImage>);
        c->addIvar("_regularColor", &MPUTransportButton::regularColor_);
        c->addIvar("_transportButtonImage", &MPUTransportButton::transportButtonImage_);
    });
    return cls;
}

void MPUTransportButton::setRegularColor(UIColor* color) {
    regularColor_ = color;
    send(this, sdk::setTintColor, color);
}

// The getter gives back the image as it was set, while the button shows a template version of it;
// null clears both.
void MPUTransportButton::setTransportButtonImage(UIImage* image) {
    transportButtonImage_ = image;
    // Drawn as a template in the button's regular colour.
    Ref<UIImage> shown = image ? image->withRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr;
    send(this, sdk::setImageForState, shown.get(), static_cast<unsigned long>(UIControlStateNormal));
}

// MPUTransportControlsView

Class* MPUTransportControlsView::staticClass() {
    static Class* cls = defineClass<MPUTransportControlsView>("MPUTransportControlsView", UIView::staticClass(), [](Class* c) {
        using C = MPUTransportControlsView;
        addMethod(c, mm::setAvailableTransportControls, implementation<&C::setAvailableTransportControls>);
        addMethod(c, mm::availableTransportControls, implementation<&C::availableTransportControls>);
        addMethod(c, mm::configureTransportButtonForTransportControl, implementation<&C::configureTransportButtonForTransportControl>);
        addMethod(c, mm::transportControlTapped, implementation<&C::transportControlTapped>);
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        c->addIvar("_availableTransportControls", &C::availableTransportControls_);
    });
    return cls;
}

void MPUTransportControlsView::setTapAction(TapAction action) { tapAction() = std::move(action); }

// Rebuilds the row from nothing: the old buttons leave the view before the new list is read. Null
// leaves an empty row, and items that are not MPUTransportControl objects are passed over.
void MPUTransportControlsView::setAvailableTransportControls(NSArray* controls) {
    availableTransportControls_ = controls;
    for (const Ref<MPUTransportButton>& button : buttons_) send(button, sdk::removeFromSuperview);
    buttons_.clear();
    if (!controls) return;
    for (const Ref<Object>& item : controls->items()) {
        auto* control = dynamic_cast<MPUTransportControl*>(item.get());
        if (!control) continue;
        Ref<MPUTransportButton> button = UIView::create<MPUTransportButton>(CGRectMake(0, 0, kButtonWidth, kButtonWidth));
        // The tag is the button's link to its control: transportControlTapped and buttonForType
        // read the type back from it.
        send(button, sdk::setTag, send(control, mm::type));
        send(button, mm::setRegularColor, UIColor::white(1, 1).get());
        send(this, mm::configureTransportButtonForTransportControl, button.get(), control);
        send(this, sdk::addSubview, button.get());
        buttons_.push_back(button);
    }
    send(this, sdk::setNeedsLayout);
}

void MPUTransportControlsView::configureTransportButtonForTransportControl(MPUTransportButton* button,
                                                                          MPUTransportControl* control) {
    long type = send(control, mm::type);
    // Read anew on each call, so after the state changes reconfigureButtons has to run for the
    // picture to follow. A type without a glyph keeps the image its button already has.
    bool playing = send(SBMediaController::sharedInstance(), mm::isPlaying);
    // Repeat and shuffle have no picture of the host's own on the lock screen.
    if (Ref<UIImage> glyph = media::transportGlyph(type, playing)) send(button, mm::setTransportButtonImage, glyph.get());
}

void MPUTransportControlsView::transportControlTapped(MPUTransportButton* button) {
    long type = send(button, sdk::tag);
    // Calling an empty std::function throws, so a tap before an action is installed is dropped.
    if (tapAction()) tapAction()(type);
}

// Refreshes the pictures in place, keeping the buttons and their frames, by matching the stored
// controls to buttons by type.
void MPUTransportControlsView::reconfigureButtons() {
    if (!availableTransportControls_) return;
    for (const Ref<Object>& item : availableTransportControls_->items()) {
        auto* control = dynamic_cast<MPUTransportControl*>(item.get());
        if (MPUTransportButton* button = control ? buttonForType(send(control, mm::type)) : nullptr)
            send(this, mm::configureTransportButtonForTransportControl, button, control);
    }
}

MPUTransportButton* MPUTransportControlsView::buttonForType(long type) const {
    for (const Ref<MPUTransportButton>& button : buttons_)
        if (send(button, sdk::tag) == type) return button.get();
    return nullptr;
}

void MPUTransportControlsView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // Also keeps the division below from dividing by zero.
    if (buttons_.empty()) return;
    // Buttons spread evenly, each centred in its share of the row.
    double share = bounds.size.width / buttons_.size();
    // In a row 300 wide with three buttons the share is 100 and the buttons start at 28, 128 and
    // 228. With less than 44 per button they overlap: at 120 wide the share is 40 and they start
    // at -2, 38 and 78.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        double x = share * i + (share - kButtonWidth) / 2;
        send(buttons_[i], sdk::setFrame, CGRectMake(x, (bounds.size.height - kButtonWidth) / 2, kButtonWidth, kButtonWidth));
    }
}
