/*
 * Loads a controller's view on demand and keeps the links between parent and child controllers.
 * Steps that a subclass may replace (loadView, setView, viewDidLoad, the move notices) are sent as
 * messages instead of called directly, so the implementation registered on the object's own class
 * runs. `view` drives the loading sequence, and the two containment methods change both ends of a
 * link together: the parent's list and the child's pointer back.
 */
#include "uikit/UIViewController.h"

#include "foundation/NSArray.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace {

// The C++ accessor returns a vector, which is no object a message could answer with, so the
// children are copied into a new array. Later additions and removals do not show in it.
Ref<NSArray> childrenImp(objc::id self, objc::SEL) {
    const auto& children = static_cast<UIViewController*>(self)->childViewControllers();
    return NSArray::with(std::vector<Ref<objc::Object>>(children.begin(), children.end()));
}

} // namespace

objc::Class* UIViewController::staticClass() {
    static objc::Class* cls =
        objc::defineClass<UIViewController>("UIViewController", UIResponder::staticClass(), [](objc::Class* c) {
            using objc::implementation;
            addMethod(c, msg::view, implementation<&UIViewController::view>);
            addMethod(c, msg::setView, implementation<&UIViewController::setView>);
            addMethod(c, msg::isViewLoaded, implementation<&UIViewController::isViewLoaded>);
            addMethod(c, msg::loadView, implementation<&UIViewController::loadView>);
            addMethod(c, msg::viewDidLoad, implementation<&UIViewController::viewDidLoad>);
            addMethod(c, msg::viewWillAppear, implementation<&UIViewController::viewWillAppear>);
            addMethod(c, msg::viewDidAppear, implementation<&UIViewController::viewDidAppear>);
            addMethod(c, msg::viewWillDisappear, implementation<&UIViewController::viewWillDisappear>);
            addMethod(c, msg::viewDidDisappear, implementation<&UIViewController::viewDidDisappear>);
            addMethod(c, msg::nextResponder, implementation<&UIViewController::nextResponder>);
            addMethod(c, msg::childViewControllers, &childrenImp);
            addMethod(c, msg::parentViewController, implementation<&UIViewController::parentViewController>);
            addMethod(c, msg::addChildViewController, implementation<&UIViewController::addChildViewController>);
            addMethod(c, msg::removeFromParentViewController, implementation<&UIViewController::removeFromParentViewController>);
            addMethod(c, msg::willMoveToParentViewController, implementation<&UIViewController::willMoveToParentViewController>);
            addMethod(c, msg::didMoveToParentViewController, implementation<&UIViewController::didMoveToParentViewController>);
        });
    return cls;
}

Ref<UIView> UIViewController::view() {
    if (!view_ && !loading_) {
        // loadView may itself ask for the view; it sees nil until it sets one.
        loading_ = true;
        // loadView and viewDidLoad may run overridden code that lets go of the controller; this
        // reference keeps it alive until the method returns.
        Ref<UIViewController> keep(this);
        objc::send(this, msg::loadView);
        loading_ = false;
        // loadView may return without having set a view. loading_ is already cleared, so the next
        // request tries again.
        if (!view_) {
            objc::platformLog("UIViewController: loadView of " + isa()->name() + " set no view");
            return nullptr;
        }
        // view_ is set by now, so viewDidLoad can ask for the view without starting a second load.
        // A view given through setView beforehand skips this whole branch, viewDidLoad included.
        objc::send(this, msg::viewDidLoad);
    }
    return view_;
}

void UIViewController::setView(UIView* view) {
    // The old view is unlinked while view_ still holds it. Setting the same view again clears the
    // link and restores it; setting nil leaves the controller unloaded, so the next `view` loads
    // afresh.
    if (view_) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void UIViewController::loadView() {
    Ref<UIView> view = UIView::create(UIScreen::mainScreen()->bounds());
    objc::send(this, msg::setView, view.get());
}

Ref<objc::Object> UIViewController::nextResponder() const {
    // Reads view_ instead of calling `view`, so a walk along the responder chain does not load a
    // view.
    if (view_) return view_->superview();
    return nullptr;
}

void UIViewController::addChildViewController(UIViewController* child) {
    if (!child || child == this) return;
    // The old parent's list may hold the last reference to the child, and the removal below erases
    // that entry.
    Ref<UIViewController> keep(child);
    if (child->parentViewController().get() == this) return;
    // The old parent lets go first, so the child is not in two lists at once. A child that is
    // moved hears didMove with nil, then willMove with the new parent.
    objc::send(child, msg::removeFromParentViewController);
    objc::send(child, msg::willMoveToParentViewController, this);
    children_.push_back(keep);
    child->parent_ = this;
}

void UIViewController::removeFromParentViewController() {
    Ref<UIViewController> parent = parentViewController();
    if (!parent) return;
    // Erasing the list entry may drop the last reference to this controller, which is still used
    // afterwards.
    Ref<UIViewController> keep(this);
    std::erase_if(parent->children_, [&](const Ref<UIViewController>& c) { return c.get() == this; });
    parent_ = nullptr;
    objc::send(this, msg::didMoveToParentViewController, nullptr);
}
