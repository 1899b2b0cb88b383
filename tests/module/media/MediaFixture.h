#pragma once
// A loaded lock screen with a way to the media objects: views found by
// class below the window, the content controller, the runtime store, and
// an observer that sees each post while it is delivered.

#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"

#include <functional>

class MediaTest : public ModuleHostTest {
protected:
    void TearDown() override {
        for (auto& token : observers_) NSNotificationCenter::defaultCenter()->removeObserver(token.get());
    }

    // The first view of exactly `className` below `root` (the window by
    // default), depth first.
    UIView* find(const char* className, UIView* root = nullptr) {
        if (!root) root = host->window();
        if (!root) return nullptr;
        if (root->isa() == objc::objc_getClass(className)) return root;
        for (const objc::Ref<UIView>& subview : root->subviews())
            if (UIView* found = find(className, subview.get())) return found;
        return nullptr;
    }
    UIView* mediaControls() { return find("MPULockScreenMediaControlsView"); }
    UIView* piece(const char* ivar) {
        return dynamic_cast<UIView*>(objc::object_getIvarObject(mediaControls(), ivar).get());
    }

    objc::Object* contentController() {
        for (auto& controller : host->controllers())
            if (controller->isa() == objc::objc_getClass("SBDashBoardMainPageContentViewController")) return controller.get();
        return nullptr;
    }

    objc::Ref<objc::Object> store() {
        return objc::send(objc::objc_getClass("QVLProvider"), objc::Message<objc::Ref<objc::Object>()>{"sharedRuntimeProvider"});
    }
    bool storedFlag(const char* key) {
        return objc::send(store(), objc::Message<bool(NSString*)>{"boolForKey:"}, NSString::from(key).get());
    }

    // Runs `seen` while each post of `name` is delivered.
    void whilePosted(const char* name, std::function<void(NSNotification*)> seen) {
        observers_.push_back(NSNotificationCenter::defaultCenter()->addObserver(NSString::from(name).get(), nullptr, nullptr, std::move(seen)));
    }

    // The posts since the last take whose names are among `names`.
    std::vector<simhost::PostedNotification> postedOf(std::initializer_list<std::string> names) {
        std::vector<simhost::PostedNotification> kept;
        for (auto& post : takePosted())
            for (const std::string& name : names)
                if (post.name == name) kept.push_back(post);
        return kept;
    }

private:
    std::vector<objc::Ref<objc::Object>> observers_;
};
