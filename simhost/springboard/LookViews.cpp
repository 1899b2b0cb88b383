/*
 * Draws notification cards in two forms: a short look with frosted material, light overlays and a
 * small header, and a long look with an opaque header bar above a white body. Both use the same
 * two pieces, a header row with icon, title and time, and a text area with labels stacked from the
 * top. The short look makes its header and text area at initialisation and its background and
 * overlays at layout. The long look makes its pieces at layout, so it stores the icon, title and
 * texts it is given until then.
 */
#include "simhost/springboard/LookViews.h"

#include "foundation/NSString.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIImage.h"
#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"

using namespace objc;
namespace sb = springboard::msg;

namespace {
constexpr double kLineHeight = 20;
constexpr double kIconSize = 20;
// Applications ship square icons; the host rounds them where it shows them.
constexpr double kIconCornerRadius = kIconSize * 0.22;
// The host's material for cards: the light frost.
constexpr unsigned long kCardMaterialStyle = 1;
constexpr double kLongLookHeaderHeight = 44;

// The card's texts on its light frost: the message in black, the header's
// application name and time in the material's secondary grey.
UIColor* darkText() {
    // The static reference owns the colour for the life of the process, so the raw pointer
    // returned stays valid.
    static Ref<UIColor> color = UIColor::white(0, 1);
    return color.get();
}
UIColor* secondaryText() {
    static Ref<UIColor> color = UIColor::rgb(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.6);
    return color.get();
}
} // namespace

// NCLookHeaderContentView

Class* NCLookHeaderContentView::staticClass() {
    // The registration block runs once, on the first call; later calls return the stored class. A
    // method has to be added here to be reachable by message.
    static Class* cls = defineClass<NCLookHeaderContentView>("NCLookHeaderContentView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::initWithFrame, implementation<&NCLookHeaderContentView::initWithFrame>);
        addMethod(c, sdk::layoutSubviews, implementation<&NCLookHeaderContentView::layoutSubviews>);
        c->addIvar("_iconView", &NCLookHeaderContentView::iconView_);
        c->addIvar("_titleLabel", &NCLookHeaderContentView::titleLabel_);
        c->addIvar("_dateLabel", &NCLookHeaderContentView::dateLabel_);
    });
    return cls;
}

Ref<UIView> NCLookHeaderContentView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    iconView_ = UIView::create<UIImageView>();
    send(send(iconView_, sdk::layer), sdk::setCornerRadius, kIconCornerRadius);
    // The corner radius alone does not clip the image; masking makes the rounding take effect on
    // the square icon.
    send(send(iconView_, sdk::layer), sdk::setMasksToBounds, true);
    titleLabel_ = springboard::makeLabel("", 13, secondaryText());
    dateLabel_ = springboard::makeLabel("now", 13, secondaryText());
    send(dateLabel_, sdk::setTextAlignment, 2L);
    for (UIView* view : {static_cast<UIView*>(iconView_.get()), static_cast<UIView*>(titleLabel_.get()),
                         static_cast<UIView*>(dateLabel_.get())})
        send(this, sdk::addSubview, view);
    return self;
}

void NCLookHeaderContentView::setIcon(UIImage* icon) { send(iconView_, sdk::setImage, icon); }
void NCLookHeaderContentView::setTitle(NSString* title) { send(titleLabel_, sdk::setText, title); }

// Centres the row vertically, with the title filling what the icon and time leave. At 375 by 44, y
// is 12, the icon spans 10 to 30, the title 38 to 305 and the time 305 to 365, which leaves 10 at
// the right.
void NCLookHeaderContentView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    double y = (bounds.size.height - kIconSize) / 2;
    send(iconView_, sdk::setFrame, CGRectMake(10, y, kIconSize, kIconSize));
    send(titleLabel_, sdk::setFrame, CGRectMake(38, y, bounds.size.width - 38 - 70, kIconSize));
    send(dateLabel_, sdk::setFrame, CGRectMake(bounds.size.width - 70, y, 60, kIconSize));
}

// NCNotificationContentView

