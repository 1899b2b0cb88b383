/*
 * Plays one simulated item and carries its changes to the media controllers, the lock-screen
 * controls and the dashboard's listener. State is the record of the item; the views are built on
 * demand, may be absent at any time and are filled from State when they appear. Playing, pausing,
 * resuming and stopping change State first, then call publish(), and only then changeState(),
 * because the listener may build or release the views in response. Taps on the transport row come
 * back through the action the constructor installs and end in command(), which runs the same
 * flows.
 */
#include "simhost/media/MediaHost.h"

#include "simhost/Host.h"
#include "simhost/media/DashBoardAppearance.h"
#include "simhost/media/NowPlayingObjects.h"
#include "simhost/media/SBDashBoardNowPlayingViewController.h"
#include "simhost/media/TransportControls.h"

#include "foundation/NSData.h"
#include "foundation/NSNumber.h"
#include "uikit/UIViewAnimation.h"

#include <optional>

using namespace objc;
namespace mm = media::msg;

namespace simhost {

namespace {
// Every item the simulator plays lasts this long.
constexpr double kTrackDuration = 215;
// How long the controls and the artwork take to fade out or back.
constexpr double kCoverFadeDuration = 0.25;

void registerMediaClasses() {
    // The call to staticClass() is the purpose here, since it defines the class on first use, as
    // SBDashBoardNowPlayingViewController.cpp shows; the result is dropped.
    for (Class* cls : {SBMediaController::staticClass(), MPUNowPlayingController::staticClass(),
                       MPUNowPlayingMetadata::staticClass(), SBDashBoardAppearance::staticClass(),
                       SBDashBoardComponent::staticClass(), SBDashBoardNowPlayingViewController::staticClass(),
                       SBDashBoardMediaControlsView::staticClass(), MPULockScreenMediaControlsView::staticClass(),
                       MPULayoutLinearRelationMap::staticClass(), MPUChronologicalProgressView::staticClass(),
                       MPDetailSlider::staticClass(), MPUNowPlayingTitlesView::staticClass(),
                       MPUMediaControlsVolumeView::staticClass(), MPUTransportControlsView::staticClass(),
                       MPUTransportButton::staticClass(), MPUTransportControl::staticClass(),
                       SBDashBoardMediaArtworkView::staticClass(), MPUNowPlayingArtworkView::staticClass()})
        (void)cls;
}

// The transport row of the lock-screen controls, or null.
MPUTransportControlsView* transportRow(UIView* mediaControlsView) {
    auto* controls = dynamic_cast<MPULockScreenMediaControlsView*>(mediaControlsView);
    // The controls view has no public accessor for its row, so the row is read by ivar name. The
    // pointer returned is borrowed: this Ref ends with the function, and the controls view's own
    // reference keeps the row alive.
    Ref<Object> row = controls ? object_getIvarObject(controls, "_transportControls") : nullptr;
    return dynamic_cast<MPUTransportControlsView*>(row.get());
}
} // namespace

struct MediaHost::State {
    Listener listener;
    Ref<MPUNowPlayingController> nowPlayingController;
    Ref<SBDashBoardNowPlayingViewController> viewController;
    Ref<SBDashBoardAppearance> lastAppearance;

    // Kept even while no views exist, so that presentViews() can build them already faded.
    bool covered = false;

    // The item, while one is loaded.
    bool loaded = false;
    // stop() leaves these strings in place, so they describe an item only while loaded is true.
    std::string title, artist, application;
    Ref<UIImage> artwork;
    Ref<NSData> artworkData;
    // Elapsed time: what had passed when playback last stopped, plus the
    // media time since it last started while playing.
    double elapsedBefore = 0, startedAt = 0;
    // Modes appear in the information only once something set them.
    std::optional<int> repeatMode, shuffleMode;
    // None goes with loaded being false, Paused and Playing with it being true; play() and stop()
    // change the two together.
    NowPlayingState state = NowPlayingState::None;

