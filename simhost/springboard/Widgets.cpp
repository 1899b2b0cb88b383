#include "simhost/springboard/Widgets.h"

#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"

#include <map>

using namespace objc;
namespace sb = springboard::msg;

namespace {
const Message<void(id)> showMorePress{"_handleShowMorePress:"};
constexpr double kAttributionHeight = 20;
constexpr double kButtonHeight = 36;
constexpr double kFooterHeight = 100;
constexpr unsigned long kButtonMaterialStyle = 1;
constexpr double kRowHeight = 22;
constexpr double kLeadWidth = 52;

// What a widget shows, by its title: the host's own sample content. A
// widget it has none for says so in one row.
struct ContentLine {
    const char* lead;
    const char* line;
};
std::vector<ContentLine> contentOf(const std::string& title) {
    static const std::map<std::string, std::vector<ContentLine>, std::less<>> contents{
        {"Up Next", {{"10:00", "Standup, room 4"}, {"12:30", "Lunch with Ada"}, {"15:00", "Quarterly review"},
                     {"17:30", "Harbour walk"}, {"19:00", "Dinner at the Lines"}}},
        {"Weather", {{"Now", "18\u00B0, partly cloudy"}, {"15:00", "20\u00B0, sunny"}, {"18:00", "17\u00B0, clear"}}},
        {"Batteries", {{"Phone", "80 %"}, {"Watch", "64 %"}, {"Earbuds", "Charging, 35 %"}}},
    };
    if (auto found = contents.find(title); found != contents.end()) return found->second;
    return {{"", "Nothing new"}};
}
} // namespace

// WGWidgetInfo

Class* WGWidgetInfo::staticClass() {
    static Class* cls = defineClass<WGWidgetInfo>("WGWidgetInfo", Object::staticClass(),
                                                  [](Class* c) { c->addIvar("_displayName", &WGWidgetInfo::displayName_); });
    return cls;
}

Ref<WGWidgetInfo> WGWidgetInfo::create(const std::string& displayName) {
    Ref<WGWidgetInfo> info = make<WGWidgetInfo>();
    info->displayName_ = NSString::from(displayName);
    return info;
}

// WGWidgetAttributionView

Class* WGWidgetAttributionView::staticClass() {
    static Class* cls = defineClass<WGWidgetAttributionView>("WGWidgetAttributionView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sb::initWithWidgetAttributedString, implementation<&WGWidgetAttributionView::initWithWidgetAttributedString>);
        addMethod(c, ::msg::layoutSubviews, implementation<&WGWidgetAttributionView::layoutSubviews>);
        c->addIvar("_label", &WGWidgetAttributionView::label_);
    });
    return cls;
}

Ref<Object> WGWidgetAttributionView::initWithWidgetAttributedString(id attributedString) {
    Ref<Object> self = sendSuper(this, staticClass(), ::msg::initWithFrame, CGRectZero);
    if (!self) return self;
    label_ = springboard::makeLabel("", 12, UIColor::white(1, 0.6).get());
    if (auto* text = dynamic_cast<NSAttributedString*>(attributedString)) send(label_, ::msg::setAttributedText, text);
    else if (auto* plain = dynamic_cast<NSString*>(attributedString)) send(label_, ::msg::setText, plain);
    send(this, ::msg::addSubview, static_cast<UIView*>(label_.get()));
    return self;
}

void WGWidgetAttributionView::layoutSubviews() { send(label_, ::msg::setFrame, send(this, ::msg::bounds)); }

// WGWidgetShortLookView

Class* WGWidgetShortLookView::staticClass() {
    static Class* cls = defineClass<WGWidgetShortLookView>("WGWidgetShortLookView", NCShortLookView::staticClass(), [](Class* c) {
        using V = WGWidgetShortLookView;
        addMethod(c, sb::widget, implementation<&V::widget>);
        addMethod(c, sb::isShowingMoreContent, implementation<&V::isShowingMoreContent>);
        addMethod(c, sb::setShowingMoreContent, implementation<&V::setShowingMoreContent>);
        addMethod(c, ::msg::didMoveToSuperview, implementation<&V::didMoveToSuperview>);
        addMethod(c, showMorePress, implementation<&V::handleShowMorePress>);
        addMethod(c, ::msg::layoutSubviews, implementation<&V::layoutSubviews>);
        c->addIvar("_widget", &V::widget_);
        c->addIvar("_contentView", &V::contentView_);
        c->addIvar("_attributionView", &V::attributionView_);
        c->addIvar("_showingMoreContent", &V::showingMoreContent_);
    });
    return cls;
}

