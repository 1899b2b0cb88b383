#include "simhost/springboard/SBDashBoardMainPageContentViewController.h"

#include "simhost/media/DashBoardAppearance.h"
#include "simhost/media/MediaHost.h"
#include "simhost/media/SBDashBoardNowPlayingViewController.h"
#include "uikit/UIKitMessages.h"

using namespace objc;
namespace sb = springboard::msg;

Class* SBDashBoardMainPageContentViewController::staticClass() {
    static Class* cls = defineClass<SBDashBoardMainPageContentViewController>(
        "SBDashBoardMainPageContentViewController", UIViewController::staticClass(), [](Class* c) {
            using C = SBDashBoardMainPageContentViewController;
            addMethod(c, sb::updateMediaControlsVisibility, implementation<&C::updateMediaControlsVisibility>);
            addMethod(c, sb::nowPlayingControllerDidChangeToState, implementation<&C::nowPlayingControllerDidChangeToState>);
            addMethod(c, sb::isShowingMediaControls, implementation<&C::isShowingMediaControls>);
            c->addIvar("_nowPlayingState", &C::nowPlayingState_);
            c->addIvar("_showingMediaControls", &C::showingMediaControls_);
        });
    return cls;
}

// Only records the state; the controls change when updateMediaControlsVisibility is sent.
void SBDashBoardMainPageContentViewController::nowPlayingControllerDidChangeToState(id, long state) {
    nowPlayingState_ = state;
}

void SBDashBoardMainPageContentViewController::updateMediaControlsVisibility() {
    bool show = media_ && media_->shouldShowMediaControls();
    if (show == showingMediaControls_) return;
    showingMediaControls_ = show;
    Ref<UIView> content = send(this, sdk::view);
    if (show) {
        // The now-playing controller and its views exist while they show.
        Ref<UIView> controls = send(media_->presentViews(), sdk::view);
        send(controls, sdk::setFrame, send(content, sdk::bounds));
        send(content, sdk::addSubview, controls.get());
    } else {
        send(send(media_->nowPlayingViewController(), sdk::view), sdk::removeFromSuperview);
        media_->releaseViews();
    }
    media_->aggregateAppearance();
}
