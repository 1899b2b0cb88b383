// Calendar for Lockscreen 2, the peer module: a dashboard controller whose
// view shows the day's events in a table with a footer under it. Loading
// the library registers its classes; the host places the controller's view
// on the main page. It knows only the platform.

#include "simhost/peers/calendar/CalendarPeerClasses.h"

#include "foundation/NSString.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/UIViewController.h"

using namespace objc;
namespace names = simhost::peers::calendar;

namespace {

// Declared here for the peer's own use; registering the method under it makes the priority
// answerable by selector.
const Message<long()> presentationPriorityMessage{"presentationPriority"};

// Where the peer itself puts its views: a band under the clock.
constexpr double kTableTopFraction = 0.55;
// The heights and the side inset stay fixed; just the band's top scales with the view.
constexpr double kTableHeight = 150;
constexpr double kFooterHeight = 44;
constexpr double kSideInset = 16;
// The priority the peer asks the dashboard for.
constexpr long kPeerPresentationPriority = 2;

// Makes a centred white label without a frame; whoever places it has to size it.
Ref<UILabel> makeLabel(const char* text, double pointSize, double alpha) {
    Ref<UILabel> label = UIView::create<UILabel>();
    send(label, sdk::setText, NSString::from(text).get());
    send(label, sdk::setFont, UIFont::systemFont(pointSize).get());
    send(label, sdk::setTextColor, UIColor::white(1, alpha).get());
    send(label, sdk::setTextAlignment, static_cast<long>(NSTextAlignmentCenter));
    return label;
}

// A view whose frame is the peer's own message, with one label filling it.
template <class Self>
void setFrameAndLabel(id self, CGRect frame, UILabel* label) {
    // Goes to the superclass of Self, named explicitly: sending plain setFrame to self would land
    // in this same override and never end. The label's frame starts at 0,0 since it is in the
    // view's own coordinates.
    sendSuper(self, Self::staticClass(), sdk::setFrame, frame);
    send(label, sdk::setFrame, CGRectMake(0, 0, frame.size.width, frame.size.height));
}

} // namespace

// The table of the day's events.
class CFLEventTable : public UIView {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<CFLEventTable>(names::kEventTable, UIView::staticClass(), [](Class* c) {
            addMethod(c, sdk::initWithFrame, implementation<&CFLEventTable::initWithFrame>);
            // The plus turns the captureless lambda into a plain function pointer. Self arrives as
            // the general object type, so it is cast to reach the label.
            addMethod(c, sdk::setFrame, +[](id self, SEL, CGRect frame) {
                setFrameAndLabel<CFLEventTable>(self, frame, static_cast<CFLEventTable*>(self)->emptyLabel_.get());
            });
            c->addIvar("_emptyLabel", &CFLEventTable::emptyLabel_);
        });
        return cls;
    }

    Ref<UIView> initWithFrame(CGRect frame) {
        sendSuper(this, staticClass(), sdk::initWithFrame, frame);
        // Kept in the field because later setFrame messages resize this label together with the
        // table.
        emptyLabel_ = makeLabel("No Events Today", 17, 0.8);
        send(this, sdk::addSubview, emptyLabel_.get());
        return Ref<UIView>(this);
    }

private:
    Ref<UILabel> emptyLabel_;
};

// The footer under the table.
class CFLCollectionFooterView : public UIView {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<CFLCollectionFooterView>(names::kCollectionFooterView, UIView::staticClass(), [](Class* c) {
            addMethod(c, sdk::initWithFrame, implementation<&CFLCollectionFooterView::initWithFrame>);
            // Same override as in the event table: a new frame for the footer also resizes its
            // label.
            addMethod(c, sdk::setFrame, +[](id self, SEL, CGRect frame) {
                setFrameAndLabel<CFLCollectionFooterView>(self, frame, static_cast<CFLCollectionFooterView*>(self)->titleLabel_.get());
            });
            c->addIvar("_titleLabel", &CFLCollectionFooterView::titleLabel_);
        });
        return cls;
    }

    Ref<UIView> initWithFrame(CGRect frame) {
        sendSuper(this, staticClass(), sdk::initWithFrame, frame);
        titleLabel_ = makeLabel("Calendar", 13, 0.6);
        send(this, sdk::addSubview, titleLabel_.get());
        return Ref<UIView>(this);
    }

