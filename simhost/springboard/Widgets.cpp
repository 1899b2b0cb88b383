/*
 * Builds the today page as a column: a list view stacks widget cards from the top and puts a
 * footer with two buttons after them. Each class registers its methods and fields with the runtime
 * the first time its staticClass runs, and the views then mostly talk through messages. A card
 * gets its rows, icon and attribution when it is created, and layout alone decides which rows
 * show. A long press flips the card's flag, which changes its preferred height; the list then
 * moves the cards below, and the card fits its rows to the new space.
 */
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
// The action of the card's long press. The colon in the selector means that the recognizer is
// passed along, and the handler needs it to read the gesture's state.
const Message<void(id)> showMorePress{"_handleShowMorePress:"};
constexpr double kAttributionHeight = 20;
constexpr double kButtonHeight = 36;
// Room for both footer buttons: 12 above, 36 for the first, a gap of 8 and 36 for the second make
// 92, which leaves 8 below.
constexpr double kFooterHeight = 100;
constexpr unsigned long kButtonMaterialStyle = 1;
constexpr double kRowHeight = 22;
constexpr double kLeadWidth = 52;

// What a widget shows, by its title: the host's own sample content. A
// widget it has none for says so in one row.
struct ContentLine {
    // Both pointers refer to string literals, so copies of a line stay valid for the life of the
    // program.
    const char* lead;
    const char* line;
};
// Answers a copy of the rows. The title has to match exactly, case included: "Weather" finds three
// rows, while "weather" gets the single fallback row.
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
    // The static local makes the definition run once, on the first call. Asking for the parent's
    // class in the arguments makes sure the parent is defined before this one.
    static Class* cls = defineClass<WGWidgetInfo>("WGWidgetInfo", Object::staticClass(),
                                                  [](Class* c) { c->addIvar("_displayName", &WGWidgetInfo::displayName_); });
    return cls;
}

// The name is stored without a C++ accessor; it is exposed under the ivar name registered above.
Ref<WGWidgetInfo> WGWidgetInfo::create(const std::string& displayName) {
    Ref<WGWidgetInfo> info = make<WGWidgetInfo>();
    info->displayName_ = NSString::from(displayName);
    return info;
}

// WGWidgetAttributionView

Class* WGWidgetAttributionView::staticClass() {
    static Class* cls = defineClass<WGWidgetAttributionView>("WGWidgetAttributionView", UIView::staticClass(), [](Class* c) {
        // Registration ties the selector to the C++ method. A method left out here can still be
        // called from C++, but a message would not reach this class's version of it.
        addMethod(c, sb::initWithWidgetAttributedString, implementation<&WGWidgetAttributionView::initWithWidgetAttributedString>);
        addMethod(c, sdk::layoutSubviews, implementation<&WGWidgetAttributionView::layoutSubviews>);
        c->addIvar("_label", &WGWidgetAttributionView::label_);
    });
    return cls;
}

// Takes either an attributed or a plain string, despite the selector's name; an object of another
// type leaves the label empty. The frame starts at zero because the card sets it during its own
// layout.
Ref<Object> WGWidgetAttributionView::initWithWidgetAttributedString(id attributedString) {
    // Names this class, not the receiver's own, as the place to start from, so that the search
    // goes on at the parent even when the receiver is a subclass.
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, CGRectZero);
    if (!self) return self;
    label_ = springboard::makeLabel("", 12, UIColor::white(1, 0.6).get());
    if (auto* text = dynamic_cast<NSAttributedString*>(attributedString)) send(label_, sdk::setAttributedText, text);
    else if (auto* plain = dynamic_cast<NSString*>(attributedString)) send(label_, sdk::setText, plain);
    send(this, sdk::addSubview, static_cast<UIView*>(label_.get()));
    return self;
}

void WGWidgetAttributionView::layoutSubviews() { send(label_, sdk::setFrame, send(this, sdk::bounds)); }

// WGWidgetShortLookView