Class* NCNotificationContentView::staticClass() {
    static Class* cls = defineClass<NCNotificationContentView>("NCNotificationContentView", UIView::staticClass(), [](Class* c) {
        using V = NCNotificationContentView;
        addMethod(c, sdk::initWithFrame, implementation<&V::initWithFrame>);
        // layoutSubviews asks for the insets through this message, so a subclass or a replaced
        // method can change them.
        addMethod(c, sb::contentInsetsForShortLook, implementation<&V::contentInsetsForShortLook>);
        addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
        addMethod(c, sb::primaryLabel, implementation<&V::primaryLabel>);
        addMethod(c, sb::outgoingPrimaryLabel, implementation<&V::outgoingPrimaryLabel>);
        addMethod(c, sb::primarySubtitleLabel, implementation<&V::primarySubtitleLabel>);
        addMethod(c, sb::outgoingPrimarySubtitleLabel, implementation<&V::outgoingPrimarySubtitleLabel>);
        addMethod(c, sb::secondaryLabel, implementation<&V::secondaryLabel>);
        addMethod(c, sb::outgoingSecondaryLabel, implementation<&V::outgoingSecondaryLabel>);
        c->addIvar("_primaryLabel", &V::primaryLabel_);
        c->addIvar("_outgoingPrimaryLabel", &V::outgoingPrimaryLabel_);
        c->addIvar("_primarySubtitleLabel", &V::primarySubtitleLabel_);
        c->addIvar("_outgoingPrimarySubtitleLabel", &V::outgoingPrimarySubtitleLabel_);
        c->addIvar("_secondaryLabel", &V::secondaryLabel_);
        c->addIvar("_outgoingSecondaryLabel", &V::outgoingSecondaryLabel_);
    });
    return cls;
}

Ref<UIView> NCNotificationContentView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    primaryLabel_ = springboard::makeLabel("", 15, darkText(), UIFontWeightSemibold);
    primarySubtitleLabel_ = springboard::makeLabel("", 15, darkText());
    secondaryLabel_ = springboard::makeLabel("", 15, darkText());
    send(secondaryLabel_, sdk::setNumberOfLines, 4L);
    outgoingPrimaryLabel_ = springboard::makeLabel("", 15, darkText(), UIFontWeightSemibold);
    outgoingPrimarySubtitleLabel_ = springboard::makeLabel("", 15, darkText());
    outgoingSecondaryLabel_ = springboard::makeLabel("", 15, darkText());
    // The outgoing labels start invisible, or they would draw over the current text: both labels
    // of a pair get the same frame.
    for (UILabel* outgoing : {outgoingPrimaryLabel_.get(), outgoingPrimarySubtitleLabel_.get(), outgoingSecondaryLabel_.get()})
        send(outgoing, sdk::setAlpha, 0.0);
    for (UILabel* label : {primaryLabel_.get(), outgoingPrimaryLabel_.get(), primarySubtitleLabel_.get(),
                           outgoingPrimarySubtitleLabel_.get(), secondaryLabel_.get(), outgoingSecondaryLabel_.get()})
        send(this, sdk::addSubview, static_cast<UIView*>(label));
    return self;
}

// Writes the incoming labels and leaves the outgoing ones alone. The new layout is needed because
// the subtitle's presence and the message's length decide the frames.
void NCNotificationContentView::setTexts(const std::string& primary, const std::string& subtitle,
                                         const std::string& secondary) {
    send(primaryLabel_, sdk::setText, NSString::from(primary).get());
    send(primarySubtitleLabel_, sdk::setText, NSString::from(subtitle).get());
    send(secondaryLabel_, sdk::setText, NSString::from(secondary).get());
    send(this, sdk::setNeedsLayout);
}

// Stacks title, subtitle and message inside the insets. For an area from y 10 with height 80 and
// no subtitle, the title takes 10 to 30 and the message has 60 left: needing 36 it gets 36,
// needing 72 it gets 60. A subtitle moves the message down to 50 and leaves it 40.
void NCNotificationContentView::layoutSubviews() {
    CGRect area = UIEdgeInsetsInsetRect(send(this, sdk::bounds), send(this, sb::contentInsetsForShortLook));
    double y = area.origin.y;
    // Moves y down by the height it used, so the order of the calls is the order on screen.
    auto place = [&](UILabel* incoming, UILabel* outgoing, double height) {
        CGRect frame = CGRectMake(area.origin.x, y, area.size.width, height);
        send(incoming, sdk::setFrame, frame);
        send(outgoing, sdk::setFrame, frame);
        y += height;
    };
    place(primaryLabel_.get(), outgoingPrimaryLabel_.get(), kLineHeight);
    // An empty subtitle gets no height, so the message moves up right under the title.
    bool hasSubtitle = !stringText(primarySubtitleLabel_->text().get()).empty();
    place(primarySubtitleLabel_.get(), outgoingPrimarySubtitleLabel_.get(), hasSubtitle ? kLineHeight : 0);
    // The message takes the lines it needs, from just below the title: a
    // label centres its text in its frame, and a tall expanded notification
    // would otherwise float the message to the middle of its body.
    double room = std::max(0.0, area.origin.y + area.size.height - y);
    // The room is cut off at zero, so the label is not asked to fit a negative height when the
    // insets and titles use up the view.
    CGSize needed = send(secondaryLabel_, sdk::sizeThatFits, CGSizeMake(area.size.width, room));
    place(secondaryLabel_.get(), outgoingSecondaryLabel_.get(), std::min(room, needed.height));
}

