/*
 * Builds the lock screen's media controls: a time piece, titles, a transport row and a volume
 * slider, stacked from top to bottom. The outer controls view creates the four pieces, and
 * setNowPlayingMetadata passes an item's texts and times down to them and refreshes the transport
 * buttons. Each view creates its subviews in its initialiser without a useful frame and places
 * them in layoutSubviews, from its bounds. Margins come from small relation objects that are asked
 * for a value at the current width. The classes are defined on the first call of staticClass, with
 * methods and ivars reachable by name.
 */
#include "simhost/media/MediaControlsViews.h"

#include "simhost/media/NowPlayingObjects.h"
#include "simhost/media/TransportControls.h"

#include "foundation/NSNumber.h"
#include "uikit/NSAttributedString.h"

#include <cmath>
#include <cstdio>

using namespace objc;
namespace mm = media::msg;

namespace {

// "m:ss", as the time piece shows elapsed and remaining time.
std::string clockText(double seconds) {
    // Negative time counts as zero, and the rest is rounded to the nearest second before it is
    // split. So 59.6 becomes 60 and reads "1:00", not "0:60". There is no hour field: 3725 seconds
    // read "62:05".
    long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// The label is created without a frame; the layoutSubviews of the view that owns it gives it one.
Ref<UILabel> makeLabel(double pointSize, double weight, UIColor* color, long alignment) {
    Ref<UILabel> label = UIView::create<UILabel>();
    send(label, sdk::setFont, UIFont::systemFont(pointSize, weight).get());
    send(label, sdk::setTextColor, color);
    send(label, sdk::setTextAlignment, alignment);
    return label;
}

// The foreground colour of a text attribute dictionary, if it names one.
UIColor* foregroundColor(NSDictionary* attributes) {
    // Null stands for "no colour given", both for a null dictionary and for one without the key.
    // The attribute setters below take it as a reason to leave the label's colour alone.
    return attributes ? attributes->getAs<UIColor>(NSForegroundColorAttributeName.c_str()) : nullptr;
}

} // namespace

// MPULayoutLinearRelationMap

Class* MPULayoutLinearRelationMap::staticClass() {
    // The two numbers are exposed as ivars, so code that looks them up by name can read or change
    // a map after it was made.
    static Class* cls = defineClass<MPULayoutLinearRelationMap>("MPULayoutLinearRelationMap", Object::staticClass(), [](Class* c) {
        addMethod(c, mm::valueForReferenceMetric, implementation<&MPULayoutLinearRelationMap::valueForReferenceMetric>);
        c->addIvar("_factor", &MPULayoutLinearRelationMap::factor_);
        c->addIvar("_constant", &MPULayoutLinearRelationMap::constant_);
    });
    return cls;
}

// The factor comes first, then the constant. Both are plain doubles, so swapped arguments would
// compile without a warning.
Ref<MPULayoutLinearRelationMap> MPULayoutLinearRelationMap::with(double factor, double constant) {
    Ref<MPULayoutLinearRelationMap> map = make<MPULayoutLinearRelationMap>();
    map->factor_ = factor;
    map->constant_ = constant;
    return map;
}

// MPDetailSlider

Class* MPDetailSlider::staticClass() {
    static Class* cls = defineClass<MPDetailSlider>("MPDetailSlider", UISlider::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&MPDetailSlider::initWithFrame>);
        c->addIvar("_magnifiedThumbView", &MPDetailSlider::magnifiedThumbView_);
    });
    return cls;
}

// The superclass sets itself up first, because the thumb and the track colours are applied to a
// working slider.
Ref<UIView> MPDetailSlider::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    // Shown only while the user scrubs.
    magnifiedThumbView_ = UIView::create(CGRectMake(0, 0, 14, 14));
    send(magnifiedThumbView_, sdk::setBackgroundColor, UIColor::white(1, 1).get());
    // Hidden from the start, so a slider nobody touches shows its normal look.
    send(magnifiedThumbView_, sdk::setHidden, true);
    send(this, sdk::addSubview, magnifiedThumbView_.get());
    send(this, sdk::setMinimumTrackTintColor, UIColor::white(1, 1).get());
    send(this, sdk::setMaximumTrackTintColor, UIColor::white(1, 0.3).get());
    return Ref<UIView>(this);
}

// MPUChronologicalProgressView

