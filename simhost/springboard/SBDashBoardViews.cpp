/*
 * Lays out and draws the dashboard: a stack of wallpaper, dimming layer and content container,
 * with the page dots and the charging view on top. The container holds the background, the paged
 * scroll view and, once setDateView is called, the clock. Sizes flow downwards: SBDashBoardView
 * frames the scroll view, which frames its pages, which place their own content. The clock is not
 * part of any page, so the today page leaves room for it through the shared kDateViewTop and
 * kDateViewHeight. Setters mostly store a value and ask for a layout or a redraw, and the layout
 * and drawing methods read it later.
 */
#include "simhost/springboard/SBDashBoardViews.h"

#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIKitMessages.h"
#include "simhost/springboard/Widgets.h"
#include "uikit/UIGraphics.h"
#include "uikit/UILabel.h"

#include <algorithm>

using namespace objc;
namespace sb = springboard::msg;

namespace {
// The style the lock screen uses over a photo wallpaper.
constexpr long kLockScreenBackgroundStyle = 2;
constexpr double kPageControlHeight = 37;
constexpr double kCallToActionHeight = 24;
// Larger than kPageControlHeight, so the label ends 7 points above the strip with the page dots.
constexpr double kCallToActionBottomInset = 44;
constexpr double kTodayPadHeight = 120;
// Used both to place the clock and to start the today page's content, so changing the clock's top
// or height moves that content too.
constexpr double kDateViewTop = 44;
constexpr double kDateViewHeight = 118;
} // namespace

// SBDashBoardBackgroundView

Class* SBDashBoardBackgroundView::staticClass() {
    static Class* cls = defineClass<SBDashBoardBackgroundView>("SBDashBoardBackgroundView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::setBackgroundStyle, implementation<&SBDashBoardBackgroundView::setBackgroundStyle>);
        // setBackgroundStyle asks for both amounts by message, so they have to be registered along
        // with it.
        addMethod(c, sb::tintValueForBackgroundStyle, implementation<&SBDashBoardBackgroundView::tintValueForBackgroundStyle>);
        addMethod(c, sb::darkenValueForBackgroundStyle, implementation<&SBDashBoardBackgroundView::darkenValueForBackgroundStyle>);
        c->addIvar("_backgroundStyle", &SBDashBoardBackgroundView::backgroundStyle_);
        c->addIvar("_tintValue", &SBDashBoardBackgroundView::tintValue_);
        c->addIvar("_darkenValue", &SBDashBoardBackgroundView::darkenValue_);
        c->addIvar("_tintView", &SBDashBoardBackgroundView::tintView_);
    });
    return cls;
}

// Asks for both amounts on each call, even when the style is the same. The lock screen's style 2
// gives a tint of 0.15 and a darkening of 0.5.
void SBDashBoardBackgroundView::setBackgroundStyle(long style) {
    backgroundStyle_ = style;
    tintValue_ = send(this, sb::tintValueForBackgroundStyle, style);
    darkenValue_ = send(this, sb::darkenValueForBackgroundStyle, style);
    // Created on the first call and then reused, so a later style recolours the one wash instead
    // of stacking another on it.
    if (!tintView_) {
        tintView_ = UIView::create(send(this, sdk::bounds));
        // This class has no layoutSubviews of its own; the mask is what makes the tint follow when
        // the dashboard resizes the background.
        tintView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        send(this, sdk::addSubview, tintView_.get());
    }
    // A white wash for the tint, black for the darkening, one over the other.
    send(tintView_, sdk::setBackgroundColor, UIColor::white(1, tintValue_).get());
    // The darkening is this view's own background colour, so it lies beneath the tint, which is a
    // subview.
    send(this, sdk::setBackgroundColor, UIColor::white(0, darkenValue_).get());
}

double SBDashBoardBackgroundView::tintValueForBackgroundStyle(long style) { return style == 0 ? 0.0 : 0.15; }
// Grows by a quarter for each step: style 1 gives 0.25, style 2 gives 0.5 and style 4 reaches full
// black.
double SBDashBoardBackgroundView::darkenValueForBackgroundStyle(long style) { return style == 0 ? 0.0 : 0.25 * style; }

// SBPagedScrollView

