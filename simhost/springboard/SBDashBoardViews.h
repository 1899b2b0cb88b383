#pragma once
// The dashboard's own views: the dashboard view with its background, the
// paged scroll view that holds the pages, the main page with its
// call-to-action label, the today page with the weather pad, and the
// scroll modifier settings the dashboard configures its scrolling with.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIView.h"

class UILabel;
class WGWidgetListView;

// Tints and darkens the wallpaper behind the pages; the amounts come from
// the style, asked through messages whenever the style is set.
class SBDashBoardBackgroundView : public UIView {
public:
    static objc::Class* staticClass();

    void setBackgroundStyle(long style);
    double tintValueForBackgroundStyle(long style);
    double darkenValueForBackgroundStyle(long style);

private:
    long backgroundStyle_ = 0;
    double tintValue_ = 0, darkenValue_ = 0;
    objc::Ref<UIView> tintView_;
};

// Horizontal pages: the today page at index 0, the main page at index 1.
class SBPagedScrollView : public UIView {
public:
    static objc::Class* staticClass();

    void setPageViews(std::vector<objc::Ref<UIView>> pages);
    const std::vector<objc::Ref<UIView>>& pageViews() const { return pages_; }
    void scrollToPageAtIndex(long index, bool animated);
    long currentPageIndex() { return currentPageIndex_; }
    bool delaysContentTouches() { return true; }
    void layoutSubviews();

private:
    std::vector<objc::Ref<UIView>> pages_;
    long currentPageIndex_ = 1;
    CGPoint contentOffset_;
    bool delaysContentTouches_ = true;  // what the scroll view last reported
};

// The main page: the notification list, the media controls and
// the call-to-action label at the bottom.
class SBDashBoardMainPageView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    // A page content that is not the host's own (another module's page
    // view): it fills the page and lays itself out again whenever the page
    // does, as the list's presentation changes.
    void addContentView(UIView* contentView);
    objc::Ref<objc::Object> callToActionLabel();
    void layoutCallToActionLabel();
    void layoutSubviews();

private:
    objc::Ref<UILabel> callToActionLabel_;
    std::vector<objc::Weak<UIView>> contentViews_;
};

// The weather pad at the top of the today page.
class WATodayPadView : public UIView {
public:
    static objc::Class* staticClass();
    void setHidden(bool hidden);

private:
    bool lastHiddenRequest_ = false;
};

// The today page: the weather pad above the list of widget cards and the
// widget list's footer.
class SBDashBoardTodayPageView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    WATodayPadView* padView() const { return padView_.get(); }
    WGWidgetListView* widgetListView() const { return widgetListView_.get(); }
    void layoutSubviews();

private:
    objc::Ref<WATodayPadView> padView_;
    objc::Ref<WGWidgetListView> widgetListView_;
};

// The dots under the pages, in step with the page that last settled.
class SBDashBoardPageControl : public UIView {
public:
    static objc::Class* staticClass();
    void setPages(long numberOfPages, long currentPage);
    // A dot per page, the current one opaque.
    void drawRect(CGRect rect);

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
};

// The large battery shown for a moment when power is connected.
class SBDashBoardChargingView : public UIView {
public:
    static objc::Class* staticClass();
    void setShowsBattery(bool shows) { showsBattery_ = shows; }
    // A large battery filled to the device's level, when it shows one.
    void drawRect(CGRect rect);

private:
    bool showsBattery_ = false;
};

// The whole lock screen below the status bar: the wallpaper, a dimming
// layer, the content container (its first subview the background view,
// then the page scroll view) and the page control above everything.
class SBDashBoardView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    void setDateViewIsVibrant(bool vibrant);
    // The clock, above the pages in the content container, placed at the
    // top whenever the dashboard lays out or a page settles.
    void setDateView(UIView* dateView);
    void layoutDateView();
    void layoutSubviews();

    SBDashBoardBackgroundView* backgroundView() const { return backgroundView_.get(); }
    SBPagedScrollView* scrollView() const { return scrollView_.get(); }
    SBDashBoardPageControl* pageControl() const { return pageControl_.get(); }
    SBDashBoardChargingView* chargingView() const { return chargingView_.get(); }

private:
    objc::Ref<UIView> wallpaperView_;
    objc::Ref<UIView> dimmingView_;
    objc::Ref<UIView> contentContainerView_;
    objc::Ref<SBDashBoardBackgroundView> backgroundView_;
    objc::Ref<SBPagedScrollView> scrollView_;
    objc::Ref<SBDashBoardPageControl> pageControl_;
    objc::Ref<SBDashBoardChargingView> chargingView_;
    objc::Weak<UIView> dateView_;
    bool dateViewIsVibrant_ = true;
};

// The dashboard's scrolling tunables; the dashboard sets them when it is
// built.
class SBDashBoardScrollModifierSettings : public objc::Object {
public:
    static objc::Class* staticClass();

    void setMaxScrollDistance(double distance) { maxScrollDistance_ = distance; }
    double maxScrollDistance() { return maxScrollDistance_; }
    void setCancelScrollingIfTooMuchDrag(bool cancel) { cancelScrollingIfTooMuchDrag_ = cancel; }
    bool cancelScrollingIfTooMuchDrag() { return cancelScrollingIfTooMuchDrag_; }
    void setAccumulatedDragThresholdPercentage(double percentage) { accumulatedDragThresholdPercentage_ = percentage; }
    double accumulatedDragThresholdPercentage() { return accumulatedDragThresholdPercentage_; }

private:
    double maxScrollDistance_ = 0;
    bool cancelScrollingIfTooMuchDrag_ = false;
    double accumulatedDragThresholdPercentage_ = 0;
};