Class* WGWidgetShortLookView::staticClass() {
    // The selectors listed here include the long press action, which the recognizer finds by
    // selector. preferredHeight is not among them: the list calls it directly as C++.
    static Class* cls = defineClass<WGWidgetShortLookView>("WGWidgetShortLookView", NCShortLookView::staticClass(), [](Class* c) {
        using V = WGWidgetShortLookView;
        addMethod(c, sb::widget, implementation<&V::widget>);
        addMethod(c, sb::isShowingMoreContent, implementation<&V::isShowingMoreContent>);
        addMethod(c, sb::setShowingMoreContent, implementation<&V::setShowingMoreContent>);
        addMethod(c, sdk::didMoveToSuperview, implementation<&V::didMoveToSuperview>);
        addMethod(c, showMorePress, implementation<&V::handleShowMorePress>);
        addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
        c->addIvar("_widget", &V::widget_);
        c->addIvar("_contentView", &V::contentView_);
        c->addIvar("_attributionView", &V::attributionView_);
        c->addIvar("_showingMoreContent", &V::showingMoreContent_);
    });
    return cls;
}

// Builds a complete card. The title alone picks the heading, the icon and the sample rows; the
// widget object is just kept for the widget getter to return.
Ref<WGWidgetShortLookView> WGWidgetShortLookView::create(WGWidgetInfo* widget, const std::string& title) {
    // The cast is unchecked, so the initializer has to answer an object of this class.
    Ref<WGWidgetShortLookView> card = static_ref_cast<WGWidgetShortLookView>(
        send(send(staticClass(), objc::msg::alloc), sb::initWithMaterialSettings, nullptr));
    card->widget_ = widget;
    send(card, sb::setTitle, NSString::from(title).get());
    send(card, sb::setIcon, springboard::applicationIcon(title).get());
    card->contentView_ = UIView::create();
    send(card, sdk::addSubview, card->contentView_.get());
    // All rows are made now, even those that do not fit the compact card; layoutSubviews shows or
    // hides them later. This way, growing the card needs no new labels.
    for (const ContentLine& content : contentOf(title)) {
        ContentRow row{springboard::makeLabel(content.lead, 13, UIColor::white(1, 0.75).get()),
                       springboard::makeLabel(content.line, 15, UIColor::white(1, 1).get())};
        send(card->contentView_, sdk::addSubview, static_cast<UIView*>(row.lead.get()));
        send(card->contentView_, sdk::addSubview, static_cast<UIView*>(row.line.get()));
        card->rows_.push_back(std::move(row));
    }
    // A plain string is passed, so the initializer takes its setText branch. For "Weather" the
    // line reads "Weather · Widget".
    Ref<Object> attribution = send(send(WGWidgetAttributionView::staticClass(), objc::msg::alloc),
                                   sb::initWithWidgetAttributedString, NSString::from(title + " · Widget").get());
    card->attributionView_ = dynamic_ref_cast<WGWidgetAttributionView>(attribution);
    send(card, sdk::addSubview, static_cast<UIView*>(card->attributionView_.get()));
    return card;
}

// The flag is stored first because preferredHeight reads it when the list lays out again. The
// superview is marked as well as the card, since a change from 110 to 220 points also moves what
// stands below. A card without a superview marks just itself.
void WGWidgetShortLookView::setShowingMoreContent(bool showing) {
    showingMoreContent_ = showing;
    if (Ref<UIView> list = superview()) send(list, sdk::setNeedsLayout);
    send(this, sdk::setNeedsLayout);
}

void WGWidgetShortLookView::didMoveToSuperview() {
    // This is also called when the card leaves its superview, and then there is nothing to attach.
    if (!superview()) return;
    Ref<UILongPressGestureRecognizer> press = static_ref_cast<UILongPressGestureRecognizer>(
        send(send(UILongPressGestureRecognizer::staticClass(), objc::msg::alloc), sdk::initWithTargetAction,
             static_cast<id>(this), showMorePress.sel()));
    send(press, sdk::setMinimumPressDuration, 0.5);
    send(this, sdk::addGestureRecognizer, static_cast<UIGestureRecognizer*>(press.get()));
}