Ref<WGWidgetShortLookView> WGWidgetShortLookView::create(WGWidgetInfo* widget, const std::string& title) {
    Ref<WGWidgetShortLookView> card = static_ref_cast<WGWidgetShortLookView>(
        send(send(staticClass(), objc::msg::alloc), sb::initWithMaterialSettings, nullptr));
    card->widget_ = widget;
    send(card, sb::setTitle, NSString::from(title).get());
    send(card, sb::setIcon, springboard::applicationIcon(title).get());
    card->contentView_ = UIView::create();
    send(card, ::msg::addSubview, card->contentView_.get());
    for (const ContentLine& content : contentOf(title)) {
        ContentRow row{springboard::makeLabel(content.lead, 13, UIColor::white(1, 0.75).get()),
                       springboard::makeLabel(content.line, 15, UIColor::white(1, 1).get())};
        send(card->contentView_, ::msg::addSubview, static_cast<UIView*>(row.lead.get()));
        send(card->contentView_, ::msg::addSubview, static_cast<UIView*>(row.line.get()));
        card->rows_.push_back(std::move(row));
    }
    Ref<Object> attribution = send(send(WGWidgetAttributionView::staticClass(), objc::msg::alloc),
                                   sb::initWithWidgetAttributedString, NSString::from(title + " · Widget").get());
    card->attributionView_ = dynamic_ref_cast<WGWidgetAttributionView>(attribution);
    send(card, ::msg::addSubview, static_cast<UIView*>(card->attributionView_.get()));
    return card;
}

void WGWidgetShortLookView::setShowingMoreContent(bool showing) {
    showingMoreContent_ = showing;
    if (Ref<UIView> list = superview()) send(list, ::msg::setNeedsLayout);
    send(this, ::msg::setNeedsLayout);
}

void WGWidgetShortLookView::didMoveToSuperview() {
    if (!superview()) return;
    Ref<UILongPressGestureRecognizer> press = static_ref_cast<UILongPressGestureRecognizer>(
        send(send(UILongPressGestureRecognizer::staticClass(), objc::msg::alloc), ::msg::initWithTargetAction,
             static_cast<id>(this), showMorePress.sel()));
    send(press, ::msg::setMinimumPressDuration, 0.5);
    send(this, ::msg::addGestureRecognizer, static_cast<UIGestureRecognizer*>(press.get()));
}

void WGWidgetShortLookView::handleShowMorePress(id recognizer) {
    if (send(recognizer, ::msg::gestureState) != UIGestureRecognizerStateBegan) return;
    send(this, sb::setShowingMoreContent, !send(this, sb::isShowingMoreContent));
}

void WGWidgetShortLookView::layoutSubviews() {
    sendSuper(this, staticClass(), ::msg::layoutSubviews);
    CGRect body = bodyFrame();
    send(contentView_, ::msg::setFrame, CGRectMake(body.origin.x, body.origin.y, body.size.width,
                                                 std::max(0.0, body.size.height - kAttributionHeight)));
    send(attributionView_, ::msg::setFrame,
         CGRectMake(12, body.origin.y + body.size.height - kAttributionHeight, body.size.width - 24, kAttributionHeight));
    // As many rows as fit, from the top; the others wait for more room.
    CGRect content = send(contentView_, ::msg::bounds);
    for (size_t i = 0; i < rows_.size(); ++i) {
        double y = 4 + static_cast<double>(i) * kRowHeight;
        bool fits = y + kRowHeight <= content.size.height;
        send(rows_[i].lead, ::msg::setHidden, !fits);
        send(rows_[i].line, ::msg::setHidden, !fits);
        send(rows_[i].lead, ::msg::setFrame, CGRectMake(12, y, kLeadWidth, kRowHeight));
        send(rows_[i].line, ::msg::setFrame,
             CGRectMake(12 + kLeadWidth, y, std::max(0.0, content.size.width - 24 - kLeadWidth), kRowHeight));
    }
}

