/*
 * Shows the battery as a gauge: a background, a fill rising from the bottom, a percentage and a
 * bolt, all cut to the battery's outline by a mask on the view's layer. The device methods read
 * the current values and pass them to setters, which store them and refresh what depends on them.
 * The fill and label heights live in two constraints that updateConstraints makes once the gauge
 * has a size. Fill and label updates move themselves to the main queue, while the mask and the
 * bolt are updated on the caller's.
 */
#include "battery/HVBatteryIndicator.h"

#include "battery/BatteryDrawing.h"
#include "core/Notify.h"
#include "core/Settings.h"
#include "dispatch/Dispatch.h"
#include "foundation/NSArray.h"
#include "foundation/NSProcessInfo.h"
#include "uikit/UIBezierPath.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UILabel.h"
#include "visual/ColorFromHex.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace battery {

using objc::Ref;
using objc::send;

namespace {

// In seconds, for every transition here but the bolt's pulse.
constexpr double kShortTransition = 0.15;
// A frame change redraws the mask only when, by the end of its transition,
// the gauge has moved this far from the size it asked for.
constexpr double kMaskRedrawDistance = 30;
// The percentage sits in the bottom quarter of the gauge.
constexpr double kLabelHeightFraction = 0.25;
// Both scales are absolute: the pulse sets 0.5 in place of 0.7 and does not multiply the two.
constexpr double kBoltRestingScale = 0.7;
constexpr double kBoltPulseScale = 0.5;

void transition(UIView* view, double duration, unsigned long options, std::function<void()> animations,
                std::function<void(bool)> completion = {}) {
    send(UIView::staticClass(), sdk::transitionWithViewDurationOptionsAnimationsCompletion, view, duration, options,
         std::move(animations), std::move(completion));
}

// The device reports -1 when it cannot tell the charge; the gauge draws an
// unknown or out-of-range level as the nearest of empty and full (departs:
// see docs/DEPARTURES.md).
bool isKnownLevel(float level) { return level >= 0; }
float shownLevel(float level) { return isKnownLevel(level) ? std::min(level, 1.0f) : 0.0f; }

// "%i%%" of the level times 100 in single precision, truncated: 0.53 held
// as a float shows 52.
Ref<NSString> percentageText(float level) {
    // An unknown level has the same empty fill as a level of 0, so the text is what tells the two
    // apart.
    if (!isKnownLevel(level)) return NSString::from("--%");
    float percent = shownLevel(level) * 100.0f;
    return NSString::from(std::to_string(static_cast<int>(percent)) + "%");
}

// Without this, the view's frame would be turned into constraints of its own, which would conflict
// with the ones updateConstraints adds. The same view is returned, so the call can wrap a
// creation.
Ref<UIView> makeConstrainedView(Ref<UIView> view) {
    send(view, sdk::setTranslatesAutoresizingMaskIntoConstraints, false);
    return view;
}

// Reads as item.attribute = toItem.toAttribute * multiplier + constant. With a null `toItem` and
// NSLayoutAttributeNotAnAttribute the constant alone counts, which is how the two heights are
// made.
Ref<NSLayoutConstraint> constraint(UIView* item, long attribute, UIView* toItem, long toAttribute, double multiplier = 1,
                                   double constant = 0) {
    return send(NSLayoutConstraint::staticClass(), sdk::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant,
                item, attribute, long(NSLayoutRelationEqual), toItem, toAttribute, multiplier, constant);
}

} // namespace

HVBatteryIndicator::HVBatteryIndicator() = default;
HVBatteryIndicator::~HVBatteryIndicator() = default;

// UIView:

Ref<UIView> HVBatteryIndicator::initWithFrame(CGRect frame) {
    // A null result from the superclass skips the setup and goes back to the caller as it is.
    Ref<UIView> self = objc::sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (self) setupSubviews();
    return self;
}