void WGWidgetShortLookView::handleShowMorePress(id recognizer) {
    // A long press reports its start, its movements and its end through the same action. Acting on
    // the start alone gives one toggle per press; otherwise lifting the finger could undo it.
    if (send(recognizer, sdk::gestureState) != UIGestureRecognizerStateBegan) return;
    // Both the read and the write go through messages, so an implementation replaced in the
    // runtime takes part in the toggle.
    send(this, sb::setShowingMoreContent, !send(this, sb::isShowingMoreContent));
}

// Splits the body into the rows above and a strip of 20 points for the attribution at the bottom.
// The superclass goes first, so its own parts are handled before the card's are placed.
void WGWidgetShortLookView::layoutSubviews() {
    sendSuper(this, staticClass(), sdk::layoutSubviews);
    CGRect body = bodyFrame();
    // The lower limit of zero keeps the height from going negative when the body is shorter than
    // the attribution strip. A body of 70 points leaves 50 for the rows.
    send(contentView_, sdk::setFrame, CGRectMake(body.origin.x, body.origin.y, body.size.width,
                                                 std::max(0.0, body.size.height - kAttributionHeight)));
    send(attributionView_, sdk::setFrame,
         CGRectMake(12, body.origin.y + body.size.height - kAttributionHeight, body.size.width - 24, kAttributionHeight));
    // As many rows as fit, from the top; the others wait for more room.
    CGRect content = send(contentView_, sdk::bounds);
    // With 50 points of content, row 0 spans 4 to 26 and row 1 spans 26 to 48, so both show; row 2
    // would end at 70 and is hidden. Hidden rows get their frames too.
    for (size_t i = 0; i < rows_.size(); ++i) {
        double y = 4 + static_cast<double>(i) * kRowHeight;
        bool fits = y + kRowHeight <= content.size.height;
        send(rows_[i].lead, sdk::setHidden, !fits);
        send(rows_[i].line, sdk::setHidden, !fits);
        send(rows_[i].lead, sdk::setFrame, CGRectMake(12, y, kLeadWidth, kRowHeight));
        // The line starts after the lead column, at x = 64, and stops 12 points before the right
        // edge. In a content view 300 wide that makes it 224 wide; a very narrow view gives zero,
        // not a negative width.
        send(rows_[i].line, sdk::setFrame,
             CGRectMake(12 + kLeadWidth, y, std::max(0.0, content.size.width - 24 - kLeadWidth), kRowHeight));
    }
}

// WGShortLookStyleButton

Class* WGShortLookStyleButton::staticClass() {
    // willMoveToSuperview is registered although its body is empty, so the footer's explicit
    // message finds an implementation here.
    static Class* cls = defineClass<WGShortLookStyleButton>("WGShortLookStyleButton", UIView::staticClass(), [](Class* c) {
        using B = WGShortLookStyleButton;
        addMethod(c, sb::setBackgroundView, implementation<&B::setBackgroundView>);
        addMethod(c, sb::configureBackgroundViewIfNecessary, implementation<&B::configureBackgroundViewIfNecessary>);
        addMethod(c, sb::setBackgroundViewCornerRadius, implementation<&B::setBackgroundViewCornerRadius>);
        addMethod(c, sb::configureMaskIfNecessary, implementation<&B::configureMaskIfNecessary>);
        addMethod(c, sb::layoutTitleLabel, implementation<&B::layoutTitleLabel>);
        addMethod(c, sdk::sizeThatFits, implementation<&B::sizeThatFits>);
        addMethod(c, sb::willMoveToSuperview, implementation<&B::willMoveToSuperview>);
        addMethod(c, sdk::layoutSubviews, implementation<&B::layoutSubviews>);
        c->addIvar("_titleLabel", &B::titleLabel_);
        c->addIvar("_backgroundView", &B::backgroundView_);
        c->addIvar("_dimension", &B::dimension_);
        c->addIvar("_backgroundCornerRadius", &B::backgroundCornerRadius_);
    });
    return cls;
}

