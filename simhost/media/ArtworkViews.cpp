/*
 * Shows the playing item's artwork as a square that shrinks while the item is not activated. The
 * dashboard view is the outer container: its layout computes the square and sets it as the inner
 * view's frame. The inner view then fits an image view to its own bounds and scales that image
 * view alone, so size and activation stay independent. Calls between the pieces go out as messages
 * rather than direct C++ calls, so a replaced method takes effect here too.
 */
#include "simhost/media/ArtworkViews.h"

#include "simhost/media/MediaGlyphs.h"

#include <cmath>

using namespace objc;
namespace mm = media::msg;

namespace {
// How far a paused item's artwork shrinks, and how quickly.
constexpr double kPausedScale = 0.85;
constexpr double kActivationDuration = 0.35;
// The square: half the container's width, centred across, this far from the top.
constexpr double kArtworkWidthFraction = 0.5;
// The share of the leftover width that goes to the left of the square; 0.5 centres it.
constexpr double kArtworkCentreFraction = 0.5;
constexpr double kArtworkTop = 150;
} // namespace

// MPUNowPlayingArtworkView

Class* MPUNowPlayingArtworkView::staticClass() {
    // The static local makes the definition run once, on the first call; later calls return the
    // same class. The method table and the named ivars must be kept in step with the members they
    // point to.
    static Class* cls = defineClass<MPUNowPlayingArtworkView>("MPUNowPlayingArtworkView", UIView::staticClass(), [](Class* c) {
        using C = MPUNowPlayingArtworkView;
        addMethod(c, sdk::initWithFrame, implementation<&C::initWithFrame>);
        addMethod(c, mm::artworkImage, implementation<&C::artworkImage>);
        addMethod(c, mm::setArtworkImage, implementation<&C::setArtworkImage>);
        addMethod(c, mm::placeholderImage, implementation<&C::placeholderImage>);
        addMethod(c, mm::isActivated, implementation<&C::isActivated>);
        addMethod(c, mm::setActivated, implementation<&C::setActivated>);
        addMethod(c, mm::setActivatedAnimated, implementation<&C::setActivatedAnimated>);
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        // Its own entries for what it inherits, so replacements of them are
        // the artwork view's alone.
        addMethod(c, sdk::setFrame, +[](id self, SEL, CGRect frame) { sendSuper(self, staticClass(), sdk::setFrame, frame); });
        // The super call names this class, not the class of self. With the class of self, an
        // instance of a subclass would find this same entry again and recurse.
        addMethod(c, sdk::setAlpha, +[](id self, SEL, double alpha) { sendSuper(self, staticClass(), sdk::setAlpha, alpha); });
        addMethod(c, sdk::didMoveToSuperview, +[](id self, SEL) { sendSuper(self, staticClass(), sdk::didMoveToSuperview); });
        addMethod(c, objc::msg::dealloc, +[](id self, SEL) { sendSuper(self, staticClass(), objc::msg::dealloc); });
        c->addIvar("_artworkImageView", &C::artworkImageView_);
        c->addIvar("_placeholderImage", &C::placeholderImage_);
        c->addIvar("_activated", &C::activated_);
    });
    return cls;
}

// Leaves the view in the state that activated_ starts with, false: placeholder shown and image
// view scaled to 0.85. Without the initial transform, a new view would look activated until the
// first change.
Ref<UIView> MPUNowPlayingArtworkView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    placeholderImage_ = media::artworkPlaceholder();
    // A frame without width gives an empty image view; layoutSubviews sizes it later.
    artworkImageView_ = UIView::create<UIImageView>(frame.size.width > 0 ? CGRectMake(0, 0, frame.size.width, frame.size.height) : CGRectZero);
    send(artworkImageView_, sdk::setContentMode, static_cast<long>(UIViewContentModeScaleAspectFill));
    send(artworkImageView_, sdk::setClipsToBounds, true);
    send(artworkImageView_, sdk::setImage, placeholderImage_.get());
    send(this, sdk::addSubview, artworkImageView_.get());
    send(artworkImageView_, sdk::setTransform, CGAffineTransformMakeScale(kPausedScale, kPausedScale));
    return Ref<UIView>(this);
}