Class* MPUChronologicalProgressView::staticClass() {
    // The ivar names are the handles by which the slider and labels are found from outside;
    // renaming a C++ field is harmless, renaming the string is not.
    static Class* cls = defineClass<MPUChronologicalProgressView>("MPUChronologicalProgressView", UIView::staticClass(), [](Class* c) {
        using C = MPUChronologicalProgressView;
        addMethod(c, sdk::initWithFrame, implementation<&C::initWithFrame>);
        addMethod(c, mm::style, implementation<&C::style>);
        addMethod(c, mm::setCurrentTime, implementation<&C::setCurrentTime>);
        addMethod(c, mm::setTotalDuration, implementation<&C::setTotalDuration>);
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        c->addIvar("_slider", &C::slider_);
        c->addIvar("_elapsedTimeLabel", &C::elapsedTimeLabel_);
        c->addIvar("_remainingTimeLabel", &C::remainingTimeLabel_);
        c->addIvar("_style", &C::style_);
        c->addIvar("_currentTime", &C::currentTime_);
        c->addIvar("_totalDuration", &C::totalDuration_);
    });
    return cls;
}

Ref<UIView> MPUChronologicalProgressView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    // The slider first, then the two labels: the order the pieces are found in.
    slider_ = UIView::create<MPDetailSlider>();
    elapsedTimeLabel_ = makeLabel(12, UIFontWeightRegular, UIColor::white(1, 0.6).get(), NSTextAlignmentLeft);
    remainingTimeLabel_ = makeLabel(12, UIFontWeightRegular, UIColor::white(1, 0.6).get(), NSTextAlignmentRight);
    send(this, sdk::addSubview, slider_.get());
    send(this, sdk::addSubview, elapsedTimeLabel_.get());
    send(this, sdk::addSubview, remainingTimeLabel_.get());
    // Must come last: it writes to the slider and both labels, which have to exist by then.
    updateTimes();
    return Ref<UIView>(this);
}

// Both time setters store their value and redo the whole display, because the remaining time
// depends on the two together. They can be called in either order.
void MPUChronologicalProgressView::setCurrentTime(double seconds) {
    currentTime_ = seconds;
    updateTimes();
}

void MPUChronologicalProgressView::setTotalDuration(double seconds) {
    totalDuration_ = seconds;
    updateTimes();
}

void MPUChronologicalProgressView::updateTimes() {
    // The maximum goes in before the value, because a slider keeps its value within its range: a
    // value of 200 set against an old maximum of 100 would be cut to 100. A negative duration
    // counts as zero.
    send(slider_, sdk::setMaximumValue, static_cast<float>(std::max(totalDuration_, 0.0)));
    send(slider_, sdk::setValue, static_cast<float>(currentTime_));
    send(elapsedTimeLabel_, sdk::setText, NSString::from(clockText(currentTime_)).get());
    // With a duration of 200 and 75 seconds played, the labels read "1:15" and "-2:05". Past the
    // end the difference is negative and clockText holds it at "-0:00". The two labels are rounded
    // separately, so they need not add up exactly: 4.5 of 10 seconds reads "0:05" and "-0:06".
    send(remainingTimeLabel_, sdk::setText, NSString::from("-" + clockText(totalDuration_ - currentTime_)).get());
}

void MPUChronologicalProgressView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // The slider takes the top 16 points and the labels start at 18, which leaves a gap of 2. The
    // labels split the width in half and take the height that remains: in a view 34 high they are
    // 16 high.
    double width = bounds.size.width, labelTop = 18;
    send(slider_, sdk::setFrame, CGRectMake(0, 0, width, 16));
    send(elapsedTimeLabel_, sdk::setFrame, CGRectMake(0, labelTop, width / 2, bounds.size.height - labelTop));
    send(remainingTimeLabel_, sdk::setFrame, CGRectMake(width / 2, labelTop, width / 2, bounds.size.height - labelTop));
}

// MPUNowPlayingTitlesView