void HVBatteryIndicator::setupSubviews() {
    // The indexes fix the stacking from back to front: background, fill, label, bolt. The height
    // constraints are not made here but in updateConstraints, when the size is known.
    CGRect frame = send(this, sdk::frame);
    // This is the gauge's background: updateBackground paints it in maskColor, and it shows
    // wherever the fill does not reach. Charging has no effect on it.
    chargingView_ = makeConstrainedView(UIView::create(CGRectMake(0, 0, frame.size.width, frame.size.height)));
    send(this, sdk::insertSubviewAtIndex, chargingView_.get(), 0L);

    fillView_ = makeConstrainedView(UIView::create(CGRectZero));
    send(this, sdk::insertSubviewAtIndex, fillView_.get(), 1L);

    valueLabel_ = objc::static_ref_cast<UILabel>(makeConstrainedView(UIView::create<UILabel>(CGRectZero)));
    send(this, sdk::insertSubviewAtIndex, static_cast<UIView*>(valueLabel_.get()), 2L);
    // Clear, so that the background and the fill stay visible behind the digits.
    send(valueLabel_, sdk::setBackgroundColor, send(UIColor::staticClass(), sdk::clearColor).get());
    send(valueLabel_, sdk::setAdjustsFontSizeToFitWidth, true);
    send(valueLabel_, sdk::setNumberOfLines, 0L);
    send(valueLabel_, sdk::setTextAlignment, long(NSTextAlignmentCenter));

    Ref<objc::Object> allocated = send(UIImageView::staticClass(), objc::msg::alloc);
    // The picture is drawn here in the colour that textColor gives at this moment, and the colour
    // is part of the bitmap.
    boltView_ = send(allocated, sdk::initWithImage, boltImage().get());
    makeConstrainedView(boltView_);
    send(boltView_, sdk::setTransform, CGAffineTransformMakeScale(kBoltRestingScale, kBoltRestingScale));
    send(this, sdk::insertSubviewAtIndex, static_cast<UIView*>(boltView_.get()), 3L);
    Ref<CALayer> boltLayer = send(boltView_, sdk::layer);
    // A shadow lies outside its layer's bounds, so clipping would remove it. With an offset of
    // zero it becomes an even glow around the bolt.
    send(boltLayer, sdk::setMasksToBounds, false);
    send(boltLayer, sdk::setShadowRadius, 5.0);
    send(boltLayer, sdk::setShadowOpacity, 0.75f);
    send(boltLayer, sdk::setShadowOffset, CGSizeMake(0, 0));
    Ref<UIColor> shadow = send(UIColor::staticClass(), sdk::lightGrayColor);
    send(boltLayer, sdk::setLayerShadowColor, send(shadow, sdk::CGColor_).get());

    // A layer mask lets through only what its own contents cover. This one starts without
    // contents, so nothing of the gauge shows until updateBackground supplies the silhouette.
    Ref<objc::Object> mask = objc::allocInit(CALayer::staticClass());
    send(send(this, sdk::layer), sdk::setMask, static_cast<CALayer*>(mask.get()));

    // Comes last because the setters it leads to write to the views created above.
    reload();
}