// Only the title is added here. The background comes with the first layout, unless one has been
// set before then.
Ref<WGShortLookStyleButton> WGShortLookStyleButton::create(const std::string& title) {
    Ref<WGShortLookStyleButton> button = UIView::create<WGShortLookStyleButton>();
    button->titleLabel_ = springboard::makeLabel(title, 14, UIColor::white(1, 1).get(), UIFontWeightMedium);
    send(button->titleLabel_, sdk::setTextAlignment, 1L);
    send(button, sdk::addSubview, static_cast<UIView*>(button->titleLabel_.get()));
    return button;
}

// The slot is passed by reference, so the shared helper updates the field itself. It inserts the
// view at the back, which keeps the title in front.
void WGShortLookStyleButton::setBackgroundView(UIView* view) {
    springboard::replaceBackgroundView(this, backgroundView_, view);
}

void WGShortLookStyleButton::configureBackgroundViewIfNecessary() {
    // Layout asks for this on every pass, so the check keeps an existing background, including one
    // set from outside, from being replaced.
    if (backgroundView_) return;
    Ref<Object> material = send(NCMaterialView::staticClass(), sb::materialViewWithStyleOptions, kButtonMaterialStyle);
    send(this, sb::setBackgroundView, dynamic_cast<UIView*>(material.get()));
}

// Keeps the radius in the field as well as applying it. A corner radius alone does not clip a
// layer's contents, which is why masking is turned on too.
void WGShortLookStyleButton::setBackgroundViewCornerRadius(double radius) {
    backgroundCornerRadius_ = radius;
    send(send(backgroundView_, sdk::layer), sdk::setCornerRadius, radius);
    send(send(backgroundView_, sdk::layer), sdk::setMasksToBounds, true);
}

void WGShortLookStyleButton::configureMaskIfNecessary() {
    // Half the height turns the ends into semicircles: a button 36 points high gets a radius of
    // 18.
    send(send(this, sdk::layer), sdk::setCornerRadius, send(this, sdk::bounds).size.height / 2);
}

void WGShortLookStyleButton::layoutTitleLabel() {
    CGRect bounds = send(this, sdk::bounds);
    // The width is boxed as a number object because the field is exposed as an object ivar. It is
    // the same width the label gets below: the button's less 12 on each side.
    dimension_ = NSNumber::withDouble(bounds.size.width - 24);
    send(titleLabel_, sdk::setFrame, CGRectMake(12, 0, bounds.size.width - 24, bounds.size.height));
}

// A pill a little wider than its title.
CGSize WGShortLookStyleButton::sizeThatFits(CGSize size) {
    CGSize title = send(titleLabel_, sdk::sizeThatFits, size);
    // Rounding up keeps a fractional width from cutting off the title. A title 30.2 wide gives 31
    // + 32 = 63; layoutTitleLabel then takes off 24, which leaves the label 39.
    return {std::ceil(title.width) + 32, kButtonHeight};
}

// The order matters: the background has to exist before its radius and frame are set. The frame is
// set on every pass because replaceBackgroundView fits it just when the view changes.
void WGShortLookStyleButton::layoutSubviews() {
    send(this, sb::configureBackgroundViewIfNecessary);
    send(this, sb::configureMaskIfNecessary);
    send(this, sb::setBackgroundViewCornerRadius, send(this, sdk::bounds).size.height / 2);
    send(backgroundView_, sdk::setFrame, send(this, sdk::bounds));
    send(this, sb::layoutTitleLabel);
}

// WGWidgetListFooterView

