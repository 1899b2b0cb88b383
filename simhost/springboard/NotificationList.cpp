/*
 * Turns notification requests into rows on the lock screen. A posted request goes from the
 * dashboard controller to the priority list controller, which wraps a short look in a child
 * controller and a cell and stacks the cells in the order they came. The dashboard controller
 * tracks whether the list has content, and that flag sets the list's alpha and asks for a new
 * layout. Frames are not set on insertion: the two private views forward their layout passes to
 * their controllers, which place the list and then its cells. The dashboard's view must be loaded
 * before its inner list controller exists.
 */
#include "simhost/springboard/NotificationList.h"

#include "foundation/NSString.h"
#include "simhost/springboard/LookViews.h"
#include "simhost/springboard/MaterialViews.h"
#include "simhost/springboard/SpringboardSupport.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"

using namespace objc;
namespace sb = springboard::msg;

namespace {
constexpr double kCellSpacing = 8;
constexpr double kActionButtonWidth = 74;
constexpr double kListTop = 170;         // below the clock
constexpr double kListBottomInset = 80;  // above the call-to-action label
constexpr double kListSideInset = 8;
// Bit 2 is clear, so NCMaterialView gives the buttons its light variant.
constexpr unsigned long kActionButtonMaterialStyle = 1;

// The list controller's view: lays the list out where the controller
// suggests whenever the page lays it out.
class SBDashBoardNotificationListView : public UIView {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<SBDashBoardNotificationListView>(
            "SBDashBoardNotificationListView", UIView::staticClass(), [](Class* c) {
                addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardNotificationListView::layoutSubviews>);
            });
        return cls;
    }
    // Weak because the controller already holds this view; a strong reference back would keep both
    // alive for good. Once the controller is gone, layout does nothing.
    Weak<SBDashBoardNotificationListViewController> controller;
    void layoutSubviews() {
        if (Ref<SBDashBoardNotificationListViewController> owner = controller.lock()) owner->layoutListView();
    }
};

// The collection the cells sit in; lays them out top to bottom.
class NCNotificationListCollectionView : public UIView {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<NCNotificationListCollectionView>(
            "NCNotificationListCollectionView", UIView::staticClass(), [](Class* c) {
                addMethod(c, sdk::layoutSubviews, implementation<&NCNotificationListCollectionView::layoutSubviews>);
            });
        return cls;
    }
    // Weak for the same reason as in the list view above: the controller holds the view, not the
    // other way round.
    Weak<NCNotificationPriorityListViewController> controller;
    void layoutSubviews() {
        if (Ref<NCNotificationPriorityListViewController> owner = controller.lock()) owner->layoutCells();
    }
};
} // namespace

// NCNotificationRequest

Class* NCNotificationRequest::staticClass() {
    static Class* cls = defineClass<NCNotificationRequest>("NCNotificationRequest", Object::staticClass(), [](Class* c) {
        c->addIvar("_sectionIdentifier", &NCNotificationRequest::sectionIdentifier_);
        c->addIvar("_title", &NCNotificationRequest::title_);
        c->addIvar("_message", &NCNotificationRequest::message_);
        c->addIvar("_icon", &NCNotificationRequest::icon_);
    });
    return cls;
}

Ref<NCNotificationRequest> NCNotificationRequest::create(const std::string& app, const std::string& title,
                                                         const std::string& message, UIImage* icon) {
    // Each text is stored twice: as a std::string for the C++ accessors and as an NSString for the
    // named ivars. Code that changes one form must change the other, or the two kinds of reader
    // will disagree.
    Ref<NCNotificationRequest> request = make<NCNotificationRequest>();
    request->app_ = app;
    request->titleText_ = title;
    request->messageText_ = message;
    request->sectionIdentifier_ = NSString::from(app);
    request->title_ = NSString::from(title);
    request->message_ = NSString::from(message);
    request->icon_ = icon;
    return request;
}

// These return references into the request, so they are good only as long as the request lives.
const std::string& NCNotificationRequest::app() const { return app_; }
const std::string& NCNotificationRequest::title() const { return titleText_; }
const std::string& NCNotificationRequest::message() const { return messageText_; }

// NCNotificationListCellActionButton