void HVBatteryIndicator::updateConstraints() {
    objc::sendSuper(this, staticClass(), sdk::updateConstraints);
    CGRect bounds = send(this, sdk::bounds);
    // Without a size there is nothing to draw into, and after teardown the views are null; in both
    // cases the constraints installed earlier are left alone.
    if (!(bounds.size.width > 0 && bounds.size.height > 0)) return;
    if (!fillView_ || !valueLabel_ || !chargingView_ || !boltView_) return;

    // Both heights start at a constant of 0 and get their values from updateFill and
    // updateBatteryLabel below. At level 0 updateFill returns early, and the new constraint's 0 is
    // already the right height.
    fillHeightConstraint_ = constraint(fillView_, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute);
    labelHeightConstraint_ = constraint(valueLabel_, NSLayoutAttributeHeight, nullptr, NSLayoutAttributeNotAnAttribute);
    UIView* label = valueLabel_.get();
    UIView* bolt = boltView_.get();
    // Every view is pinned to the gauge's edges, the fill and the label to all but the top. The
    // bolt's box ends at 0.8 of the height: in a gauge 200 high it runs from 0 to 160, and the
    // resting scale of 0.7 about its centre draws the bolt from 24 to 136, above the label, which
    // starts at 150.
    Ref<NSArray> constraints = NSArray::with({
        fillHeightConstraint_,
        constraint(fillView_, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
        constraint(fillView_, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
        constraint(fillView_, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
        labelHeightConstraint_,
        constraint(label, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
        constraint(label, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
        constraint(label, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
        constraint(chargingView_, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
        constraint(chargingView_, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
        constraint(chargingView_, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom),
        constraint(chargingView_, NSLayoutAttributeTop, this, NSLayoutAttributeTop),
        constraint(bolt, NSLayoutAttributeLeading, this, NSLayoutAttributeLeading),
        constraint(bolt, NSLayoutAttributeTrailing, this, NSLayoutAttributeTrailing),
        constraint(bolt, NSLayoutAttributeBottom, this, NSLayoutAttributeBottom, 0.8),
        constraint(bolt, NSLayoutAttributeTop, this, NSLayoutAttributeTop, 1.1),
    });
    // A repeated update replaces the set the previous one added rather than
    // piling up conflicting copies of it.
    send(this, sdk::removeConstraints, installedConstraints_.get());
    send(this, sdk::addConstraints, constraints.get());
    // Kept so that the next update can remove exactly this set.
    installedConstraints_ = constraints;

    // The mask, the font size and the fill height all derive from the bounds, so they are worked
    // out anew here. reload does not draw the silhouette, so a new gauge depends on this call or
    // on a size or mask setter for it.
    updateBackground();
    updateBatteryLabel();
    updateFill();
    updateBolt();
}

bool HVBatteryIndicator::showUnlessEmpty() {
    // A gauge of 40 by 0 is hidden and the result is false, which tells the caller to skip its
    // drawing. The flag is written both ways, so hiding the gauge from outside lasts only until
    // the next frame or bounds change.
    CGRect bounds = send(this, sdk::bounds);
    bool empty = !(bounds.size.width > 0 && bounds.size.height > 0);
    send(this, sdk::setHidden, empty);
    return !empty;
}

void HVBatteryIndicator::refitMaskFillAndLabel() {
    // Auto Layout does not reach a mask layer, so its frame has to follow the bounds by hand. The
    // two updates after it queue transitions of their own and do not join the caller's.
    send(send(send(this, sdk::layer), sdk::mask), sdk::setFrame, send(this, sdk::bounds));
    updateFill();
    updateBatteryLabel();
}

void HVBatteryIndicator::setBounds(CGRect bounds) {
    // The superclass goes first, because everything after it reads the new bounds back from the
    // view.
    objc::sendSuper(this, staticClass(), sdk::setBounds, bounds);
    if (!showUnlessEmpty()) return;
    Ref<HVBatteryIndicator> self(this);
    // Unlike setFrame, a bounds change redraws the mask image every time. The captured reference
    // keeps the gauge alive until the block has run.
    transition(fillView_, kShortTransition, UIViewAnimationOptionBeginFromCurrentState, [self] {
        self->refitMaskFillAndLabel();
        self->updateBackground();
    }, [](bool) {});
}

void HVBatteryIndicator::setFrame(CGRect frame) {
    objc::sendSuper(this, staticClass(), sdk::setFrame, frame);
    if (!showUnlessEmpty()) return;
    // The mask layer stretches the last mask image; it is redrawn only when
    // a later frame change has moved the gauge far from this one meanwhile.
    Ref<HVBatteryIndicator> self(this);
    transition(fillView_, kShortTransition, UIViewAnimationOptionBeginFromCurrentState,
               [self] { self->refitMaskFillAndLabel(); },
               [self, frame](bool) {
                   // Asked for 40 by 80 and now 40 by 120, the height is off by 40 and the mask is
                   // redrawn; at 40 by 110 the difference is exactly 30 and the stretched image
                   // stays.
                   CGRect now = send(self, sdk::frame);
                   if (std::fabs(now.size.width - frame.size.width) > kMaskRedrawDistance ||
                       std::fabs(now.size.height - frame.size.height) > kMaskRedrawDistance)
                       self->updateBackground();
               });
}

// The device.

bool HVBatteryIndicator::movedToMainQueue(void (HVBatteryIndicator::*work)()) {
    // True means the work was queued and the caller must return at once; the method then runs
    // again from its start on the main queue, gets false here and goes on. The queued block holds
    // a reference, so the gauge outlives the wait.
    dispatch_queue_t main = dispatch_get_main_queue();
    if (main->isCurrent()) return false;
    Ref<HVBatteryIndicator> self(this);
    dispatch_async(main, [self, work] { (self.get()->*work)(); });
    return true;
}

void HVBatteryIndicator::reload() {
    // Each call changes queue for itself. Off the main queue this leaves three separate blocks,
    // which run in this order.
    batteryLevelDidChange();
    batteryStateDidChange();
    lpmDidChange();
}

void HVBatteryIndicator::batteryLevelDidChange() {
    if (movedToMainQueue(&HVBatteryIndicator::batteryLevelDidChange)) return;
    // The level is read when the method runs on the main queue, so a delayed call still picks up
    // the current value. With battery monitoring off UIKit answers -1, which is shown as unknown.
    Ref<UIDevice> device = send(UIDevice::staticClass(), sdk::currentDevice);
    setLevel(send(device, sdk::batteryLevel));
}

void HVBatteryIndicator::batteryStateDidChange() {
    if (movedToMainQueue(&HVBatteryIndicator::batteryStateDidChange)) return;
    // With battery monitoring off UIKit reports an unknown state, so the bolt shows next to a
    // label of "--%".
    Ref<UIDevice> device = send(UIDevice::staticClass(), sdk::currentDevice);
    // Charging, full and undetermined all count as on external power.
    setCharging(send(device, sdk::batteryState) != UIDeviceBatteryStateUnplugged);
}

void HVBatteryIndicator::lpmDidChange() {
    if (movedToMainQueue(&HVBatteryIndicator::lpmDidChange)) return;
    Ref<NSProcessInfo> info = send(NSProcessInfo::staticClass(), sdk::processInfo);
    setLpmMode(send(info, sdk::isLowPowerModeEnabled));
}

// State.

void HVBatteryIndicator::setLevel(float level) {
    // Stored as the device gave it, -1 included; shownLevel and percentageText limit it when it is
    // drawn. It must be set before updateFill, which tests it.
    level_ = level;
    updateFill();
    updateBatteryLabel();
}

void HVBatteryIndicator::setCharging(bool charging) {
    charging_ = charging;
    updateBolt();
}

void HVBatteryIndicator::setLpmMode(bool on) {
    // fillColor picks its colour by this flag, so it has to be set before the fill is refreshed.
    lpmMode_ = on;
    updateFill();
}

void HVBatteryIndicator::setMaskTip(bool on) {
    // False does not force the tip off: tip() still shows it when the setting asks for it.
    maskTip_ = on;
    updateBackground();
}

void HVBatteryIndicator::setMaskRadius(float fraction) {
    // The fraction is of a third of the width, and the result is kept in points: 0.5 in a gauge 60
    // wide gives 10, and a later resize does not scale it. A result of 0, also from an empty
    // gauge, counts as unset, and radius() then uses the setting.
    maskRadius_ = static_cast<float>(fraction * (send(this, sdk::bounds).size.width / 3));
    updateBackground();
}

// Colours.

Ref<UIColor> HVBatteryIndicator::textColor() {
    // Low power mode has its own override and falls back to a fixed dark grey, not to labelColor_
    // or the setting, which apply only outside that mode.
    if (lpmMode_) return labelColorLPM_ ? labelColorLPM_ : visual::colorFromHexString(NSString::from("#3A3A3A"));
    return labelColor_ ? labelColor_ : core::setting(core::keys::kQVLBatteryLabelColor);
}

Ref<UIColor> HVBatteryIndicator::maskColor() {
    // Colours the background view, not the mask, which is drawn in black; low power mode makes no
    // difference to it.
    return maskColorOverride_ ? maskColorOverride_ : core::setting(core::keys::kQVLBatteryBackgroundColor);
}

Ref<UIColor> HVBatteryIndicator::fillColor() {
    // Each mode has its own override and its own setting, so an override for one does not carry
    // over to the other.
    if (lpmMode_) return fillColorLPM_ ? fillColorLPM_ : core::setting(core::keys::kQVLBatteryFillColorLow);
    return fillColorOverride_ ? fillColorOverride_ : core::setting(core::keys::kQVLBatteryFillColorNormal);
}

// The percentage.

void HVBatteryIndicator::updateBatteryLabel() {
    if (movedToMainQueue(&HVBatteryIndicator::updateBatteryLabel)) return;
    // Colour and size are taken now, but the text is made when the block runs. The change is
    // queued even when already on the main queue, so it follows the work in progress, such as the
    // rest of updateConstraints.
    Ref<UIColor> color = textColor();
    double size = send(this, sdk::bounds).size.height * kLabelHeightFraction;
    Ref<HVBatteryIndicator> self(this);
    dispatch_async(dispatch_get_main_queue(), [self, color, size] {
        UILabel* label = self->valueLabel_.get();
        transition(label, kShortTransition, UIViewAnimationOptionTransitionCrossDissolve, [self, label, color, size] {
            send(label, sdk::setTextColor, color.get());
            // The gauge itself answers batteryLevel with its stored level, so the device is not
            // asked again.
            send(label, sdk::setText, percentageText(send(self, sdk::batteryLevel)).get());
            // One number serves as label height and font size: a gauge 200 high gives 50 for both.
            send(self->labelHeightConstraint_, sdk::setConstant, size);
            Ref<UIFont> font = send(UIFont::staticClass(), sdk::systemFontOfSizeWeight, size, UIFontWeightThin);
            send(label, sdk::setFont, font.get());
            // Laying out inside the block makes the new height part of the transition; otherwise
            // it would be applied at a later layout pass, without animation.
            send(self, sdk::layoutIfNeeded);
        });
    });
}

// The silhouette.

void HVBatteryIndicator::updateBackground() {
    // Unlike the label and the fill, this does not move itself to the main queue, so callers such
    // as setMaskTip and setMaskRadius have to be on it already.
    Ref<UIImage> mask = backgroundMask();
    maskRef_ = send(mask, sdk::CGImage_);
    Ref<CALayer> maskLayer = send(send(this, sdk::layer), sdk::mask);
    // The layer stretches its contents to its frame, so a bitmap at the screen's scale fits
    // without setting a contents scale. The frame is set along with it, as the picture was drawn
    // for these bounds.
    send(maskLayer, sdk::setContents, maskRef_.get());
    send(maskLayer, sdk::setFrame, send(this, sdk::bounds));
    send(chargingView_, sdk::setBackgroundColor, maskColor().get());
}

Ref<UIImage> HVBatteryIndicator::backgroundMask() {
    BatteryMask mask = drawBatteryMask(send(this, sdk::bounds), radius(), tip());
    bodyPath_ = mask.body;
    // Drawing without a tip gives no tip path, and tipPath_ then keeps the last one, while
    // bodyPath_ is replaced each time.
    if (mask.tip) tipPath_ = mask.tip;
    return mask.image;
}

float HVBatteryIndicator::radius() {
    // An explicit radius is already in points and wins over the setting.
    if (maskRadius_ != 0) return maskRadius_;
    CGSize size = send(this, sdk::bounds).size;
    // From the full bounds, even when the tip shortens the body.
    double fraction = core::setting(core::keys::kQVLBatteryCornerRadius);
    // The setting is a fraction of half the shorter side: 0.4 in a gauge of 40 by 80 gives 8
    // points, and 1 gives 20, which rounds the short ends fully.
    return static_cast<float>(fraction * std::min(size.width, size.height) * 0.5);
}

bool HVBatteryIndicator::tip() { return maskTip_ || core::setting(core::keys::kQVLBatteryTipEnabled) != 0; }

// The fill.

double HVBatteryIndicator::fillValue() {
    // At level 0.5 a gauge 200 high gives 100. The height is that of the whole bounds, tip
    // included, so a full fill runs behind the gap and the tip, and the mask cuts it to shape.
    return send(this, sdk::bounds).size.height * shownLevel(send(this, sdk::batteryLevel));
}

void HVBatteryIndicator::updateFill() {
    if (movedToMainQueue(&HVBatteryIndicator::updateFill)) return;
    // Nothing to do when the fill is already empty.
    if (!(level_ > 0) && !(send(fillHeightConstraint_, sdk::constant) > FLT_EPSILON)) return;
    // Reached at level 0 as well while the fill still has a height, so that it can shrink to
    // nothing. The colour is settled here, before the block is queued.
    Ref<UIColor> color = fillColor();
    Ref<HVBatteryIndicator> self(this);
    dispatch_async(dispatch_get_main_queue(), [self, color] {
        transition(self->fillView_, kShortTransition, UIViewAnimationOptionCurveLinear, [self, color] {
            // Worked out when the block runs, so several queued updates all move to the newest
            // level.
            send(self->fillHeightConstraint_, sdk::setConstant, self->fillValue());
            send(self->fillView_, sdk::setBackgroundColor, color.get());
            send(self, sdk::layoutIfNeeded);
        });
    });
}

// The bolt.

void HVBatteryIndicator::updateBolt() {
    // Has to run on the main queue, as it changes the view directly; batteryStateDidChange sees to
    // that before it calls setCharging.
    send(boltView_, sdk::setHidden, !charging_);
    if (!charging_) {
        // The bolt keeps its pulse, which goes on when it shows again.
        send(send(this, sdk::layer), sdk::removeAllAnimations);
        updateFill();
        return;
    }
    UIView* bolt = boltView_.get();
    // The first time, the bolt shrinks from 0.7 to 0.5 in one second and grows back in the next,
    // over and over. Later calls set the same 0.5 again.
    transition(bolt, 1.0, UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse, [bolt] {
        send(bolt, sdk::setTransform, CGAffineTransformMakeScale(kBoltPulseScale, kBoltPulseScale));
    });
}

// The colour is part of the bitmap, so another colour needs another image; each call draws a new
// one.
Ref<UIImage> HVBatteryIndicator::boltImage() { return drawBoltImage(textColor().get()); }

void HVBatteryIndicator::teardown() {
    // Observation stops before the references go. Only the gauge's own references are dropped: the
    // views stay its subviews, and updateConstraints returns early from then on because the
    // members are null.
    core::stopObserving(this);
    chargingView_ = nullptr;
    fillView_ = nullptr;
    valueLabel_ = nullptr;
    boltView_ = nullptr;
}

// The class.

objc::Class* HVBatteryIndicator::staticClass() {
    // The class is defined once, on the first call, and the sendSuper calls above name it to reach
    // UIView's implementations.
    static objc::Class* cls = objc::defineClass<HVBatteryIndicator>("HVBatteryIndicator", UIView::staticClass(), [](objc::Class* c) {
        using G = HVBatteryIndicator;
        using objc::addAccessors;
        using objc::addMethod;
        using objc::implementation;
        // These four replace UIView's own methods, and each calls the superclass before its own
        // work. The methods above mostly call each other directly in C++, so the rows here serve
        // those who send messages.
        addMethod(c, sdk::initWithFrame, implementation<&G::initWithFrame>);
        addMethod(c, sdk::updateConstraints, implementation<&G::updateConstraints>);
        addMethod(c, sdk::setBounds, implementation<&G::setBounds>);
        addMethod(c, sdk::setFrame, implementation<&G::setFrame>);
        addMethod(c, msg::reload, implementation<&G::reload>);
        addMethod(c, msg::batteryLevelDidChange, implementation<&G::batteryLevelDidChange>);
        addMethod(c, msg::batteryStateDidChange, implementation<&G::batteryStateDidChange>);
        addMethod(c, msg::lpmDidChange, implementation<&G::lpmDidChange>);
        // The state and the colours, some under a second getter name.
        addAccessors<&G::level, &G::setLevel>(c, msg::level, msg::setLevel);
        // fillValue and updateBatteryLabel read the level through this selector, so it has to stay
        // registered.
        addMethod(c, sdk::batteryLevel, implementation<&G::level>);
        addAccessors<&G::isCharging, &G::setCharging>(c, msg::charging, msg::setCharging);
        addMethod(c, msg::isCharging, implementation<&G::isCharging>);
        addAccessors<&G::isLowPowerMode, &G::setLpmMode>(c, msg::lpmMode, msg::setLpmMode);
        addMethod(c, msg::isLowPowerMode, implementation<&G::isLowPowerMode>);
        addAccessors<&G::maskTip, &G::setMaskTip>(c, msg::maskTip, msg::setMaskTip);
        addAccessors<&G::maskRadius, &G::setMaskRadius>(c, msg::maskRadius, msg::setMaskRadius);
        addMethod(c, sdk::textColor, implementation<&G::textColor>);
        // The bolt and the stroke have no colour of their own: both selectors answer with
        // textColor, low power colour included.
        addMethod(c, msg::boltColor, implementation<&G::textColor>);
        addMethod(c, msg::strokeColor, implementation<&G::textColor>);
        // The colour getters give the colour in effect, falling back to a setting or a fixed
        // colour when no override is set.
        addAccessors<&G::maskColor, &G::setMaskColor>(c, msg::maskColor, msg::setMaskColor);
        addAccessors<&G::fillColor, &G::setFillColor>(c, msg::fillColor, msg::setFillColor);
        addAccessors<&G::fillColorLPM, &G::setFillColorLPM>(c, msg::fillColorLPM, msg::setFillColorLPM);
        addAccessors<&G::labelColor, &G::setLabelColor>(c, msg::labelColor, msg::setLabelColor);
        addAccessors<&G::labelColorLPM, &G::setLabelColorLPM>(c, msg::labelColorLPM, msg::setLabelColorLPM);
        // Drawing.
        addMethod(c, msg::setupSubviews, implementation<&G::setupSubviews>);
        addMethod(c, msg::updateBatteryLabel, implementation<&G::updateBatteryLabel>);
        addMethod(c, msg::updateBackground, implementation<&G::updateBackground>);
        addMethod(c, msg::backgroundMask, implementation<&G::backgroundMask>);
        addMethod(c, msg::radius, implementation<&G::radius>);
        addMethod(c, msg::tip, implementation<&G::tip>);
        addMethod(c, msg::updateFill, implementation<&G::updateFill>);
        addMethod(c, msg::fillValue, implementation<&G::fillValue>);
        addMethod(c, msg::updateBolt, implementation<&G::updateBolt>);
        addMethod(c, msg::boltImage, implementation<&G::boltImage>);
        addMethod(c, msg::teardown, implementation<&G::teardown>);
        // The strings are the names the runtime knows the members by, so renaming a member must
        // leave its string as it is.
        c->addIvar("_level", &G::level_);
        c->addIvar("_charging", &G::charging_);
        c->addIvar("_lpmMode", &G::lpmMode_);
        c->addIvar("_maskTip", &G::maskTip_);
        // Holds points, not the fraction given to the setter, and 0 when no radius is set.
        c->addIvar("_maskRadius", &G::maskRadius_);
        // The colour variables from here to _labelColorLPM hold the bare overrides, null when
        // unset, unlike the getters of the same names.
        c->addIvar("_maskColor", &G::maskColorOverride_);
        c->addIvar("_fillColor", &G::fillColorOverride_);
        c->addIvar("_fillColorLPM", &G::fillColorLPM_);
        c->addIvar("_labelColor", &G::labelColor_);
        c->addIvar("_labelColorLPM", &G::labelColorLPM_);
        c->addIvar("_fillHeightConstraint", &G::fillHeightConstraint_);
        c->addIvar("_labelHeightConstraint", &G::labelHeightConstraint_);
        c->addIvar("_maskRef", &G::maskRef_);
        c->addIvar("_bodyPath", &G::bodyPath_);
        c->addIvar("_tipPath", &G::tipPath_);
        c->addIvar("_fillView", &G::fillView_);
        c->addIvar("_chargingView", &G::chargingView_);
        c->addIvar("_boltView", &G::boltView_);
        c->addIvar("_valueLabel", &G::valueLabel_);
    });
    return cls;
}

} // namespace battery