Class* WGWidgetListFooterView::staticClass() {
    static Class* cls = defineClass<WGWidgetListFooterView>("WGWidgetListFooterView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&WGWidgetListFooterView::initWithFrame>);
        addMethod(c, sdk::sizeThatFits, implementation<&WGWidgetListFooterView::sizeThatFits>);
        addMethod(c, sdk::layoutSubviews, implementation<&WGWidgetListFooterView::layoutSubviews>);
        c->addIvar("_editButton", &WGWidgetListFooterView::editButton_);
        c->addIvar("_newWidgetsButton", &WGWidgetListFooterView::newWidgetsButton_);
    });
    return cls;
}

// Creates both buttons before the first layout, which walks over the two fields without checking
// them.
Ref<UIView> WGWidgetListFooterView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    editButton_ = WGShortLookStyleButton::create("Edit");
    newWidgetsButton_ = WGShortLookStyleButton::create("1 New Widget Available");
    // The edit button comes first here and in layoutSubviews, where this order decides which one
    // is on top.
    for (WGShortLookStyleButton* button : {editButton_.get(), newWidgetsButton_.get()}) {
        send(button, sb::willMoveToSuperview);
        send(this, sdk::addSubview, static_cast<UIView*>(button));
    }
    // The device announces new widgets only after an application that
    // brings one is installed, which never happens on the simulated device:
    // the button is there and laid out, but hidden, as on a device with none.
    send(newWidgetsButton_, sdk::setHidden, true);
    return self;
}

// Takes the offered width as it is. The height stays the same whether or not the second button is
// hidden.
CGSize WGWidgetListFooterView::sizeThatFits(CGSize size) { return {size.width, kFooterHeight}; }

void WGWidgetListFooterView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    double y = 12;
    for (WGShortLookStyleButton* button : {editButton_.get(), newWidgetsButton_.get()}) {
        CGSize size = send(button, sdk::sizeThatFits, bounds.size);
        // Each button is centred at its own width: one 63 wide in a footer of 320 starts at x =
        // 128.5. A hidden button is placed like a visible one.
        send(button, sdk::setFrame, CGRectMake((bounds.size.width - size.width) / 2, y, size.width, size.height));
        y += size.height + 8;
    }
}

// WGWidgetListView

Class* WGWidgetListView::staticClass() {
    static Class* cls = defineClass<WGWidgetListView>("WGWidgetListView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&WGWidgetListView::initWithFrame>);
        addMethod(c, sdk::layoutSubviews, implementation<&WGWidgetListView::layoutSubviews>);
        c->addIvar("_footerView", &WGWidgetListView::footerView_);
    });
    return cls;
}

// The footer is added at once, so that addWidgetView has a sibling to insert the cards below.
Ref<UIView> WGWidgetListView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    footerView_ = UIView::create<WGWidgetListFooterView>();
    send(this, sdk::addSubview, footerView_.get());
    return self;
}

// The order of calls is the order down the page, and the list keeps its own reference to the card.
// No check is made for a card already in the list, so add each one once.
void WGWidgetListView::addWidgetView(WGWidgetShortLookView* card) {
    cards_.push_back(card);
    send(card, sb::willMoveToSuperview);
    // Below means behind in the drawing order, not lower on the page; the position comes from
    // layoutSubviews.
    send(this, sdk::insertSubviewBelowSubview, static_cast<UIView*>(card), footerView_.get());
    send(this, sdk::setNeedsLayout);
}

// Stacks the cards by their current preferred heights, 8 points apart. With an expanded card and
// then a compact one, they start at 0 and 228 and the footer at 346. With no cards the footer
// starts at the top.
void WGWidgetListView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    constexpr double spacing = 8;
    double y = 0;
    for (auto& card : cards_) {
        send(card, sdk::setFrame, CGRectMake(0, y, bounds.size.width, card->preferredHeight()));
        y += card->preferredHeight() + spacing;
    }
    CGSize footer = send(footerView_, sdk::sizeThatFits, bounds.size);
    send(footerView_, sdk::setFrame, CGRectMake(0, y, bounds.size.width, footer.height));
}