Class* NCNotificationListCellActionButton::staticClass() {
    static Class* cls = defineClass<NCNotificationListCellActionButton>(
        "NCNotificationListCellActionButton", UIView::staticClass(), [](Class* c) {
            using B = NCNotificationListCellActionButton;
            addMethod(c, sb::backgroundView, implementation<&B::backgroundView>);
            addMethod(c, sb::setBackgroundView, implementation<&B::setBackgroundView>);
            addMethod(c, sb::customBackgroundView, implementation<&B::customBackgroundView>);
            addMethod(c, sb::setCustomBackgroundView, implementation<&B::setCustomBackgroundView>);
            addMethod(c, sb::configureBackgroundViewIfNecessary, implementation<&B::configureBackgroundViewIfNecessary>);
            addMethod(c, sb::willMoveToSuperview, implementation<&B::willMoveToSuperview>);
            addMethod(c, sdk::layoutSubviews, implementation<&B::layoutSubviews>);
            c->addIvar("_titleLabel", &B::titleLabel_);
            c->addIvar("_backgroundView", &B::backgroundView_);
            c->addIvar("_customBackgroundView", &B::customBackgroundView_);
        });
    return cls;
}

Ref<NCNotificationListCellActionButton> NCNotificationListCellActionButton::create(const std::string& title) {
    // No background is made here. The standard one arrives with the first layout pass, which
    // leaves a caller time to set a custom one before it.
    Ref<NCNotificationListCellActionButton> button = UIView::create<NCNotificationListCellActionButton>();
    button->titleLabel_ = springboard::makeLabel(title, 15, UIColor::white(0, 1).get());
    send(button->titleLabel_, sdk::setTextAlignment, 1L);
    send(button, sdk::addSubview, static_cast<UIView*>(button->titleLabel_.get()));
    // The corner radius alone would not cut the subviews; clipping makes the backgrounds follow
    // the rounded corners too.
    send(button, sdk::setClipsToBounds, true);
    send(send(button, sdk::layer), sdk::setCornerRadius, 10.0);
    return button;
}

void NCNotificationListCellActionButton::installBackground(Ref<UIView>& slot, UIView* view, long index) {
    // Setting the view already held must stop here, as going on would take it out of the button
    // and insert it again at a possibly different depth.
    if (slot.get() == view) return;
    send(slot, sdk::removeFromSuperview);
    // The slot is a reference to one of the two background fields, so this updates the button
    // itself. A null view has by now emptied the slot and removed the old background, and nothing
    // is inserted.
    slot = view;
    if (!view) return;
    send(view, sdk::setFrame, send(this, sdk::bounds));
    send(this, sdk::insertSubviewAtIndex, view, index);
}

void NCNotificationListCellActionButton::setBackgroundView(UIView* view) { installBackground(backgroundView_, view, 0); }

// A custom background sits above the standard one, below the title.
void NCNotificationListCellActionButton::setCustomBackgroundView(UIView* view) {
    // The order holds whichever background comes first. With the standard one present, the custom
    // one goes to index 1, right above it. Without it, the custom one takes index 0, and the
    // standard one, inserted later at 0, pushes it up: material, wash, title.
    installBackground(customBackgroundView_, view, backgroundView_ ? 1 : 0);
}

void NCNotificationListCellActionButton::configureBackgroundViewIfNecessary() {
    if (backgroundView_) return;
    Ref<Object> material = send(NCMaterialView::staticClass(), sb::materialViewWithStyleOptions, kActionButtonMaterialStyle);
    // Installing through the setter fills backgroundView_, which is what makes later calls return
    // early. If the material is not a UIView the cast gives null, the slot stays empty and the
    // next layout tries again.
    send(this, sb::setBackgroundView, dynamic_cast<UIView*>(material.get()));
}

void NCNotificationListCellActionButton::layoutSubviews() {
    // Comes before the frames are set so that a background made in this very pass is sized along
    // with the rest.
    send(this, sb::configureBackgroundViewIfNecessary);
    CGRect bounds = send(this, sdk::bounds);
    send(backgroundView_, sdk::setFrame, bounds);
    send(customBackgroundView_, sdk::setFrame, bounds);
    send(titleLabel_, sdk::setFrame, bounds);
}

// NCNotificationShortLookViewController

Class* NCNotificationShortLookViewController::staticClass() {
    static Class* cls = defineClass<NCNotificationShortLookViewController>(
        "NCNotificationShortLookViewController", UIViewController::staticClass(),
        [](Class* c) { c->addIvar("_notificationRequest", &NCNotificationShortLookViewController::request_); });
    return cls;
}

