#pragma once
// UIViewController: owns a view, made on first request by `loadView`
// (a plain view the size of the main screen unless overridden), after which
// `viewDidLoad` is sent once. The controller is its view's next responder;
// its own next responder is the view's superview.

#include "uikit/UIResponder.h"
#include "uikit/UIView.h"

#include <vector>

class UIViewController : public UIResponder {
public:
    static objc::Class* staticClass();

    // Loads the view when there is none yet.
    objc::Ref<UIView> view();
    void setView(UIView* view);
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadView();
    void viewDidLoad() {}
    void viewWillAppear(bool) {}
    void viewDidAppear(bool) {}
    void viewWillDisappear(bool) {}
    void viewDidDisappear(bool) {}
    objc::Ref<objc::Object> nextResponder() const;

    // Containment: the parent holds its children, a child its parent weakly.
    const std::vector<objc::Ref<UIViewController>>& childViewControllers() const { return children_; }
    objc::Ref<UIViewController> parentViewController() const { return parent_.lock(); }
    void addChildViewController(UIViewController* child);
    void removeFromParentViewController();
    void willMoveToParentViewController(UIViewController*) {}
    void didMoveToParentViewController(UIViewController*) {}

private:
    objc::Ref<UIView> view_;
    std::vector<objc::Ref<UIViewController>> children_;
    objc::Weak<UIViewController> parent_;
    bool loading_ = false;
};