Class* MPUNowPlayingTitlesView::staticClass() {
    static Class* cls = defineClass<MPUNowPlayingTitlesView>("MPUNowPlayingTitlesView", UIView::staticClass(), [](Class* c) {
        using C = MPUNowPlayingTitlesView;
        addMethod(c, sdk::initWithFrame, implementation<&C::initWithFrame>);
        addMethod(c, mm::mediaControlsStyle, implementation<&C::mediaControlsStyle>);
        addMethod(c, mm::setTitleText, implementation<&C::setTitleText>);
        addMethod(c, mm::setArtistText, implementation<&C::setArtistText>);
        addMethod(c, mm::setTitleTextAttributes, implementation<&C::setTitleTextAttributes>);
        addMethod(c, mm::titleTextAttributes, implementation<&C::titleTextAttributes>);
        addMethod(c, mm::setDetailTextAttributes, implementation<&C::setDetailTextAttributes>);
        addMethod(c, mm::detailTextAttributes, implementation<&C::detailTextAttributes>);
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        c->addIvar("_titleLabel", &C::titleLabel_);
        c->addIvar("_detailLabel", &C::detailLabel_);
        c->addIvar("_titleTextAttributes", &C::titleTextAttributes_);
        c->addIvar("_detailTextAttributes", &C::detailTextAttributes_);
        // The ivar is named after the mediaControlsStyle message, while the field behind it is
        // style_.
        c->addIvar("_mediaControlsStyle", &C::style_);
    });
    return cls;
}

// The title is added before the detail line, so that is their order among the subviews.
Ref<UIView> MPUNowPlayingTitlesView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    titleLabel_ = makeLabel(17, UIFontWeightSemibold, UIColor::white(1, 1).get(), NSTextAlignmentCenter);
    detailLabel_ = makeLabel(15, UIFontWeightRegular, UIColor::white(1, 0.6).get(), NSTextAlignmentCenter);
    send(this, sdk::addSubview, titleLabel_.get());
    send(this, sdk::addSubview, detailLabel_.get());
    return Ref<UIView>(this);
}

// The texts are not stored in this view; the labels are their only place. Both setters pass the
// pointer on unchanged.
void MPUNowPlayingTitlesView::setTitleText(NSString* text) { send(titleLabel_, sdk::setText, text); }
void MPUNowPlayingTitlesView::setArtistText(NSString* text) { send(detailLabel_, sdk::setText, text); }

// The whole dictionary is kept, but only its foreground colour reaches the label; a font in it
// would be stored without changing the text. A dictionary without a colour, or null, leaves the
// label in the colour it had before, so clearing the attributes does not bring back the original
// white.
void MPUNowPlayingTitlesView::setTitleTextAttributes(NSDictionary* attributes) {
    titleTextAttributes_ = attributes;
    if (UIColor* color = foregroundColor(attributes)) send(titleLabel_, sdk::setTextColor, color);
}

// Works as the title's setter does, for the second line. The two dictionaries are independent, so
// a new title colour does not carry over to the artist.
void MPUNowPlayingTitlesView::setDetailTextAttributes(NSDictionary* attributes) {
    detailTextAttributes_ = attributes;
    if (UIColor* color = foregroundColor(attributes)) send(detailLabel_, sdk::setTextColor, color);
}

void MPUNowPlayingTitlesView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // Each line gets half the height less 4 points, the title losing them at the top and the
    // detail at the bottom. In a view 60 high the title runs from 4 to 30 and the detail from 30
    // to 56.
    double half = bounds.size.height / 2;
    send(titleLabel_, sdk::setFrame, CGRectMake(0, 4, bounds.size.width, half - 4));
    send(detailLabel_, sdk::setFrame, CGRectMake(0, half, bounds.size.width, half - 4));
}

// MPUMediaControlsVolumeView

Class* MPUMediaControlsVolumeView::staticClass() {
    static Class* cls = defineClass<MPUMediaControlsVolumeView>("MPUMediaControlsVolumeView", UIView::staticClass(), [](Class* c) {
        using C = MPUMediaControlsVolumeView;
        addMethod(c, sdk::initWithFrame, implementation<&C::initWithFrame>);
        addMethod(c, mm::style, implementation<&C::style>);
        addMethod(c, mm::slider, implementation<&C::slider>);
        addMethod(c, sdk::didMoveToSuperview, implementation<&C::didMoveToSuperview>);
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        c->addIvar("_slider", &C::slider_);
        c->addIvar("_style", &C::style_);
    });
    return cls;
}

// The slider gets its colours here but no value; that comes when the view is given a superview.
Ref<UIView> MPUMediaControlsVolumeView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    slider_ = UIView::create<UISlider>();
    send(slider_, sdk::setMinimumTrackTintColor, UIColor::white(1, 1).get());
    send(slider_, sdk::setMaximumTrackTintColor, UIColor::white(1, 0.3).get());
    send(this, sdk::addSubview, slider_.get());
    return Ref<UIView>(this);
}