// NCShortLookView

Class* NCShortLookView::staticClass() {
    static Class* cls = defineClass<NCShortLookView>("NCShortLookView", UIView::staticClass(), [](Class* c) {
        using V = NCShortLookView;
        addMethod(c, sb::initWithMaterialSettings, implementation<&V::initWithMaterialSettings>);
        addMethod(c, sb::icon, implementation<&V::icon>);
        addMethod(c, sb::setIcon, implementation<&V::setIcon>);
        addMethod(c, sb::title, implementation<&V::title>);
        addMethod(c, sb::setTitle, implementation<&V::setTitle>);
        addMethod(c, sb::backgroundView, implementation<&V::backgroundView>);
        addMethod(c, sb::setBackgroundView, implementation<&V::setBackgroundView>);
        addMethod(c, sb::configureHeaderOverlayViewIfNecessary, implementation<&V::configureHeaderOverlayViewIfNecessary>);
        addMethod(c, sb::configureMainOverlayViewIfNecessary, implementation<&V::configureMainOverlayViewIfNecessary>);
        addMethod(c, sb::configureBackgroundViewIfNecessary, implementation<&V::configureBackgroundViewIfNecessary>);
        addMethod(c, sb::isHeaderHidden, implementation<&V::isHeaderHidden>);
        addMethod(c, sb::willMoveToSuperview, implementation<&V::willMoveToSuperview>);
        addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
        c->addIvar("_materialSettings", &V::materialSettings_);
        c->addIvar("_icon", &V::icon_);
        c->addIvar("_title", &V::title_);
        c->addIvar("_backgroundView", &V::backgroundView_);
        c->addIvar("_headerOverlayView", &V::headerOverlayView_);
        c->addIvar("_mainOverlayView", &V::mainOverlayView_);
        c->addIvar("_headerContentView", &V::headerContentView_);
        c->addIvar("_headerHidden", &V::headerHidden_);
    });
    return cls;
}

// Starts with an empty frame and leaves the sizes to layoutSubviews. The header goes in before
// addBodyViews, the step where the notification look adds its text area.
Ref<Object> NCShortLookView::initWithMaterialSettings(id settings) {
    Ref<Object> self = sendSuper(this, staticClass(), sdk::initWithFrame, CGRectZero);
    if (!self) return self;
    materialSettings_ = settings;
    headerContentView_ = UIView::create<NCLookHeaderContentView>();
    send(this, sdk::addSubview, static_cast<UIView*>(headerContentView_.get()));
    // Clipping lets the rounded corners cut the background and overlays as well, which are
    // rectangles reaching the edges.
    send(this, sdk::setClipsToBounds, true);
    send(send(this, sdk::layer), sdk::setCornerRadius, 10.0);
    addBodyViews();
    return self;
}

// The header view is used without a check, so initWithMaterialSettings has to have run before an
// icon or title is set.
void NCShortLookView::setIcon(UIImage* icon) {
    icon_ = icon;
    headerContentView_->setIcon(icon);
}

void NCShortLookView::setTitle(id title) {
    // Anything but a string becomes null here, which clears the title.
    title_ = dynamic_cast<NSString*>(title);
    headerContentView_->setTitle(title_.get());
}

void NCShortLookView::setBackgroundView(UIView* view) {
    springboard::replaceBackgroundView(this, backgroundView_, view);
}

// Makes the default material just when no background is there, so one given earlier through
// setBackgroundView is kept.
void NCShortLookView::configureBackgroundViewIfNecessary() {
    if (backgroundView_) return;
    Ref<Object> material = send(NCMaterialView::staticClass(), sb::materialViewWithStyleOptions, kCardMaterialStyle);
    send(this, sb::setBackgroundView, dynamic_cast<UIView*>(material.get()));
}