// NCNotificationListCell

Class* NCNotificationListCell::staticClass() {
    static Class* cls = defineClass<NCNotificationListCell>("NCNotificationListCell", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::layoutSubviews, implementation<&NCNotificationListCell::layoutSubviews>);
        c->addIvar("_contentViewController", &NCNotificationListCell::contentViewController_);
        c->addIvar("_hintLabel", &NCNotificationListCell::hintLabel_);
        c->addIvar("_actionsRevealed", &NCNotificationListCell::actionsRevealed_);
    });
    return cls;
}

// Expects a fresh cell, since it adds views without taking earlier ones out. The controller must
// already have its look as its view. Without a hint, hintLabel_ stays empty.
void NCNotificationListCell::setContent(NCNotificationShortLookViewController* controller, bool hint) {
    contentViewController_ = controller;
    Ref<UIView> shortLook = send(controller, sdk::view);
    // The look learns it is about to join a cell before it does.
    send(shortLook, sb::willMoveToSuperview);
    send(this, sdk::addSubview, shortLook.get());
    if (hint) {
        hintLabel_ = springboard::makeLabel("Press for more", 12, UIColor::white(1, 0.7).get());
        send(hintLabel_, sdk::setTextAlignment, 1L);
        send(this, sdk::addSubview, static_cast<UIView*>(hintLabel_.get()));
    }
}

NCNotificationShortLookView* NCNotificationListCell::shortLookView() const {
    Ref<UIView> view = send(contentViewController_, sdk::view);
    // Null when the controller's view is some other kind of view. The pointer is borrowed: the
    // controller's hold on its view keeps it valid after the local reference ends.
    return dynamic_cast<NCNotificationShortLookView*>(view.get());
}

void NCNotificationListCell::revealActions() {
    // Revealing is one way and happens once per cell; a second call would otherwise add another
    // pair of buttons.
    if (actionsRevealed_) return;
    actionsRevealed_ = true;
    for (const char* title : {"View", "Clear"}) {
        Ref<NCNotificationListCellActionButton> button = NCNotificationListCellActionButton::create(title);
        // Sent by hand before the button joins the cell, in the same order that setContent keeps
        // for the look.
        send(button, sb::willMoveToSuperview);
        // Each action brings a light wash of its own above the frosted
        // background.
        Ref<UIView> wash = UIView::create();
        send(wash, sdk::setBackgroundColor, UIColor::white(1, 0.35).get());
        send(button, sb::setCustomBackgroundView, wash.get());
        // Index 0 puts the button behind the short look, so it comes into sight as the look slides
        // away instead of covering it.
        send(this, sdk::insertSubviewAtIndex, static_cast<UIView*>(button.get()), 0L);
        // The vector's order, not the subview order, decides the places: View is laid out to the
        // left of Clear.
        actionButtons_.push_back(button);
    }
    send(this, sdk::setNeedsLayout);
}

void NCNotificationListCell::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    // A swiped row slides its look left to uncover the buttons.
    double reveal = actionsRevealed_ ? actionButtons_.size() * (kActionButtonWidth + kCellSpacing) : 0;
    send(shortLookView(), sdk::setFrame, CGRectMake(-reveal, 0, bounds.size.width, kShortLookHeight));
    double x = bounds.size.width - reveal + kCellSpacing;
    for (auto& button : actionButtons_) {
        send(button, sdk::setFrame, CGRectMake(x, 0, kActionButtonWidth, kShortLookHeight));
        x += kActionButtonWidth + kCellSpacing;
    }
    // The hint sits under the look and keeps its place when the look slides.
    send(hintLabel_, sdk::setFrame, CGRectMake(0, kShortLookHeight, bounds.size.width, kHintHeight));
}

// NCNotificationPriorityListViewController

Class* NCNotificationPriorityListViewController::staticClass() {
    static Class* cls = defineClass<NCNotificationPriorityListViewController>(
        "NCNotificationPriorityListViewController", UIViewController::staticClass(), [](Class* c) {
            using C = NCNotificationPriorityListViewController;
            addMethod(c, sdk::loadView, implementation<&C::loadView>);
            addMethod(c, sb::shouldAddHintTextForNotificationViewController,
                      implementation<&C::shouldAddHintTextForNotificationViewController>);
            c->addIvar("_hintAnswers", &C::hintAnswers_);
        });
    return cls;
}

