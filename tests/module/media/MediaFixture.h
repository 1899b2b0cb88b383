#pragma once
// A loaded lock screen with a way to the media objects: the controls and
// their pieces, the content controller, and an observer that sees each
// post while it is delivered.

#include "../ModuleHostFixture.h"

#include "foundation/NSNumber.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"

#include <functional>

class MediaTest : public ModuleHostTest {
protected:
    void TearDown() override {
        ModuleHostTest::TearDown();
        for (auto& token : observers_) NSNotificationCenter::defaultCenter()->removeObserver(token.get());
    }

    UIView* mediaControls() { return viewOfClass("MPULockScreenMediaControlsView"); }
    UIView* piece(const char* ivar) {
        return dynamic_cast<UIView*>(objc::object_getIvarObject(mediaControls(), ivar).get());
    }

    objc::Ref<objc::Object> contentController() { return hostObject("SBDashBoardMainPageContentViewController"); }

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