Class* SBPagedScrollView::staticClass() {
    static Class* cls = defineClass<SBPagedScrollView>("SBPagedScrollView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::delaysContentTouches, implementation<&SBPagedScrollView::delaysContentTouches>);
        addMethod(c, sb::scrollToPageAtIndex, implementation<&SBPagedScrollView::scrollToPageAtIndex>);
        addMethod(c, sb::currentPageIndex, implementation<&SBPagedScrollView::currentPageIndex>);
        // Registered under the SDK's message so that a layout pass, including the one
        // scrollToPageAtIndex forces, runs the paging code.
        addMethod(c, sdk::layoutSubviews, implementation<&SBPagedScrollView::layoutSubviews>);
        c->addIvar("_currentPageIndex", &SBPagedScrollView::currentPageIndex_);
        c->addIvar("_contentOffset", &SBPagedScrollView::contentOffset_);
        c->addIvar("_delaysContentTouches", &SBPagedScrollView::delaysContentTouches_);
    });
    return cls;
}

// The old pages leave the view before the list is replaced, since the list is what names them. The
// current index is kept, and the new pages get their frames in the next layout pass.
void SBPagedScrollView::setPageViews(std::vector<Ref<UIView>> pages) {
    for (auto& page : pages_) send(page, sdk::removeFromSuperview);
    pages_ = std::move(pages);
    for (auto& page : pages_) send(this, sdk::addSubview, page.get());
    send(this, sdk::setNeedsLayout);
}

// An index outside the list, or any index while there are no pages, changes nothing. The animation
// flag is unnamed and unused, so the page jumps into place.
void SBPagedScrollView::scrollToPageAtIndex(long index, bool) {
    if (index < 0 || index >= static_cast<long>(pages_.size())) return;
    currentPageIndex_ = index;
    contentOffset_ = {index * send(this, sdk::bounds).size.width, 0};
    // As in UIKit, layoutIfNeeded acts only on a view marked as needing layout, so the mark comes
    // first. The pages then have their new frames when this call returns.
    send(this, sdk::setNeedsLayout);
    send(this, sdk::layoutIfNeeded);
}

void SBPagedScrollView::layoutSubviews() {
    // Touches are about to be routed through the new layout: the scroll
    // view consults its own setting, as a scroll view does when a touch
    // begins.
    delaysContentTouches_ = send(this, sb::delaysContentTouches);
    CGRect bounds = send(this, sdk::bounds);
    // A paging scroll view stays on its page when its size changes (the
    // first scroll happens before the view has a size).
    contentOffset_ = {static_cast<double>(currentPageIndex_) * bounds.size.width, 0};
    // Scrolling is done by moving the pages themselves. At a width of 375 with page 1 current the
    // offset is 375, so the today page sits at x = -375 and the main page at x = 0.
    for (size_t i = 0; i < pages_.size(); ++i) {
        double x = static_cast<double>(i) * bounds.size.width - contentOffset_.x;
        send(pages_[i], sdk::setFrame, CGRectMake(x, 0, bounds.size.width, bounds.size.height));
    }
}

// SBDashBoardMainPageView

Class* SBDashBoardMainPageView::staticClass() {
    static Class* cls = defineClass<SBDashBoardMainPageView>("SBDashBoardMainPageView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&SBDashBoardMainPageView::initWithFrame>);
        addMethod(c, sb::callToActionLabel, implementation<&SBDashBoardMainPageView::callToActionLabel>);
        addMethod(c, sb::layoutCallToActionLabel, implementation<&SBDashBoardMainPageView::layoutCallToActionLabel>);
        addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardMainPageView::layoutSubviews>);
        c->addIvar("_callToActionLabel", &SBDashBoardMainPageView::callToActionLabel_);
    });
    return cls;
}

// staticClass() tells sendSuper where to start, so the lookup begins above this class. Using the
// object's own class instead would, for a subclass, lead back here without end.
Ref<UIView> SBDashBoardMainPageView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    // Without a self the subviews are not built, and the caller gets the null back.
    if (!self) return self;
    callToActionLabel_ = springboard::makeLabel("Press home to unlock", 17, UIColor::white(1, 1).get());
    send(callToActionLabel_, sdk::setTextAlignment, 1L);
    send(this, sdk::addSubview, callToActionLabel_.get());
    return self;
}

Ref<Object> SBDashBoardMainPageView::callToActionLabel() { return callToActionLabel_; }

// Measures from the bottom of the page. At a height of 667 the label's top is 667 - 44 - 24 = 599
// and it ends at 623, above the page control, which starts at 630.
void SBDashBoardMainPageView::layoutCallToActionLabel() {
    // The label is asked for through its message, so a page that answers
    // none lays out nothing.
    Ref<Object> label = send(this, sb::callToActionLabel);
    CGRect bounds = send(this, sdk::bounds);
    send(label, sdk::setFrame,
         CGRectMake(0, bounds.size.height - kCallToActionBottomInset - kCallToActionHeight, bounds.size.width,
                    kCallToActionHeight));
}