// WGShortLookStyleButton

Class* WGShortLookStyleButton::staticClass() {
    static Class* cls = defineClass<WGShortLookStyleButton>("WGShortLookStyleButton", UIView::staticClass(), [](Class* c) {
        using B = WGShortLookStyleButton;
        addMethod(c, sb::setBackgroundView, implementation<&B::setBackgroundView>);
        addMethod(c, sb::configureBackgroundViewIfNecessary, implementation<&B::configureBackgroundViewIfNecessary>);
        addMethod(c, sb::setBackgroundViewCornerRadius, implementation<&B::setBackgroundViewCornerRadius>);
        addMethod(c, sb::configureMaskIfNecessary, implementation<&B::configureMaskIfNecessary>);
        addMethod(c, sb::layoutTitleLabel, implementation<&B::layoutTitleLabel>);
        addMethod(c, ::msg::sizeThatFits, implementation<&B::sizeThatFits>);
        addMethod(c, sb::willMoveToSuperview, implementation<&B::willMoveToSuperview>);
        addMethod(c, ::msg::layoutSubviews, implementation<&B::layoutSubviews>);
        c->addIvar("_titleLabel", &B::titleLabel_);
        c->addIvar("_backgroundView", &B::backgroundView_);
        c->addIvar("_dimension", &B::dimension_);
        c->addIvar("_backgroundCornerRadius", &B::backgroundCornerRadius_);
    });
    return cls;
}

Ref<WGShortLookStyleButton> WGShortLookStyleButton::create(const std::string& title) {
    Ref<WGShortLookStyleButton> button = UIView::create<WGShortLookStyleButton>();
    button->titleLabel_ = springboard::makeLabel(title, 14, UIColor::white(1, 1).get(), UIFontWeightMedium);
    send(button->titleLabel_, ::msg::setTextAlignment, 1L);
    send(button, ::msg::addSubview, static_cast<UIView*>(button->titleLabel_.get()));
    return button;
}

void WGShortLookStyleButton::setBackgroundView(UIView* view) {
    springboard::replaceBackgroundView(this, backgroundView_, view);
}

void WGShortLookStyleButton::configureBackgroundViewIfNecessary() {
    if (backgroundView_) return;
    Ref<Object> material = send(NCMaterialView::staticClass(), sb::materialViewWithStyleOptions, kButtonMaterialStyle);
    send(this, sb::setBackgroundView, dynamic_cast<UIView*>(material.get()));
}

void WGShortLookStyleButton::setBackgroundViewCornerRadius(double radius) {
    backgroundCornerRadius_ = radius;
    send(send(backgroundView_, ::msg::layer), ::msg::setCornerRadius, radius);
    send(send(backgroundView_, ::msg::layer), ::msg::setMasksToBounds, true);
}

void WGShortLookStyleButton::configureMaskIfNecessary() {
    send(send(this, ::msg::layer), ::msg::setCornerRadius, send(this, ::msg::bounds).size.height / 2);
}

void WGShortLookStyleButton::layoutTitleLabel() {
    CGRect bounds = send(this, ::msg::bounds);
    dimension_ = NSNumber::withDouble(bounds.size.width - 24);
    send(titleLabel_, ::msg::setFrame, CGRectMake(12, 0, bounds.size.width - 24, bounds.size.height));
}

// A pill a little wider than its title.
CGSize WGShortLookStyleButton::sizeThatFits(CGSize size) {
    CGSize title = send(titleLabel_, ::msg::sizeThatFits, size);
    return {std::ceil(title.width) + 32, kButtonHeight};
}

