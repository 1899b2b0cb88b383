#pragma once
// UIWindow: the root of a view tree. A window has no superview; its views'
// `window` is it. The windows that exist are listed so that a layout pass
// (what the platform runs before every frame) can visit them all.

#include "uikit/UIView.h"
#include "uikit/UIViewController.h"

#include <vector>


class UIWindow : public UIView {
public:
    static objc::Class* staticClass();

    UIWindow();
    ~UIWindow() override;

    objc::Ref<UIViewController> rootViewController() const { return rootViewController_; }
    // Shows the controller's view filling the window.
    void setRootViewController(UIViewController* controller);
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    static objc::Ref<UIWindow> keyWindow();
    static std::vector<objc::Ref<UIWindow>> allWindows();

private:
    objc::Ref<UIViewController> rootViewController_;
};

namespace uikit {
// Runs the layout pass over every window: constraints, then layoutSubviews
// where needed. The simulator calls it before it dumps or draws.
void layoutAllWindows();
} // namespace uikit