// A null view is ignored. The view is added above whatever the page already holds, so the order of
// calls decides what covers what.
void SBDashBoardMainPageView::addContentView(UIView* contentView) {
    if (!contentView) return;
    send(contentView, sdk::setFrame, send(this, sdk::bounds));
    // layoutSubviews gives content views no frame, so the mask is what keeps them filling the page
    // after a resize.
    contentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    send(this, sdk::addSubview, contentView);
    // The list holds weak references, so it does not keep a removed view alive; layoutSubviews
    // skips entries whose view is gone.
    contentViews_.emplace_back(contentView);
}

void SBDashBoardMainPageView::layoutSubviews() {
    // Laid out in this same pass, after the page.
    for (auto& content : contentViews_)
        if (Ref<UIView> view = content.lock()) send(view, sdk::setNeedsLayout);
    // Sent on every pass, because the label's place depends on the page's height and nothing else
    // moves it.
    send(this, sb::layoutCallToActionLabel);
}

// WATodayPadView

Class* WATodayPadView::staticClass() {
    static Class* cls = defineClass<WATodayPadView>("WATodayPadView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::setHidden, implementation<&WATodayPadView::setHidden>);
        c->addIvar("_lastHiddenRequest", &WATodayPadView::lastHiddenRequest_);
    });
    return cls;
}

// Records what was asked for, then calls UIView's version directly. Sending the message to this
// view again would come straight back here.
void WATodayPadView::setHidden(bool hidden) {
    lastHiddenRequest_ = hidden;
    UIView::setHidden(hidden);
}

// SBDashBoardTodayPageView

Class* SBDashBoardTodayPageView::staticClass() {
    static Class* cls = defineClass<SBDashBoardTodayPageView>("SBDashBoardTodayPageView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&SBDashBoardTodayPageView::initWithFrame>);
        addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardTodayPageView::layoutSubviews>);
        c->addIvar("_padView", &SBDashBoardTodayPageView::padView_);
        c->addIvar("_widgetListView", &SBDashBoardTodayPageView::widgetListView_);
    });
    return cls;
}

// Both children are created without a frame; layoutSubviews gives them their places once the page
// has a size.
Ref<UIView> SBDashBoardTodayPageView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    padView_ = UIView::create<WATodayPadView>();
    send(this, sdk::addSubview, padView_.get());
    widgetListView_ = UIView::create<WGWidgetListView>();
    send(this, sdk::addSubview, widgetListView_.get());
    return self;
}

void SBDashBoardTodayPageView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // The clock stays at the top of the dashboard on this page too, so the
    // page's content starts below it.
    constexpr double margin = 8, top = kDateViewTop + kDateViewHeight + margin;
    // The top works out as 44 + 118 + 8 = 170, so the pad runs from 170 to 290. At a page width of
    // 375 it is 359 wide.
    send(padView_, sdk::setFrame, CGRectMake(margin, top, bounds.size.width - 2 * margin, kTodayPadHeight));
    // The list starts at 170 + 120 + 8 = 298 and takes the rest of the page, 369 points at a
    // height of 667.
    double listTop = top + kTodayPadHeight + margin;
    send(widgetListView_, sdk::setFrame,
         CGRectMake(margin, listTop, bounds.size.width - 2 * margin, bounds.size.height - listTop));
}

// SBDashBoardPageControl

Class* SBDashBoardPageControl::staticClass() {
    static Class* cls = defineClass<SBDashBoardPageControl>("SBDashBoardPageControl", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::drawRect, implementation<&SBDashBoardPageControl::drawRect>);
        c->addIvar("_numberOfPages", &SBDashBoardPageControl::numberOfPages_);
        c->addIvar("_currentPage", &SBDashBoardPageControl::currentPage_);
    });
    return cls;
}

// Redraws on each call, changed or not. The current page is not checked against the count; one
// outside it leaves all the dots dim.
void SBDashBoardPageControl::setPages(long numberOfPages, long currentPage) {
    numberOfPages_ = numberOfPages;
    currentPage_ = currentPage;
    send(this, sdk::setNeedsDisplay);
}

// Draws all the dots whatever part is asked for. Without a current graphics context, or before
// setPages has given a count, it draws nothing.
void SBDashBoardPageControl::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || numberOfPages_ <= 0) return;
    constexpr double dot = 7, pitch = 16;
    CGRect bounds = send(this, sdk::bounds);
    // Centres the row by its full width, (n - 1) * 16 + 7. Two pages are 23 wide, so in 375 points
    // the dots start at 176 and 192, with 176 left over on each side.
    double left = bounds.origin.x + (bounds.size.width - (numberOfPages_ - 1) * pitch - dot) / 2;
    double top = bounds.origin.y + (bounds.size.height - dot) / 2;
    for (long page = 0; page < numberOfPages_; ++page) {
        CGContextSetGrayFillColor(context, 1, page == currentPage_ ? 1.0 : 0.4);
        CGContextFillEllipseInRect(context, CGRectMake(left + page * pitch, top, dot, dot));
    }
}