void NCShortLookView::configureHeaderOverlayViewIfNecessary() {
    if (headerOverlayView_) return;
    headerOverlayView_ = UIView::create();
    send(headerOverlayView_, sdk::setBackgroundColor, UIColor::white(1, 0.5).get());
    // Placed under the header content, so it lightens the material without washing out the icon
    // and title.
    send(this, sdk::insertSubviewBelowSubview, headerOverlayView_.get(), static_cast<UIView*>(headerContentView_.get()));
}

void NCShortLookView::configureMainOverlayViewIfNecessary() {
    if (mainOverlayView_) return;
    mainOverlayView_ = UIView::create();
    send(mainOverlayView_, sdk::setBackgroundColor, UIColor::white(1, 0.7).get());
    // Goes below the header content too. The text area was added after the header, so it stays
    // above this overlay and the message is not veiled.
    send(this, sdk::insertSubviewBelowSubview, mainOverlayView_.get(), static_cast<UIView*>(headerContentView_.get()));
}

// The part under the header, or the whole view when the header is hidden. It reads the flag cached
// by layoutSubviews, not isHeaderHidden itself, so its answer is as old as the last layout. A view
// shorter than the header gives height zero.
CGRect NCShortLookView::bodyFrame() {
    CGRect bounds = send(this, sdk::bounds);
    double top = headerHidden_ ? 0 : kHeaderHeight;
    return CGRectMake(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top));
}

// Background and overlays are made here on demand and survive later passes, since each configure
// method returns at once if its view exists. The hidden flag is refreshed before bodyFrame is
// called, which depends on it.
void NCShortLookView::layoutSubviews() {
    send(this, sb::configureBackgroundViewIfNecessary);
    send(this, sb::configureHeaderOverlayViewIfNecessary);
    send(this, sb::configureMainOverlayViewIfNecessary);
    headerHidden_ = send(this, sb::isHeaderHidden);
    CGRect bounds = send(this, sdk::bounds);
    CGRect header = CGRectMake(0, 0, bounds.size.width, kHeaderHeight);
    send(backgroundView_, sdk::setFrame, bounds);
    send(headerOverlayView_, sdk::setFrame, header);
    send(headerOverlayView_, sdk::setHidden, headerHidden_);
    send(headerContentView_, sdk::setFrame, header);
    send(headerContentView_, sdk::setHidden, headerHidden_);
    send(mainOverlayView_, sdk::setFrame, bodyFrame());
}

// NCNotificationShortLookView

Class* NCNotificationShortLookView::staticClass() {
    static Class* cls = defineClass<NCNotificationShortLookView>(
        "NCNotificationShortLookView", NCShortLookView::staticClass(), [](Class* c) {
            using V = NCNotificationShortLookView;
            addMethod(c, sb::notificationContentView, implementation<&V::notificationContentView>);
            addMethod(c, sb::configureNotificationContentViewIfNecessary,
                      implementation<&V::configureNotificationContentViewIfNecessary>);
            addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
            c->addIvar("_notificationContentView", &V::notificationContentView_);
        });
    return cls;
}

// Keeps copies, because the configure step takes no arguments and runs again at each layout.
void NCNotificationShortLookView::setTexts(const std::string& primary, const std::string& secondary) {
    primaryText_ = primary;
    secondaryText_ = secondary;
    send(this, sb::configureNotificationContentViewIfNecessary);
}

// The text area exists from the look's initialisation on, as on the device.
void NCNotificationShortLookView::addBodyViews() {
    // Added after the header content and not recreated later, so the other methods use it without
    // a check.
    notificationContentView_ = UIView::create<NCNotificationContentView>();
    send(this, sdk::addSubview, static_cast<UIView*>(notificationContentView_.get()));
}

// Unlike the configure methods of the base class, this one does its work on every call: it writes
// the stored texts again, with an empty subtitle.
void NCNotificationShortLookView::configureNotificationContentViewIfNecessary() {
    notificationContentView_->setTexts(primaryText_, "", secondaryText_);
}

void NCNotificationShortLookView::layoutSubviews() {
    // The base pass has to come first: it refreshes the hidden-header flag that bodyFrame uses
    // below. The other way round, the text would be placed by the previous state.
    sendSuper(this, staticClass(), sdk::layoutSubviews);
    send(this, sb::configureNotificationContentViewIfNecessary);
    send(notificationContentView_, sdk::setFrame, bodyFrame());
}

// NCNotificationLongLookView