void NCNotificationPriorityListViewController::loadView() {
    Ref<NCNotificationListCollectionView> view = UIView::create<NCNotificationListCollectionView>();
    view->controller = this;
    // Cells are stacked without regard to the list's height, so those that run past its bottom
    // edge are cut off here.
    send(view, sdk::setClipsToBounds, true);
    send(this, sdk::setView, static_cast<UIView*>(view.get()));
}

// Builds the whole row for one request: look, controller, then cell. Requests are not compared
// with those already listed, so posting the same one twice gives two rows.
void NCNotificationPriorityListViewController::insertRequest(NCNotificationRequest* request) {
    // The cast is unchecked, so the initialiser has to return a notification short look.
    Ref<NCNotificationShortLookView> look = static_ref_cast<NCNotificationShortLookView>(send(
        send(NCNotificationShortLookView::staticClass(), objc::msg::alloc), sb::initWithMaterialSettings, nullptr));
    send(look, sb::setTitle, NSString::from(request->app()).get());
    send(look, sb::setIcon, request->icon());
    look->setTexts(request->title(), request->message());

    Ref<NCNotificationShortLookViewController> controller = make<NCNotificationShortLookViewController>();
    controller->setRequest(request);
    // Has to come before setContent, which asks the controller for its view and puts that view in
    // the cell.
    send(controller, sdk::setView, static_cast<UIView*>(look.get()));
    send(this, sdk::addChildViewController, static_cast<UIViewController*>(controller.get()));

    // Asked by message, so a method installed in place of the class's own is the one that answers.
    // Only a yes adds to hintAnswers_.
    bool hint = send(this, sb::shouldAddHintTextForNotificationViewController, controller.get());
    if (hint) ++hintAnswers_;
    Ref<NCNotificationListCell> cell = UIView::create<NCNotificationListCell>();
    cell->setContent(controller.get(), hint);
    Ref<UIView> list = send(this, sdk::view);
    send(list, sdk::addSubview, static_cast<UIView*>(cell.get()));
    // Cells are appended, and layoutCells walks this vector, so the newest notification is at the
    // bottom.
    cells_.push_back(cell);
    send(list, sdk::setNeedsLayout);
}

void NCNotificationPriorityListViewController::removeAllRequests() {
    for (auto& cell : cells_) {
        // The child controller is reached through its cell, so both are detached before cells_ is
        // cleared. hintAnswers_ keeps its total across removals.
        send(cell->contentViewController(), sdk::removeFromParentViewController);
        send(cell, sdk::removeFromSuperview);
    }
    cells_.clear();
}

void NCNotificationPriorityListViewController::layoutCells() {
    Ref<UIView> list = send(this, sdk::view);
    double width = send(list, sdk::bounds).size.width, y = 0;
    for (auto& cell : cells_) {
        send(cell, sdk::setFrame, CGRectMake(0, y, width, cell->preferredHeight()));
        // Rows may differ in height, so y is a running sum. Heights of 60 and 80, for example, put
        // the second cell at 68 and a third at 156.
        y += cell->preferredHeight() + kCellSpacing;
    }
}

// SBDashBoardNotificationListViewController

Class* SBDashBoardNotificationListViewController::staticClass() {
    static Class* cls = defineClass<SBDashBoardNotificationListViewController>(
        "SBDashBoardNotificationListViewController", UIViewController::staticClass(), [](Class* c) {
            using C = SBDashBoardNotificationListViewController;
            addMethod(c, sdk::loadView, implementation<&C::loadView>);
            addMethod(c, sdk::viewDidLoad, implementation<&C::viewDidLoad>);
            addMethod(c, sb::notificationListScrollView, implementation<&C::notificationListScrollView>);
            addMethod(c, sb::hasContent, implementation<&C::hasContent>);
            addMethod(c, sb::setListHasContent, implementation<&C::setListHasContent>);
            addMethod(c, sb::updatePresentation, implementation<&C::updatePresentation>);
            addMethod(c, sb::presentationPriority, implementation<&C::presentationPriority>);
            addMethod(c, sb::suggestedListViewFrame, implementation<&C::suggestedListViewFrame>);
            c->addIvar("_listViewController", &C::listViewController_);
            c->addIvar("_hasContent", &C::hasContent_);
            c->addIvar("_presentationPriority", &C::presentationPriority_);
            c->addIvar("_suggestedListViewFrame", &C::suggestedListViewFrame_);
        });
    return cls;
}