// SBDashBoardChargingView

Class* SBDashBoardChargingView::staticClass() {
    static Class* cls = defineClass<SBDashBoardChargingView>("SBDashBoardChargingView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::drawRect, implementation<&SBDashBoardChargingView::drawRect>);
        c->addIvar("_showsBattery", &SBDashBoardChargingView::showsBattery_);
    });
    return cls;
}

// Has nothing to draw until setShowsBattery(true), so an unhidden view without it stays empty.
void SBDashBoardChargingView::drawRect(CGRect) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context || !showsBattery_) return;
    constexpr double width = 96, height = 44, cap = 6, line = 3;
    CGRect bounds = send(this, sdk::bounds);
    // The body and its cap are centred as one shape. In a width of 375 the body starts at (375 -
    // 96 - 6) / 2 = 136.5 and the cap ends at 238.5, leaving 136.5 on the right as well.
    CGRect body = CGRectMake(bounds.origin.x + (bounds.size.width - width - cap) / 2,
                             bounds.origin.y + (bounds.size.height - height) / 2, width, height);
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGContextSetLineWidth(context, line);
    // A stroke straddles its path, so insetting by half the line width puts the outline's outer
    // edge exactly on the body's edge.
    CGContextStrokeRect(context, CGRectInset(body, line / 2, line / 2));
    // The cap is a third of the body's height; starting a sixth above the middle centres it.
    CGContextFillRect(context, CGRectMake(CGRectGetMaxX(body), CGRectGetMidY(body) - height / 6, cap, height / 3));
    // The host knows the level from the power system, whether or not apps
    // monitor the battery; an unknown level shows an empty battery.
    float level = UIDevice::currentDevice()->trueBatteryLevel();
    // The clamp keeps the fill inside the outline: a negative level becomes 0 and anything above 1
    // counts as full.
    double fill = std::clamp(static_cast<double>(level), 0.0, 1.0);
    CGContextSetRGBFillColor(context, 0.3, 0.85, 0.4, 1);
    // The outline takes the first 3 points and the fill starts at 6, which leaves a gap of 3. The
    // space inside is 84 by 32, so a level of 0.5 fills 42 points.
    CGRect inside = CGRectInset(body, 2 * line, 2 * line);
    CGContextFillRect(context, CGRectMake(inside.origin.x, inside.origin.y, inside.size.width * fill, inside.size.height));
}

// SBDashBoardView

Class* SBDashBoardView::staticClass() {
    static Class* cls = defineClass<SBDashBoardView>("SBDashBoardView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&SBDashBoardView::initWithFrame>);
        addMethod(c, sb::setDateViewIsVibrant, implementation<&SBDashBoardView::setDateViewIsVibrant>);
        addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardView::layoutSubviews>);
        c->addIvar("_wallpaperView", &SBDashBoardView::wallpaperView_);
        c->addIvar("_dimmingView", &SBDashBoardView::dimmingView_);
        c->addIvar("_contentContainerView", &SBDashBoardView::contentContainerView_);
        c->addIvar("_backgroundView", &SBDashBoardView::backgroundView_);
        c->addIvar("_scrollView", &SBDashBoardView::scrollView_);
        c->addIvar("_pageControl", &SBDashBoardView::pageControl_);
        c->addIvar("_chargingView", &SBDashBoardView::chargingView_);
        c->addIvar("_dateView", &SBDashBoardView::dateView_);
        c->addIvar("_dateViewIsVibrant", &SBDashBoardView::dateViewIsVibrant_);
    });
    return cls;
}

