#include "uikit/UIWindow.h"

#include "foundation/NSRunLoop.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>
#include <mutex>
#include <utility>

using objc::Ref;

namespace {

// Windows are listed weakly: a window lives as long as its owner keeps it.
struct WindowList {
    std::mutex lock;
    std::vector<objc::Weak<UIWindow>> windows;
    objc::Weak<UIWindow> key;
};

WindowList& windowList() {
    // Allocated once and not deleted, so a window destroyed while the process exits can still take
    // the lock.
    static WindowList* list = new WindowList;
    return *list;
}

Ref<UIWindow> keyWindowImp(objc::id, objc::SEL) { return UIWindow::keyWindow(); }

} // namespace

objc::Class* UIWindow::staticClass() {
    static objc::Class* cls = objc::defineClass<UIWindow>("UIWindow", UIView::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c->metaclass(), sdk::keyWindow, &keyWindowImp);
        addMethod(c, sdk::rootViewController, implementation<&UIWindow::rootViewController>);
        addMethod(c, sdk::setRootViewController, implementation<&UIWindow::setRootViewController>);
        addMethod(c, sdk::makeKeyAndVisible, implementation<&UIWindow::makeKeyAndVisible>);
        addMethod(c, sdk::makeKeyWindow, implementation<&UIWindow::makeKeyWindow>);
        addMethod(c, sdk::isKeyWindow, implementation<&UIWindow::isKeyWindow>);
        // Pending layout is done at the end of every run-loop turn, as the
        // platform commits it before the loop waits.
        NSRunLoop::main()->addEndOfTurnObserver(&uikit::layoutAllWindows);
    });
    return cls;
}

UIWindow::UIWindow() {
    std::lock_guard guard(windowList().lock);
    windowList().windows.emplace_back(this);
}

UIWindow::~UIWindow() {
    // The weak entry already reads null; drop the expired ones.
    std::lock_guard guard(windowList().lock);
    std::erase_if(windowList().windows, [](const objc::Weak<UIWindow>& weak) { return weak.expired(); });
}

void UIWindow::setRootViewController(UIViewController* controller) {
    if (controller == rootViewController_.get()) return;
    if (rootViewController_) {
        Ref<UIView> old = objc::send(rootViewController_, sdk::view);
        if (old && old->superview().get() == this) objc::send(old, sdk::removeFromSuperview);
    }
    rootViewController_ = controller;
    if (!controller) return;
    Ref<UIView> view = objc::send(controller, sdk::view);
    if (!view) return;
    objc::send(view, sdk::setFrame, bounds());
    objc::send(this, sdk::addSubview, view.get());
}

void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    objc::send(this, sdk::setHidden, false);
}

void UIWindow::makeKeyWindow() {
    std::lock_guard guard(windowList().lock);
    // There is one key slot, so the previous key window loses its status here. The slot is weak:
    // once the key window is gone, keyWindow() answers nil.
    windowList().key = this;
}

bool UIWindow::isKeyWindow() const {
    std::lock_guard guard(windowList().lock);
    return windowList().key.lock().get() == this;
}

Ref<UIWindow> UIWindow::keyWindow() {
    std::lock_guard guard(windowList().lock);
    return windowList().key.lock();
}

namespace {

void collectWindows(std::vector<Ref<UIWindow>>& alive) {
    std::lock_guard guard(windowList().lock);
    for (const auto& weak : windowList().windows)
        if (Ref<UIWindow> window = weak.lock()) alive.push_back(window);
}

} // namespace

std::vector<Ref<UIWindow>> UIWindow::allWindows() {
    std::vector<Ref<UIWindow>> alive;
    collectWindows(alive);
    return alive;
}

namespace uikit {

void layoutAllWindows() {
    // This runs at the end of every turn: the windows are gathered into a
    // list kept for the next turn rather than a new one each time (a pass
    // that starts another gets a list of its own while it holds this one).
    thread_local std::vector<Ref<UIWindow>> spare;
    std::vector<Ref<UIWindow>> windows = std::exchange(spare, {});
    collectWindows(windows);
    for (const auto& window : windows) UIView::layoutTree(window);
    windows.clear();
    spare = std::move(windows);
}

} // namespace uikit