void WGShortLookStyleButton::layoutSubviews() {
    send(this, sb::configureBackgroundViewIfNecessary);
    send(this, sb::configureMaskIfNecessary);
    send(this, sb::setBackgroundViewCornerRadius, send(this, ::msg::bounds).size.height / 2);
    send(backgroundView_, ::msg::setFrame, send(this, ::msg::bounds));
    send(this, sb::layoutTitleLabel);
}

// WGWidgetListFooterView

Class* WGWidgetListFooterView::staticClass() {
    static Class* cls = defineClass<WGWidgetListFooterView>("WGWidgetListFooterView", UIView::staticClass(), [](Class* c) {
        addMethod(c, ::msg::initWithFrame, implementation<&WGWidgetListFooterView::initWithFrame>);
        addMethod(c, ::msg::sizeThatFits, implementation<&WGWidgetListFooterView::sizeThatFits>);
        addMethod(c, ::msg::layoutSubviews, implementation<&WGWidgetListFooterView::layoutSubviews>);
        c->addIvar("_editButton", &WGWidgetListFooterView::editButton_);
        c->addIvar("_newWidgetsButton", &WGWidgetListFooterView::newWidgetsButton_);
    });
    return cls;
}

Ref<UIView> WGWidgetListFooterView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), ::msg::initWithFrame, frame);
    if (!self) return self;
    editButton_ = WGShortLookStyleButton::create("Edit");
    newWidgetsButton_ = WGShortLookStyleButton::create("1 New Widget Available");
    for (WGShortLookStyleButton* button : {editButton_.get(), newWidgetsButton_.get()}) {
        send(button, sb::willMoveToSuperview);
        send(this, ::msg::addSubview, static_cast<UIView*>(button));
    }
    // The device announces new widgets only after an application that
    // brings one is installed, which never happens on the simulated device:
    // the button is there and laid out, but hidden, as on a device with none.
    send(newWidgetsButton_, ::msg::setHidden, true);
    return self;
}

CGSize WGWidgetListFooterView::sizeThatFits(CGSize size) { return {size.width, kFooterHeight}; }

void WGWidgetListFooterView::layoutSubviews() {
    CGRect bounds = send(this, ::msg::bounds);
    double y = 12;
    for (WGShortLookStyleButton* button : {editButton_.get(), newWidgetsButton_.get()}) {
        CGSize size = send(button, ::msg::sizeThatFits, bounds.size);
        send(button, ::msg::setFrame, CGRectMake((bounds.size.width - size.width) / 2, y, size.width, size.height));
        y += size.height + 8;
    }
}

// WGWidgetListView

Class* WGWidgetListView::staticClass() {
    static Class* cls = defineClass<WGWidgetListView>("WGWidgetListView", UIView::staticClass(), [](Class* c) {
        addMethod(c, ::msg::initWithFrame, implementation<&WGWidgetListView::initWithFrame>);
        addMethod(c, ::msg::layoutSubviews, implementation<&WGWidgetListView::layoutSubviews>);
        c->addIvar("_footerView", &WGWidgetListView::footerView_);
    });
    return cls;
}

Ref<UIView> WGWidgetListView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), ::msg::initWithFrame, frame);
    if (!self) return self;
    footerView_ = UIView::create<WGWidgetListFooterView>();
    send(this, ::msg::addSubview, footerView_.get());
    return self;
}

void WGWidgetListView::addWidgetView(WGWidgetShortLookView* card) {
    cards_.push_back(card);
    send(card, sb::willMoveToSuperview);
    send(this, ::msg::insertSubviewBelowSubview, static_cast<UIView*>(card), footerView_.get());
    send(this, ::msg::setNeedsLayout);
}

void WGWidgetListView::layoutSubviews() {
    CGRect bounds = send(this, ::msg::bounds);
    constexpr double spacing = 8;
    double y = 0;
    for (auto& card : cards_) {
        send(card, ::msg::setFrame, CGRectMake(0, y, bounds.size.width, card->preferredHeight()));
        y += card->preferredHeight() + spacing;
    }
    CGSize footer = send(footerView_, ::msg::sizeThatFits, bounds.size);
    send(footerView_, ::msg::setFrame, CGRectMake(0, y, bounds.size.width, footer.height));
}
