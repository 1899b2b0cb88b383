#pragma once
// The today page's widgets: a card per widget (a short look whose body
// grows when it shows more content), the rounded buttons of the widget
// list, the footer that holds them and the attribution line under a card.

#include "simhost/springboard/LookViews.h"

#include <string>
#include <vector>

class NSString;

// What a card shows: the widget's name.
class WGWidgetInfo : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<WGWidgetInfo> create(const std::string& displayName);

private:
    objc::Ref<NSString> displayName_;
};

class WGWidgetAttributionView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithWidgetAttributedString(objc::id attributedString);
    void layoutSubviews();

private:
    objc::Ref<UILabel> label_;
};

class WGWidgetShortLookView : public NCShortLookView {
public:
    static objc::Class* staticClass();

    static objc::Ref<WGWidgetShortLookView> create(WGWidgetInfo* widget, const std::string& title);
    objc::Ref<objc::Object> widget() { return widget_; }
    bool isShowingMoreContent() { return showingMoreContent_; }
    void setShowingMoreContent(bool showing);
    // A long press on the card asks it to show more or less content.
    void didMoveToSuperview();
    void handleShowMorePress(objc::id recognizer);
    void layoutSubviews();

    double preferredHeight() const { return showingMoreContent_ ? kExpandedHeight : kCompactHeight; }
    static constexpr double kCompactHeight = 110;
    static constexpr double kExpandedHeight = 220;

private:
    objc::Ref<WGWidgetInfo> widget_;
    objc::Ref<UIView> contentView_;
    // The widget's own content: rows of a time (or other short lead) and a
    // line, as many as the card's height shows.
    struct ContentRow {
        objc::Ref<UILabel> lead, line;
    };
    std::vector<ContentRow> rows_;
    objc::Ref<WGWidgetAttributionView> attributionView_;
    bool showingMoreContent_ = false;
};

// This host's buttons keep their background in `_backgroundView` and offer
// no getter for it.
class WGShortLookStyleButton : public UIView {
public:
    static objc::Class* staticClass();

    static objc::Ref<WGShortLookStyleButton> create(const std::string& title);
    void setBackgroundView(UIView* view);
    void configureBackgroundViewIfNecessary();
    void setBackgroundViewCornerRadius(double radius);
    void configureMaskIfNecessary();
    void layoutTitleLabel();
    CGSize sizeThatFits(CGSize size);
    void willMoveToSuperview() {}
    void layoutSubviews();

private:
    objc::Ref<UILabel> titleLabel_;
    objc::Ref<UIView> backgroundView_;
    objc::Ref<objc::Object> dimension_;  // NSNumber: the width the title is laid out in
    double backgroundCornerRadius_ = 0;
};

// The today page's column of cards, the footer last.
class WGWidgetListView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    void addWidgetView(WGWidgetShortLookView* card);
    void layoutSubviews();

private:
    std::vector<objc::Ref<WGWidgetShortLookView>> cards_;
    objc::Ref<UIView> footerView_;
};

class WGWidgetListFooterView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    CGSize sizeThatFits(CGSize size);
    void layoutSubviews();

private:
    objc::Ref<WGShortLookStyleButton> editButton_;
    objc::Ref<WGShortLookStyleButton> newWidgetsButton_;
};