// This also runs when the view is taken out of its superview. The superview is then null and the
// slider keeps its value. Each time the view is attached, the slider is put at the fixed value
// 0.5, whatever it showed before.
void MPUMediaControlsVolumeView::didMoveToSuperview() {
    // The system volume, read whenever the slider comes on screen.
    if (send(this, sdk::superview)) send(slider_, sdk::setValue, 0.5f);
}

void MPUMediaControlsVolumeView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // Centres a slider 16 points high: in a view 40 high it starts at y = 12.
    send(slider_, sdk::setFrame, CGRectMake(0, (bounds.size.height - 16) / 2, bounds.size.width, 16));
}

// MPULockScreenMediaControlsView

Class* MPULockScreenMediaControlsView::staticClass() {
    static Class* cls = defineClass<MPULockScreenMediaControlsView>("MPULockScreenMediaControlsView", UIView::staticClass(), [](Class* c) {
        using C = MPULockScreenMediaControlsView;
        addMethod(c, sdk::initWithFrame, implementation<&C::initWithFrame>);
        addMethod(c, mm::initLockScreenMediaControlsView, implementation<&C::initLockScreenMediaControlsView>);
        addMethod(c, mm::setTrackActionsButtonVisible, implementation<&C::setTrackActionsButtonVisible>);
        addMethod(c, mm::isTrackActionsButtonVisible, implementation<&C::isTrackActionsButtonVisible>);
        addMethod(c, mm::nowPlayingMetadata, implementation<&C::nowPlayingMetadata>);
        addMethod(c, mm::setNowPlayingMetadata, implementation<&C::setNowPlayingMetadata>);
        // Reads the field directly, with no member function in between.
        addMethod(c, mm::style, +[](id self, SEL) { return static_cast<C*>(self)->style_; });
        addMethod(c, sdk::layoutSubviews, implementation<&C::layoutSubviews>);
        // The view's own entries for what it inherits from UIView, so that
        // what a library replaces here is the controls' own behaviour.
        addMethod(c, sdk::setFrame, +[](id self, SEL, CGRect frame) { sendSuper(self, staticClass(), sdk::setFrame, frame); });
        addMethod(c, sdk::setAlpha, +[](id self, SEL, double alpha) { sendSuper(self, staticClass(), sdk::setAlpha, alpha); });
        // Unlike the neighbouring entries, this one does not forward to the superclass: it asks
        // for a new layout pass whenever the superview changes.
        addMethod(c, sdk::didMoveToSuperview, +[](id self, SEL) { send(self, sdk::setNeedsLayout); });
        addMethod(c, objc::msg::dealloc, +[](id self, SEL) { sendSuper(self, staticClass(), objc::msg::dealloc); });
        c->addIvar("_timeView", &C::timeView_);
        c->addIvar("_titlesView", &C::titlesView_);
        c->addIvar("_transportControls", &C::transportControls_);
        c->addIvar("_volumeView", &C::volumeView_);
        c->addIvar("_topMarginLayoutInterpolator", &C::topMarginLayoutInterpolator_);
        c->addIvar("_bottomMarginLayoutInterpolator", &C::bottomMarginLayoutInterpolator_);
        c->addIvar("_horizontalMarginLayoutInterpolator", &C::horizontalMarginLayoutInterpolator_);
        // The metadata sits behind an ivar as well as the two messages; a write through the ivar
        // skips the refresh that setNowPlayingMetadata does.
        c->addIvar("_nowPlayingMetadata", &C::nowPlayingMetadata_);
        c->addIvar("_style", &C::style_);
        c->addIvar("_trackActionsButtonVisible", &C::trackActionsButtonVisible_);
    });
    return cls;
}

Ref<UIView> MPULockScreenMediaControlsView::initWithFrame(CGRect frame) {
    sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    // Sent as a message so that a replacement of the set-up method runs in its place. The pieces
    // are created there, so a replacement that does not call the original leaves them null.
    send(this, mm::initLockScreenMediaControlsView);
    return Ref<UIView>(this);
}