// Builds the fixed layers only. The clock comes later through setDateView, and frames are set in
// layoutSubviews.
Ref<UIView> SBDashBoardView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    wallpaperView_ = springboard::makeWallpaperView();
    dimmingView_ = UIView::create();
    // Black with zero alpha, so the layer holds its place in the stack without showing.
    send(dimmingView_, sdk::setBackgroundColor, UIColor::white(0, 0).get());
    contentContainerView_ = UIView::create();
    backgroundView_ = UIView::create<SBDashBoardBackgroundView>();
    scrollView_ = UIView::create<SBPagedScrollView>();
    pageControl_ = UIView::create<SBDashBoardPageControl>();
    chargingView_ = UIView::create<SBDashBoardChargingView>();
    // Starts hidden; transitionChargingViewToVisible is what reveals it.
    send(chargingView_, sdk::setHidden, true);

    // Order matters to whoever adds a layer behind the pages: the content
    // container is always the third subview, its background view first.
    send(this, sdk::addSubview, wallpaperView_.get());
    send(this, sdk::addSubview, dimmingView_.get());
    send(this, sdk::addSubview, contentContainerView_.get());
    send(contentContainerView_, sdk::addSubview, static_cast<UIView*>(backgroundView_.get()));
    send(contentContainerView_, sdk::addSubview, static_cast<UIView*>(scrollView_.get()));
    // Added after the content container, so the dots and the charging view are drawn over the
    // pages and the clock.
    send(this, sdk::addSubview, pageControl_.get());
    send(this, sdk::addSubview, chargingView_.get());
    send(backgroundView_, sb::setBackgroundStyle, kLockScreenBackgroundStyle);
    return self;
}

// Only stores the flag; it triggers no layout or redraw.
void SBDashBoardView::setDateViewIsVibrant(bool vibrant) { dateViewIsVibrant_ = vibrant; }

// The old clock is taken out before the reference is overwritten, as nothing else here could find
// it. The reference is weak, so whoever makes the clock should hold it, as the dashboard
// controller does.
void SBDashBoardView::setDateView(UIView* dateView) {
    if (Ref<UIView> old = dateView_.lock()) send(old, sdk::removeFromSuperview);
    dateView_ = dateView;
    // Above the pages, so the clock stays in place whichever page is shown.
    send(contentContainerView_, sdk::addSubview, dateView);
    send(this, sdk::setNeedsLayout);
}

// Kept apart from layoutSubviews so that settleOnPage can put the clock back without laying out
// the other views. It does nothing when there is no clock.
void SBDashBoardView::layoutDateView() {
    CGRect bounds = send(this, sdk::bounds);
    if (Ref<UIView> dateView = dateView_.lock())
        send(dateView, sdk::setFrame, CGRectMake(0, kDateViewTop, bounds.size.width, kDateViewHeight));
}

void SBDashBoardView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    for (UIView* view : {wallpaperView_.get(), dimmingView_.get(), contentContainerView_.get()})
        send(view, sdk::setFrame, bounds);
    // The background and the scroll view live in the container, which fills the dashboard, so the
    // same rectangle fits them too.
    send(backgroundView_, sdk::setFrame, bounds);
    send(scrollView_, sdk::setFrame, bounds);
    layoutDateView();
    send(pageControl_, sdk::setFrame,
         CGRectMake(0, bounds.size.height - kPageControlHeight, bounds.size.width, kPageControlHeight));
    // A band 120 points tall around the middle: at a height of 667 it runs from 273.5 to 393.5,
    // and the battery is centred inside it.
    send(chargingView_, sdk::setFrame, CGRectMake(0, bounds.size.height / 2 - 60, bounds.size.width, 120));
}

// SBDashBoardScrollModifierSettings

Class* SBDashBoardScrollModifierSettings::staticClass() {
    // A plain object rather than a view. The setters are registered because
    // configureScrollModifierSettings writes the values by message, and the getters let them be
    // read back the same way.
    static Class* cls = defineClass<SBDashBoardScrollModifierSettings>(
        "SBDashBoardScrollModifierSettings", Object::staticClass(), [](Class* c) {
            using S = SBDashBoardScrollModifierSettings;
            addMethod(c, sb::setMaxScrollDistance, implementation<&S::setMaxScrollDistance>);
            addMethod(c, sb::maxScrollDistance, implementation<&S::maxScrollDistance>);
            addMethod(c, sb::setCancelScrollingIfTooMuchDrag, implementation<&S::setCancelScrollingIfTooMuchDrag>);
            addMethod(c, sb::cancelScrollingIfTooMuchDrag, implementation<&S::cancelScrollingIfTooMuchDrag>);
            addMethod(c, sb::setAccumulatedDragThresholdPercentage, implementation<&S::setAccumulatedDragThresholdPercentage>);
            addMethod(c, sb::accumulatedDragThresholdPercentage, implementation<&S::accumulatedDragThresholdPercentage>);
            c->addIvar("_maxScrollDistance", &S::maxScrollDistance_);
            c->addIvar("_cancelScrollingIfTooMuchDrag", &S::cancelScrollingIfTooMuchDrag_);
            c->addIvar("_accumulatedDragThresholdPercentage", &S::accumulatedDragThresholdPercentage_);
        });
    return cls;
}