    // Started at media time 100 and paused at 130, the item has elapsedBefore 30. Resumed at 200
    // and asked at 210, it answers 30 + (210 - 200) = 40, so the pause is not counted.
    double elapsed() const {
        return elapsedBefore + (state == NowPlayingState::Playing ? uikit::mediaTime() - startedAt : 0);
    }

    // Builds a new dictionary at each call, with the elapsed time of that moment. Null while
    // nothing is loaded, which is how stop() empties the receivers.
    Ref<NSDictionary> info() const {
        if (!loaded) return nullptr;
        NSDictionary::Entries entries{
            {media::kInfoTitle, NSString::from(title)},
            {media::kInfoArtist, NSString::from(artist)},
            {media::kInfoDuration, NSNumber::withDouble(kTrackDuration)},
            {media::kInfoElapsedTime, NSNumber::withDouble(elapsed())},
            {media::kInfoPlaybackRate, NSNumber::withDouble(state == NowPlayingState::Playing ? 1 : 0)},
        };
        // Tests whether a mode was set, not its value: a mode set to 0 is reported as 0, and one
        // that was never set leaves its key out.
        if (repeatMode) entries.emplace(media::kInfoRepeatMode, NSNumber::withInt(*repeatMode));
        if (shuffleMode) entries.emplace(media::kInfoShuffleMode, NSNumber::withInt(*shuffleMode));
        if (artworkData) entries.emplace(media::kInfoArtworkData, artworkData);
        return NSDictionary::with(std::move(entries));
    }
};

MediaHost::MediaHost() : state_(std::make_unique<State>()) {
    registerMediaClasses();
    // A new boot: the shared controller forgets what an earlier boot played.
    SBMediaController::sharedInstance()->setNowPlayingInfo(nullptr);
    state_->nowPlayingController = make<MPUNowPlayingController>();
    // The action captures a plain this pointer and is handed to a static setter, so it could
    // outlive the host; the destructor therefore takes it back.
    MPUTransportControlsView::setTapAction([this](long type) { command(type); });
}

MediaHost::~MediaHost() { MPUTransportControlsView::setTapAction(nullptr); }

void MediaHost::setListener(Listener listener) { state_->listener = std::move(listener); }

SBDashBoardNowPlayingViewController* MediaHost::presentViews() {
    if (state_->viewController) return state_->viewController.get();
    state_->viewController = static_ref_cast<SBDashBoardNowPlayingViewController>(
        allocInit(SBDashBoardNowPlayingViewController::staticClass()));
    // Asking for the view makes the controller run loadView(), which creates the pieces that
    // mediaControlsView() and artworkView() look up below.
    send(state_->viewController, sdk::view);
    if (state_->covered) {
        send(mediaControlsView(), sdk::setAlpha, 0.0);
        send(artworkView(), sdk::setAlpha, 0.0);
    }
    // The information was published when the item changed, so only the new views need filling:
    // showItem() rather than publish(), and no word to the listener, which may be the caller.
    if (state_->loaded) {
        showItem();
        send(artworkView(), mm::setArtworkImage, state_->artwork.get());
        send(artworkView(), mm::setActivated, state_->state == NowPlayingState::Playing);
    }
    return state_->viewController.get();
}

// Gives up only the host's reference. The item stays in State, so a later presentViews() can show
// it in new views.
void MediaHost::releaseViews() { state_->viewController = nullptr; }

void MediaHost::setCovered(bool covered) {
    if (state_->covered == covered) return;
    // Recorded before the check for views, so a cover that comes while no controls exist still
    // counts when they are built.
    state_->covered = covered;
    UIView* controls = mediaControlsView();
    UIView* artwork = artworkView();
    if (!controls && !artwork) return;
    double alpha = covered ? 0.0 : 1.0;
    send(UIView::staticClass(), sdk::animateWithDurationAnimations, kCoverFadeDuration,
         std::function<void()>([controls, artwork, alpha] {
             send(controls, sdk::setAlpha, alpha);
             send(artwork, sdk::setAlpha, alpha);
         }));
}

SBDashBoardNowPlayingViewController* MediaHost::nowPlayingViewController() const { return state_->viewController.get(); }

UIView* MediaHost::mediaControlsView() const {
    return state_->viewController ? state_->viewController->mediaControlsView() : nullptr;
}

UIView* MediaHost::artworkView() const {
    // The controller's artworkView() is the container; the host's method of the same name answers
    // the artwork view inside it.
    SBDashBoardMediaArtworkView* holder = state_->viewController ? state_->viewController->artworkView() : nullptr;
    return holder ? holder->artworkView() : nullptr;
}

Ref<SBDashBoardAppearance> MediaHost::aggregateAppearance() {
    Ref<SBDashBoardAppearance> appearance = make<SBDashBoardAppearance>();
    send(state_->viewController, mm::aggregateAppearance, appearance.get());
    state_->lastAppearance = appearance;
    return appearance;
}

void MediaHost::play(const std::string& title, const std::string& artist, NSData* artworkData,
                     const std::string& application) {
    State& s = *state_;
    // Must be worked out before the fields are overwritten. After stop() it is false even for a
    // different application, because loaded is false and the old name no longer counts.
    bool newApplication = s.loaded && s.application != application;
    s.loaded = true;
    s.title = title;
    s.artist = artist;
    s.application = application;
    s.artworkData = artworkData;
    // The bytes and the decoded picture are kept side by side: info() passes on the bytes, the
    // artwork view gets the picture.
    s.artwork = artworkData ? UIImage::fromData(artworkData->bytes()) : nullptr;
    s.elapsedBefore = 0;
    s.startedAt = uikit::mediaTime();
    s.state = NowPlayingState::Playing;
    publish();
    // Without views there is nothing to update here. The listener may now call presentViews(),
    // which reads the item from State, so the fields above have to be complete by this point.
    if (!artworkView()) {
        // The controls appear with this item already in them.
        changeState(NowPlayingState::Playing);
        return;
    }
    if (newApplication) offerTransportControls();
    send(artworkView(), mm::setArtworkImage, s.artwork.get());
    changeState(NowPlayingState::Playing);
    // The view is looked up again instead of being kept from above, because the listener called by
    // changeState() may have released it.
    send(artworkView(), mm::setActivated, true);
}

void MediaHost::pause() {
    if (state_->state != NowPlayingState::Playing) return;
    // Has to come before the state changes: elapsed() adds the running stretch only while Playing,
    // so the other order would lose the time since the last start.
    state_->elapsedBefore = state_->elapsed();
    state_->state = NowPlayingState::Paused;
    publish();
    changeState(NowPlayingState::Paused);
    send(artworkView(), mm::setActivatedAnimated, false, true);
}

void MediaHost::resume() {
    if (state_->state != NowPlayingState::Paused) return;
    // Only the start moves; elapsedBefore still holds what was played before the pause.
    state_->startedAt = uikit::mediaTime();
    state_->state = NowPlayingState::Playing;
    publish();
    changeState(NowPlayingState::Playing);
    send(artworkView(), mm::setActivatedAnimated, true, true);
}

void MediaHost::stop() {
    if (!state_->loaded) return;
    // From here info() answers null and shouldShowMediaControls() false, so the listener called at
    // the end already sees that nothing is loaded. The repeat and shuffle modes are not reset and
    // go out with the next item.
    state_->loaded = false;
    state_->artwork = nullptr;
    state_->artworkData = nullptr;
    state_->state = NowPlayingState::None;
    // The artwork goes before the information, so the last word anyone
    // hears is that nothing plays.
    send(artworkView(), mm::setArtworkImage, static_cast<UIImage*>(nullptr));
    publish();
    changeState(NowPlayingState::None);
}

void MediaHost::setRepeatMode(int mode) {
    state_->repeatMode = mode;
    // A mode set while nothing is loaded is only stored; the publish() in the next play() carries
    // it.
    if (state_->loaded) publish();
}

void MediaHost::setShuffleMode(int mode) {
    state_->shuffleMode = mode;
    if (state_->loaded) publish();
}

void MediaHost::tap(TransportButton button) {
    long type = button == TransportButton::Shuffle ? media::kTransportShuffle : media::kTransportRepeat;
    MPUTransportControlsView* transport = transportRow(mediaControlsView());
    MPUTransportButton* target = transport ? transport->buttonForType(type) : nullptr;
    // Null when no controls are shown, when they have no row, or when the row has no button of
    // this type.
    if (!target) {
        objc::platformLog(std::string("simhost: the lock screen shows no ") +
                          (button == TransportButton::Shuffle ? "shuffle" : "repeat") + " button to tap");
        return;
    }
    // No mode is changed here. The button goes to the row, and a control type reaches command()
    // through the action set in the constructor.
    send(transport, mm::transportControlTapped, target);
}

NowPlayingState MediaHost::nowPlayingState() const { return state_->state; }

id MediaHost::nowPlayingController() const { return state_->nowPlayingController.get(); }

bool MediaHost::shouldShowMediaControls() const { return state_->loaded; }

std::vector<Ref<Object>> MediaHost::objects() const {
    std::vector<Ref<Object>> objects{Ref<Object>(SBMediaController::sharedInstance())};
    if (state_->lastAppearance) objects.push_back(state_->lastAppearance);
    return objects;
}

SBMediaController* MediaHost::mediaController() const { return SBMediaController::sharedInstance(); }

void MediaHost::publish() {
    Ref<NSDictionary> info = state_->info();
    // Updated before changeState() hands this same object to the listener, so whoever is told the
    // new state can read matching information from it.
    state_->nowPlayingController->update(info.get(), state_->state == NowPlayingState::Playing);
    send(SBMediaController::sharedInstance(), mm::setNowPlayingInfo, info.get());
    showItem();
}

void MediaHost::showItem() {
    Ref<NSDictionary> info = state_->info();
    // With no item the metadata is null, and sending that is what clears the controls after
    // stop().
    Ref<Object> metadata = info ? Ref<Object>(MPUNowPlayingMetadata::withInfo(info.get())) : nullptr;
    send(mediaControlsView(), mm::setNowPlayingMetadata, metadata.get());
}

void MediaHost::offerTransportControls() {
    send(transportRow(mediaControlsView()), mm::setAvailableTransportControls, MPUTransportControl::defaultControls().get());
}

// Only notifies: the caller has already stored the state and published. Either callback may be
// unset, and the order of the two matters.
void MediaHost::changeState(NowPlayingState state) {
    // The dashboard learns the new state, then decides whether it shows the controls.
    if (state_->listener.nowPlayingStateChanged)
        state_->listener.nowPlayingStateChanged(state_->nowPlayingController.get(), static_cast<long>(state));
    if (state_->listener.mediaControlsVisibilityMayHaveChanged) state_->listener.mediaControlsVisibilityMayHaveChanged();
}

void MediaHost::command(long type) {
    switch (type) {
    case media::kTransportPlayPause:
        // With nothing loaded the state is None, so this goes to resume(), which returns at once.
        if (state_->state == NowPlayingState::Playing) pause();
        else resume();
        break;
    case media::kTransportPrevious:
    case media::kTransportNext:
        // One item only: both start it again.
        state_->elapsedBefore = 0;
        // Matters only while playing; a paused item stays paused, now at 0. The state does not
        // change, so the listener is not called.
        state_->startedAt = uikit::mediaTime();
        if (state_->loaded) publish();
        break;
    case media::kTransportRepeat: {
        // 0, 1, 2, 3, then back to 1: the order the button steps through.
        int current = state_->repeatMode.value_or(0);
        // A mode never set counts as 0, so the first tap gives 1. After 3 comes 1, so tapping
        // never leads back to 0.
        setRepeatMode(current == 0 ? 1 : current == 1 ? 2 : current == 2 ? 3 : 1);
        break;
    }
    // Unset or 0 becomes 1, and 1 becomes 0; after the first tap the key stays in the information
    // even when the mode is 0.
    case media::kTransportShuffle: setShuffleMode(state_->shuffleMode.value_or(0) == 1 ? 0 : 1); break;
    default: break;
    }
}

} // namespace simhost