// Meant to run once per view: a second call would create four new pieces and add them while the
// old ones are still subviews.
void MPULockScreenMediaControlsView::initLockScreenMediaControlsView() {
    // The vertical margins have a factor of zero and a constant of 16, so the width does not enter
    // into them; the side margin has a factor of 0.08 and no constant, so it follows the width.
    topMarginLayoutInterpolator_ = MPULayoutLinearRelationMap::with(0, 16);
    bottomMarginLayoutInterpolator_ = MPULayoutLinearRelationMap::with(0, 16);
    horizontalMarginLayoutInterpolator_ = MPULayoutLinearRelationMap::with(0.08, 0);
    timeView_ = UIView::create<MPUChronologicalProgressView>();
    titlesView_ = UIView::create<MPUNowPlayingTitlesView>();
    transportControls_ = UIView::create<MPUTransportControlsView>();
    volumeView_ = UIView::create<MPUMediaControlsVolumeView>();
    // The casts give the list a single element type, which the loop needs. The order here sets the
    // order of the subviews; the positions on screen come from the separate list in
    // layoutSubviews.
    for (UIView* piece : {static_cast<UIView*>(timeView_.get()), static_cast<UIView*>(titlesView_.get()),
                          static_cast<UIView*>(transportControls_.get()), static_cast<UIView*>(volumeView_.get())})
        send(this, sdk::addSubview, piece);
    // The row is configured once it sits in the controls, which its buttons
    // look up to read the item's state.
    send(transportControls_, mm::setAvailableTransportControls, MPUTransportControl::defaultControls().get());
}

void MPULockScreenMediaControlsView::setNowPlayingMetadata(id metadata) {
    // Stored before anything else, because the buttons reconfigured at the end read the item's
    // state through this view and would otherwise see the previous item.
    nowPlayingMetadata_ = metadata;
    // An item without an info dictionary gets zero for both times, so the previous item's times do
    // not stay on display.
    Ref<NSDictionary> info = send(metadata, mm::nowPlayingInfo);
    send(titlesView_, mm::setTitleText, send(metadata, mm::title).get());
    send(titlesView_, mm::setArtistText, send(metadata, mm::artist).get());
    send(timeView_, mm::setTotalDuration, info ? foundation::doubleOf(info->get(media::kInfoDuration)) : 0.0);
    // The duration is set just before this, so for a moment the time piece pairs the new duration
    // with the old position; this second call settles it.
    send(timeView_, mm::setCurrentTime, info ? foundation::doubleOf(info->get(media::kInfoElapsedTime)) : 0.0);
    // The set of controls stays as it is; the existing buttons are refreshed for the new item.
    // This is a direct C++ call, not a message.
    transportControls_->reconfigureButtons();
}

// The height at which the stack fits exactly: both margins plus the four fixed piece heights. It
// has to use the same heights as layoutSubviews, so a piece added or resized there must be counted
// here as well.
double MPULockScreenMediaControlsView::preferredHeight(double width) {
    double top = send(topMarginLayoutInterpolator_.get(), mm::valueForReferenceMetric, width);
    // The bottom margin is used only in this sum. The layout never reads it, so it shows up as the
    // space left below the volume view.
    double bottom = send(bottomMarginLayoutInterpolator_.get(), mm::valueForReferenceMetric, width);
    return top + kTimeHeight + kTitlesHeight + kTransportHeight + kVolumeHeight + bottom;
}

void MPULockScreenMediaControlsView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    double width = bounds.size.width;
    // Margins from the interpolators; without them (nil) the pieces meet the edges.
    double margin = send(horizontalMarginLayoutInterpolator_.get(), mm::valueForReferenceMetric, width);
    // y is the running top edge of the next piece and starts below the top margin.
    double y = send(topMarginLayoutInterpolator_.get(), mm::valueForReferenceMetric, width);
    // The margin is taken off on both sides: at a width of 375 and a margin of 30 each piece is
    // 315 wide.
    double pieceWidth = width - 2 * margin;
    // The order of this list is the order from top to bottom.
    std::pair<UIView*, double> pieces[] = {{timeView_.get(), kTimeHeight},
                                           {titlesView_.get(), kTitlesHeight},
                                           {transportControls_.get(), kTransportHeight},
                                           {volumeView_.get(), kVolumeHeight}};
    // Each piece starts where the one before it ends, without a gap: from a top margin of 16 the
    // time view is at 16 and the titles at 16 + kTimeHeight. The height of the bounds is not
    // consulted, so in a view lower than preferredHeight the last pieces run past the bottom edge
    // instead of shrinking.
    for (auto [piece, height] : pieces) {
        send(piece, sdk::setFrame, CGRectMake(margin, y, pieceWidth, height));
        y += height;
    }
}
