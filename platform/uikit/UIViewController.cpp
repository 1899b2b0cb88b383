/*
 * Implements the life of a controller's view and the parent-child links between controllers.
 * Overridable steps go through objc::send, not direct C++ calls, so that an implementation in a
 * subclass of the class registered here is the one that runs. The first view() sends loadView,
 * which is expected to call setView, and then viewDidLoad. Containment is kept on both sides,
 * children_ and parent_, which change together.
 */
#include "uikit/UIViewController.h"

#include "foundation/NSArray.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace {

// Copies the children into a new array, so a caller may add or remove children while walking it.
Ref<NSArray> childrenImp(objc::id self, objc::SEL) {
    const auto& children = static_cast<UIViewController*>(self)->childViewControllers();
    return NSArray::with(std::vector<Ref<objc::Object>>(children.begin(), children.end()));
}

} // namespace

objc::Class* UIViewController::staticClass() {
    static objc::Class* cls =
        objc::defineClass<UIViewController>("UIViewController", UIResponder::staticClass(), [](objc::Class* c) {
            using objc::implementation;
            addMethod(c, sdk::view, implementation<&UIViewController::view>);
            addMethod(c, sdk::setView, implementation<&UIViewController::setView>);
            addMethod(c, sdk::isViewLoaded, implementation<&UIViewController::isViewLoaded>);
            addMethod(c, sdk::loadView, implementation<&UIViewController::loadView>);
            addMethod(c, sdk::viewDidLoad, implementation<&UIViewController::viewDidLoad>);
            addMethod(c, sdk::viewWillAppear, implementation<&UIViewController::viewWillAppear>);
            addMethod(c, sdk::viewDidAppear, implementation<&UIViewController::viewDidAppear>);
            addMethod(c, sdk::viewWillDisappear, implementation<&UIViewController::viewWillDisappear>);
            addMethod(c, sdk::viewDidDisappear, implementation<&UIViewController::viewDidDisappear>);
            addMethod(c, sdk::nextResponder, implementation<&UIViewController::nextResponder>);
            addMethod(c, sdk::childViewControllers, &childrenImp);
            addMethod(c, sdk::parentViewController, implementation<&UIViewController::parentViewController>);
            addMethod(c, sdk::addChildViewController, implementation<&UIViewController::addChildViewController>);
            addMethod(c, sdk::removeFromParentViewController, implementation<&UIViewController::removeFromParentViewController>);
            addMethod(c, sdk::willMoveToParentViewController, implementation<&UIViewController::willMoveToParentViewController>);
            addMethod(c, sdk::didMoveToParentViewController, implementation<&UIViewController::didMoveToParentViewController>);
        });
    return cls;
}

// Returns the view, loading it if needed. When loadView sets none the result is null and the next
// request tries again. A view set beforehand through setView is returned as it is, without
// loadView or viewDidLoad.
Ref<UIView> UIViewController::view() {
    if (!view_ && !loading_) {
        // loadView may itself ask for the view; it sees nil until it sets one.
        loading_ = true;
        Ref<UIViewController> keep(this);
        objc::send(this, sdk::loadView);
        loading_ = false;
        if (!view_) {
            objc::platformLog("UIViewController: loadView of " + isa()->name() + " set no view");
            return nullptr;
        }
        // Sent after loading_ is cleared and view_ is set, so viewDidLoad can ask for the view
        // without starting another load.
        objc::send(this, sdk::viewDidLoad);
    }
    return view_;
}

void UIViewController::setView(UIView* view) {
    // The old view's link back is cleared while view_ still holds it. Setting the same view again
    // clears the link and restores it.
    if (view_) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void UIViewController::loadView() {
    Ref<UIView> view = UIView::create(UIScreen::mainScreen()->bounds());
    objc::send(this, sdk::setView, view.get());
}

Ref<objc::Object> UIViewController::nextResponder() const {
    if (view_) return view_->superview();
    return nullptr;
}

void UIViewController::addChildViewController(UIViewController* child) {
    if (!child || child == this) return;
    // Leaving the old parent may drop the last other reference to the child.
    Ref<UIViewController> keep(child);
    // Already a child here: returning keeps it from being listed twice or moved to the end.
    if (child->parentViewController().get() == this) return;
    // Moving a child from A to B first takes it out of A, so it is never in two lists. A child
    // with no parent returns from this at once.
    objc::send(child, sdk::removeFromParentViewController);
    objc::send(child, sdk::willMoveToParentViewController, this);
    children_.push_back(keep);
    child->parent_ = this;
}

void UIViewController::removeFromParentViewController() {
    Ref<UIViewController> parent = parentViewController();
    if (!parent) return;
    // The erase below may drop the last reference to this controller, which is still used after
    // it.
    Ref<UIViewController> keep(this);
    std::erase_if(parent->children_, [&](const Ref<UIViewController>& c) { return c.get() == this; });
    parent_ = nullptr;
    objc::send(this, sdk::didMoveToParentViewController, nullptr);
}