void SBDashBoardNotificationListViewController::loadView() {
    Ref<SBDashBoardNotificationListView> view = UIView::create<SBDashBoardNotificationListView>();
    // The work is done on the local view until setView at the end: asking this controller for its
    // view while it is still loading would start the load again.
    view->controller = this;
    listViewController_ = make<NCNotificationPriorityListViewController>();
    send(this, sdk::addChildViewController, static_cast<UIViewController*>(listViewController_.get()));
    // Asking the inner controller for its view makes it load, which creates the collection view
    // the cells go into.
    send(view, sdk::addSubview, send(listViewController_, sdk::view).get());
    send(this, sdk::setView, static_cast<UIView*>(view.get()));
}

// Every lock screen's list starts empty and says so, as the device's does:
// whoever follows the list's content (and what a lock screen before this
// one listed) hears that nothing is listed now, and the empty list shows
// nothing until its first notification.
void SBDashBoardNotificationListViewController::viewDidLoad() { send(this, sb::setListHasContent, false); }

Ref<Object> SBDashBoardNotificationListViewController::notificationListScrollView() {
    // Called for its effect: loading the view is what creates listViewController_, so this getter
    // also works before the lock screen has been shown. From viewDidLoad on, the view is already
    // set and nothing loads twice.
    send(this, sdk::view);
    return send(listViewController_, sdk::view);
}

void SBDashBoardNotificationListViewController::setListHasContent(bool hasContent) {
    // Stored before the update, which reads it to choose the alpha.
    hasContent_ = hasContent;
    send(this, sb::updatePresentation);
}

void SBDashBoardNotificationListViewController::updatePresentation() {
    // The answer is asked for afresh on each update and kept in the ivar, so the ivar holds the
    // value as of the last update.
    presentationPriority_ = send(this, sb::presentationPriority);
    // An empty list is made transparent, not removed, so it keeps its place in the hierarchy and
    // its frame.
    send(send(this, sb::notificationListScrollView), sdk::setAlpha, hasContent_ ? 1.0 : 0.0);
    // The page lays its contents out anew around the list.
    Ref<UIView> view = send(this, sdk::view);
    send(view, sdk::setNeedsLayout);
    send(send(view, sdk::superview), sdk::setNeedsLayout);
}

CGRect SBDashBoardNotificationListViewController::suggestedListViewFrame() {
    // On a 375 by 667 screen this gives x 8, y 170, width 359 and height 667 - 170 - 80 = 417. A
    // screen less than 250 high gets a height of 0, not a negative one.
    CGRect screen = UIScreen::mainScreen()->bounds();
    return CGRectMake(kListSideInset, kListTop, screen.size.width - 2 * kListSideInset,
                      std::max(0.0, screen.size.height - kListTop - kListBottomInset));
}

void SBDashBoardNotificationListViewController::layoutListView() {
    // The frame is worked out from the screen but applied inside this controller's view, so the
    // list lands in the right place only while that view fills the screen from its origin. The
    // ivar keeps the last frame used.
    suggestedListViewFrame_ = send(this, sb::suggestedListViewFrame);
    send(send(this, sb::notificationListScrollView), sdk::setFrame, suggestedListViewFrame_);
}

void SBDashBoardNotificationListViewController::postNotificationRequest(NCNotificationRequest* request) {
    // Loads the view if need be, since listViewController_ is null until loadView has run.
    send(this, sdk::view);
    // Read before the insertion, after which the list is never empty. Only the step from empty to
    // not empty is announced; later requests rely on the layout that insertRequest asks for.
    bool wasEmpty = listViewController_->cells().empty();
    listViewController_->insertRequest(request);
    if (wasEmpty) send(this, sb::setListHasContent, true);
}

void SBDashBoardNotificationListViewController::removeAllNotificationRequests() {
    if (listViewController_->cells().empty()) return;
    listViewController_->removeAllRequests();
    // Comes after the removal, so whoever reacts to the message finds the list already empty.
    send(this, sb::setListHasContent, false);
}
