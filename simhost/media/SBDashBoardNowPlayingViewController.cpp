/*
 * Builds the now-playing page. When the controller loads its view, it creates a container, the
 * artwork square and the media controls, and hands the last two to the container, which positions
 * them in its own layout pass. The controller holds strong references to both pieces while the
 * container keeps weak ones, so the container has to lock them before each use. Apart from that,
 * the controller adds one component for the date view's subtitle whenever it is asked to
 * contribute to the lock screen's appearance.
 */
#include "simhost/media/SBDashBoardNowPlayingViewController.h"

#include "simhost/media/DashBoardAppearance.h"

#include "uikit/UIScreen.h"

#include <algorithm>

using namespace objc;
namespace mm = media::msg;

namespace {
constexpr double kArtworkTop = 150;
constexpr double kArtworkWidthFraction = 0.5;
constexpr double kControlsGap = 8;
} // namespace

// SBDashBoardMediaControlsView

Class* SBDashBoardMediaControlsView::staticClass() {
    static Class* cls = defineClass<SBDashBoardMediaControlsView>("SBDashBoardMediaControlsView", UIView::staticClass(), [](Class* c) {
        addMethod(c, ::msg::layoutSubviews, implementation<&SBDashBoardMediaControlsView::layoutSubviews>);
    });
    return cls;
}

void SBDashBoardMediaControlsView::setPieces(SBDashBoardMediaArtworkView* artwork, MPULockScreenMediaControlsView* controls) {
    artworkView_ = artwork;
    mediaControlsView_ = controls;
    send(this, ::msg::addSubview, artwork);
    send(this, ::msg::addSubview, controls);
    // The pieces get their places in layoutSubviews, so a pass is requested once both are in the
    // view.
    send(this, ::msg::setNeedsLayout);
}

void SBDashBoardMediaControlsView::layoutSubviews() {
    CGRect bounds = send(this, ::msg::bounds);
    double width = bounds.size.width;
    // Flooring keeps the side of the square whole. At a width of 375 the side is 187, the left
    // edge is (375 - 187) / 2 = 94, and the controls start at 150 + 187 + 8 = 345.
    double side = std::floor(width * kArtworkWidthFraction);
    Ref<SBDashBoardMediaArtworkView> artwork = artworkView_.lock();
    Ref<MPULockScreenMediaControlsView> controls = mediaControlsView_.lock();
    send(artwork, ::msg::setFrame, CGRectMake((width - side) / 2, kArtworkTop, side, side));
    double controlsTop = kArtworkTop + side + kControlsGap;
    // preferredHeight is called directly on the object, so controls that have already gone away
    // must be skipped here.
    if (controls) send(controls, ::msg::setFrame, CGRectMake(0, controlsTop, width, controls->preferredHeight(width)));
}

// SBDashBoardNowPlayingViewController

Class* SBDashBoardNowPlayingViewController::staticClass() {
    static Class* cls = defineClass<SBDashBoardNowPlayingViewController>(
        "SBDashBoardNowPlayingViewController", UIViewController::staticClass(), [](Class* c) {
            using C = SBDashBoardNowPlayingViewController;
            addMethod(c, ::msg::loadView, implementation<&C::loadView>);
            addMethod(c, mm::aggregateAppearance, implementation<&C::aggregateAppearance>);
            c->addIvar("_mediaControlsView", &C::mediaControlsView_);
            c->addIvar("_artworkView", &C::artworkView_);
        });
    return cls;
}

void SBDashBoardNowPlayingViewController::loadView() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    Ref<SBDashBoardMediaControlsView> view = UIView::create<SBDashBoardMediaControlsView>(screen);
    artworkView_ = UIView::create<SBDashBoardMediaArtworkView>();
    // The height of 0 is a placeholder: the container's layout pass replaces it with the height
    // the controls prefer for the width.
    mediaControlsView_ = UIView::create<MPULockScreenMediaControlsView>(CGRectMake(0, 0, screen.size.width, 0));
    view->setPieces(artworkView_.get(), mediaControlsView_.get());
    send(this, ::msg::setView, view.get());
}

void SBDashBoardNowPlayingViewController::aggregateAppearance(SBDashBoardAppearance* appearance) {
    // The controls take the room under the clock: the date's subtitle goes.
    send(appearance, mm::addComponent, SBDashBoardComponent::with("dateViewSubtitle", true, 0).get());
}
