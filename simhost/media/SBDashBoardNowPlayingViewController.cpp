/*
 * Builds the now-playing view and stacks its two pieces, the artwork container and the media
 * controls. The controller creates both in loadView() and hands them to the view through
 * setPieces(); the view then places them at each layout pass. The controller also adds its own
 * component to an appearance object when asked.
 */
#include "simhost/media/SBDashBoardNowPlayingViewController.h"

#include "simhost/media/DashBoardAppearance.h"

#include "uikit/UIScreen.h"

using namespace objc;
namespace mm = media::msg;

namespace {
constexpr double kControlsGap = 8;
} // namespace

// SBDashBoardMediaControlsView

Class* SBDashBoardMediaControlsView::staticClass() {
    // The function-local static makes the definition run once, on the first call; later calls
    // answer the same class.
    static Class* cls = defineClass<SBDashBoardMediaControlsView>("SBDashBoardMediaControlsView", UIView::staticClass(), [](Class* c) {
        addMethod(c, sdk::layoutSubviews, implementation<&SBDashBoardMediaControlsView::layoutSubviews>);
    });
    return cls;
}

void SBDashBoardMediaControlsView::setPieces(SBDashBoardMediaArtworkView* artwork, MPULockScreenMediaControlsView* controls) {
    // These fields do not own the pieces, which is why layoutSubviews() locks them first. The
    // artwork is added before the controls, so the controls lie in front where the two overlap.
    artworkView_ = artwork;
    mediaControlsView_ = controls;
    send(this, sdk::addSubview, artwork);
    send(this, sdk::addSubview, controls);
    send(this, sdk::setNeedsLayout);
}

void SBDashBoardMediaControlsView::layoutSubviews() {
    CGRect bounds = send(this, sdk::bounds);
    double width = bounds.size.width;
    Ref<SBDashBoardMediaArtworkView> artwork = artworkView_.lock();
    Ref<MPULockScreenMediaControlsView> controls = mediaControlsView_.lock();
    // The artwork's container covers the view; the controls go under its square.
    send(artwork, sdk::setFrame, CGRectMake(0, 0, width, bounds.size.height));
    CGRect square = SBDashBoardMediaArtworkView::artworkSquare(bounds.size);
    // If the artwork square ends at y = 300, the controls start at 300 + 8 = 308.
    double controlsTop = CGRectGetMaxY(square) + kControlsGap;
    // The check is needed because preferredHeight() is called directly on the object, not sent as
    // a message.
    if (controls) send(controls, sdk::setFrame, CGRectMake(0, controlsTop, width, controls->preferredHeight(width)));
}

// SBDashBoardNowPlayingViewController

Class* SBDashBoardNowPlayingViewController::staticClass() {
    static Class* cls = defineClass<SBDashBoardNowPlayingViewController>(
        "SBDashBoardNowPlayingViewController", UIViewController::staticClass(), [](Class* c) {
            using C = SBDashBoardNowPlayingViewController;
            addMethod(c, sdk::loadView, implementation<&C::loadView>);
            addMethod(c, mm::aggregateAppearance, implementation<&C::aggregateAppearance>);
            // Registering the fields under these names makes them reachable by ivar name at run
            // time.
            c->addIvar("_mediaControlsView", &C::mediaControlsView_);
            c->addIvar("_artworkView", &C::artworkView_);
        });
    return cls;
}

void SBDashBoardNowPlayingViewController::loadView() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    Ref<SBDashBoardMediaControlsView> view = UIView::create<SBDashBoardMediaControlsView>(screen);
    artworkView_ = UIView::create<SBDashBoardMediaArtworkView>();
    // The height of 0 is provisional: layoutSubviews() sets the real one from preferredHeight()
    // for the width.
    mediaControlsView_ = UIView::create<MPULockScreenMediaControlsView>(CGRectMake(0, 0, screen.size.width, 0));
    view->setPieces(artworkView_.get(), mediaControlsView_.get());
    send(this, sdk::setView, view.get());
}

// Writes into the caller's object and keeps nothing, so each call adds one more component to
// whatever it is given.
void SBDashBoardNowPlayingViewController::aggregateAppearance(SBDashBoardAppearance* appearance) {
    // The controls take the room under the clock: the date's subtitle goes.
    send(appearance, mm::addComponent, SBDashBoardComponent::with("dateViewSubtitle", true, 0).get());
}