private:
    Ref<UILabel> titleLabel_;
};

// The controller's view: lays the table and the footer out in the peer's band.
class CFLCalendarContainerView : public UIView {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<CFLCalendarContainerView>(names::kCalendarContainerView, UIView::staticClass(), [](Class* c) {
            addMethod(c, sdk::layoutSubviews, implementation<&CFLCalendarContainerView::layoutSubviews>);
            c->addIvar("_eventTable", &CFLCalendarContainerView::eventTable_);
            c->addIvar("_footerView", &CFLCalendarContainerView::footerView_);
        });
        return cls;
    }

    // Holds on to both views and asks for the layout that gives them their frames. An earlier pair
    // would stay in the view, so call it once per container.
    void setViews(UIView* table, UIView* footer) {
        eventTable_ = table;
        footerView_ = footer;
        send(this, sdk::addSubview, table);
        send(this, sdk::addSubview, footer);
        send(this, sdk::setNeedsLayout);
    }

    // At 375 by 667 the pieces are 343 wide, the table runs from 366.85 to 516.85 and the footer
    // from there to 560.85. Nothing is clamped: in a view less than about 431 high the footer
    // passes the bottom edge.
    void layoutSubviews() {
        CGRect bounds = send(this, sdk::bounds);
        double width = bounds.size.width - 2 * kSideInset;
        double top = kTableTopFraction * bounds.size.height;
        send(eventTable_, sdk::setFrame, CGRectMake(kSideInset, top, width, kTableHeight));
        send(footerView_, sdk::setFrame, CGRectMake(kSideInset, top + kTableHeight, width, kFooterHeight));
    }

private:
    Ref<UIView> eventTable_;
    Ref<UIView> footerView_;
};

// The dashboard page controller the peer presents.
class CFLSBDashBoardViewControllerBase : public UIViewController {
public:
    static Class* staticClass() {
        static Class* cls = defineClass<CFLSBDashBoardViewControllerBase>(
            names::kDashBoardViewControllerBase, UIViewController::staticClass(), [](Class* c) {
                using C = CFLSBDashBoardViewControllerBase;
                addMethod(c, sdk::loadView, implementation<&C::loadView>);
                addMethod(c, presentationPriorityMessage, implementation<&C::presentationPriority>);
            });
        return cls;
    }

    void loadView() {
        Ref<CFLCalendarContainerView> container =
            UIView::create<CFLCalendarContainerView>(UIScreen::mainScreen()->bounds());
        // The container starts at screen size and follows its parent's size from then on; the band
        // moves with it, since layoutSubviews works from the current bounds.
        send(container, sdk::setAutoresizingMask,
             static_cast<unsigned long>(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
        // The temporary references last until the end of this statement, and setViews has stored
        // its own by then.
        container->setViews(UIView::create<CFLEventTable>().get(), UIView::create<CFLCollectionFooterView>().get());
        send(this, sdk::setView, container.get());
    }

    long presentationPriority() { return kPeerPresentationPriority; }
};

// Runs as the library is loaded, before dlopen returns. Each staticClass call registers its class
// as a side effect; without them the classes would not exist until first used, and a lookup by
// name from the host would find nothing.
__attribute__((constructor)) static void registerCalendarClasses() {
    CFLEventTable::staticClass();
    CFLCollectionFooterView::staticClass();
    CFLCalendarContainerView::staticClass();
    CFLSBDashBoardViewControllerBase::staticClass();
}