Class* NCNotificationLongLookView::staticClass() {
    static Class* cls = defineClass<NCNotificationLongLookView>(
        "NCNotificationLongLookView", UIView::staticClass(), [](Class* c) {
            using V = NCNotificationLongLookView;
            addMethod(c, sb::icon, implementation<&V::icon>);
            addMethod(c, sb::setIcon, implementation<&V::setIcon>);
            addMethod(c, sb::title, implementation<&V::title>);
            addMethod(c, sb::setTitle, implementation<&V::setTitle>);
            addMethod(c, sb::configureHeaderClippingViewIfNecessary, implementation<&V::configureHeaderClippingViewIfNecessary>);
            addMethod(c, sb::configureHeaderContentViewIfNecessary, implementation<&V::configureHeaderContentViewIfNecessary>);
            addMethod(c, sb::configureNotificationContentViewIfNecessary,
                      implementation<&V::configureNotificationContentViewIfNecessary>);
            addMethod(c, sdk::layoutSubviews, implementation<&V::layoutSubviews>);
            c->addIvar("_icon", &V::icon_);
            c->addIvar("_title", &V::title_);
            c->addIvar("_headerClippingView", &V::headerClippingView_);
            c->addIvar("_headerContentView", &V::headerContentView_);
            c->addIvar("_notificationContentView", &V::notificationContentView_);
        });
    return cls;
}

// Stored in any case: before the first layout there is no header view, and
// configureHeaderContentViewIfNecessary hands the icon over when it makes one. The title below
// works the same way.
void NCNotificationLongLookView::setIcon(UIImage* icon) {
    icon_ = icon;
    if (headerContentView_) headerContentView_->setIcon(icon);
}

void NCNotificationLongLookView::setTitle(id title) {
    title_ = dynamic_cast<NSString*>(title);
    if (headerContentView_) headerContentView_->setTitle(title_.get());
}

// Works before and after the first layout: the stored texts serve a text area made later, and an
// existing one is updated at once.
void NCNotificationLongLookView::setTexts(const std::string& primary, const std::string& secondary) {
    primaryText_ = primary;
    secondaryText_ = secondary;
    if (notificationContentView_) notificationContentView_->setTexts(primary, "", secondary);
}

void NCNotificationLongLookView::configureHeaderClippingViewIfNecessary() {
    if (headerClippingView_) return;
    headerClippingView_ = UIView::create();
    send(headerClippingView_, sdk::setClipsToBounds, true);
    send(headerClippingView_, sdk::setBackgroundColor, UIColor::white(0.97, 1).get());
    send(this, sdk::addSubview, headerClippingView_.get());
}

void NCNotificationLongLookView::configureHeaderContentViewIfNecessary() {
    // Without the clipping view there is no parent to add to, so a call that comes too early does
    // nothing and can be repeated later.
    if (headerContentView_ || !headerClippingView_) return;
    headerContentView_ = UIView::create<NCLookHeaderContentView>();
    headerContentView_->setIcon(icon_.get());
    headerContentView_->setTitle(title_.get());
    send(headerClippingView_, sdk::addSubview, static_cast<UIView*>(headerContentView_.get()));
}

void NCNotificationLongLookView::configureNotificationContentViewIfNecessary() {
    if (notificationContentView_) return;
    notificationContentView_ = UIView::create<NCNotificationContentView>();
    send(notificationContentView_, sdk::setBackgroundColor, UIColor::white(1, 1).get());
    // Texts set before this view existed are applied here.
    notificationContentView_->setTexts(primaryText_, "", secondaryText_);
    send(this, sdk::addSubview, static_cast<UIView*>(notificationContentView_.get()));
}

// The clipping view must be made before the header content, which needs it as parent. At 375 by
// 300 the header takes the top 44 and the body the other 256; a view lower than 44 gets a body of
// height zero.
void NCNotificationLongLookView::layoutSubviews() {
    send(this, sb::configureHeaderClippingViewIfNecessary);
    send(this, sb::configureHeaderContentViewIfNecessary);
    send(this, sb::configureNotificationContentViewIfNecessary);
    CGRect bounds = send(this, sdk::bounds);
    CGRect header = CGRectMake(0, 0, bounds.size.width, kLongLookHeaderHeight);
    send(headerClippingView_, sdk::setFrame, header);
    // The same rectangle serves inside the clipping view, because that view starts at 0,0 and the
    // coordinates agree.
    send(headerContentView_, sdk::setFrame, header);
    send(notificationContentView_, sdk::setFrame,
         CGRectMake(0, kLongLookHeaderHeight, bounds.size.width, std::max(0.0, bounds.size.height - kLongLookHeaderHeight)));
}