// There is no separate field for the artwork: the image view holds it, and comparing with the
// placeholder tells whether it is real. The placeholder object itself, if set as artwork,
// therefore reads back as null.
Ref<UIImage> MPUNowPlayingArtworkView::artworkImage() {
    Ref<UIImage> shown = send(artworkImageView_, sdk::image);
    return shown == placeholderImage_ ? nullptr : shown;
}

void MPUNowPlayingArtworkView::setArtworkImage(UIImage* image) {
    // Null brings the placeholder back, so the image view is not left blank.
    send(artworkImageView_, sdk::setImage, image ? image : placeholderImage_.get());
}

// Goes through the animated message so that both setters share one path, including any replacement
// of it.
void MPUNowPlayingArtworkView::setActivated(bool activated) { send(this, mm::setActivatedAnimated, activated, false); }

void MPUNowPlayingArtworkView::setActivatedAnimated(bool activated, bool animated) {
    // The state changes at once, even when the picture takes 0.35 seconds to follow.
    activated_ = activated;
    CGAffineTransform target = activated ? CGAffineTransformIdentity : CGAffineTransformMakeScale(kPausedScale, kPausedScale);
    // The image shrinks rather than the view, whose frame the dashboard owns.
    UIImageView* imageView = artworkImageView_.get();
    if (!animated) {
        send(imageView, sdk::setTransform, target);
        return;
    }
    // Starting from the current state lets a change made in mid-animation continue from the scale
    // on screen instead of jumping.
    send(UIView::staticClass(), sdk::animateWithDurationDelayOptionsAnimationsCompletion, kActivationDuration, 0.0,
         static_cast<unsigned long>(UIViewAnimationOptionBeginFromCurrentState),
         std::function<void()>([imageView, target] { send(imageView, sdk::setTransform, target); }),
         std::function<void(bool)>());
}

void MPUNowPlayingArtworkView::layoutSubviews() {
    // Bounds and centre, not frame: the image view may be scaled.
    CGRect bounds = send(this, sdk::bounds);
    send(artworkImageView_, sdk::setBounds, CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    // With bounds of 187 by 187 at the origin the centre is (93.5, 93.5). The transform scales
    // around that point, so the paused image stays centred.
    send(artworkImageView_, sdk::setCenter, CGPointMake(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2));
}

// SBDashBoardMediaArtworkView

Class* SBDashBoardMediaArtworkView::staticClass() {
    static Class* cls = defineClass<SBDashBoardMediaArtworkView>("SBDashBoardMediaArtworkView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&SBDashBoardMediaArtworkView::initWithFrame>);
        addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardMediaArtworkView::layoutSubviews>);
        c->addIvar("_artworkView", &SBDashBoardMediaArtworkView::artworkView_);
    });
    return cls;
}

Ref<UIView> SBDashBoardMediaArtworkView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    // Starts out covering the whole container; the first layout pass moves it to the square.
    artworkView_ = UIView::create<MPUNowPlayingArtworkView>(send(this, sdk::bounds));
    send(this, sdk::addSubview, artworkView_.get());
    return Ref<UIView>(this);
}

CGRect SBDashBoardMediaArtworkView::artworkSquare(CGSize container) {
    // Rounded down to whole points: a container 375 wide gives a side of 187, and the square
    // starts at x = (375 - 187) * 0.5 = 94. The height plays no part.
    double side = std::floor(container.width * kArtworkWidthFraction);
    return CGRectMake((container.width - side) * kArtworkCentreFraction, kArtworkTop, side, side);
}

void SBDashBoardMediaArtworkView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // Sent as a message, so it passes through the artwork view's own setFrame entry.
    send(artworkView_, sdk::setFrame, artworkSquare(bounds.size));
}
