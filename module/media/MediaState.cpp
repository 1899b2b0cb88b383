#include "media/MediaState.h"

#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "foundation/NSNumber.h"
#include "host/Media.h"

namespace media {

using objc::id;
using objc::SEL;

namespace {

// The host's now-playing states that mean paused and playing.
constexpr long kNowPlayingPaused = 1;
constexpr long kNowPlayingPlaying = 2;

substrate::Slot<void()> originalUpdateMediaControlsVisibility;
substrate::Slot<void(id, long)> originalNowPlayingControllerDidChangeToState;
substrate::Slot<void(NSDictionary*)> originalSetNowPlayingInfo;
substrate::Slot<void(id)> originalAggregateAppearance;

// Whatever the settings. Observers of the visibility change still find the
// previous value in the store (the new one is in the user info); by the
// state announcement the store holds the new one.
void updateMediaControlsVisibility(id self, SEL cmd) {
    originalUpdateMediaControlsVisibility(self, cmd);
    auto store = core::QVLProvider::sharedRuntimeProvider();
    bool showing = objc::send(self, host::msg::isShowingMediaControls);
    if (store->boolFor(core::runtime::kQVLIsShowingMediaControls) == showing) return;
    objc::Ref<NSNumber> value = NSNumber::withBool(showing);
    core::post(core::notes::kQVLMediaVisibilityChanged,
               NSDictionary::with({{core::runtime::kQVLIsShowingMediaControls.c_str(), value}}).get());
    store->setValue(value.get(), core::runtime::kQVLIsShowingMediaControls);
    store->postStateChangedNotification();
}

// Whatever the settings. Resumed playback is announced before the host
// learns of the change.
void nowPlayingControllerDidChangeToState(id self, SEL cmd, id controller, long state) {
    std::optional<long> previous = objc::object_getIvar<long>(self, host::kNowPlayingStateIvar);
    if (previous == kNowPlayingPaused && state == kNowPlayingPlaying) core::post(core::notes::kQVLMediaResumed);
    originalNowPlayingControllerDidChangeToState(self, cmd, controller, state);
}

// Whatever the settings. No information at all means the now-playing
// application went away; an empty dictionary is still information.
void setNowPlayingInfo(id self, SEL cmd, NSDictionary* info) {
    originalSetNowPlayingInfo(self, cmd, info);
    core::post(info ? core::notes::kQVLNowPlayingInfoChanged : core::notes::kQVLNowPlayingAppCrashed);
}

// Whatever the settings: the now-playing controller adds nothing to the
// lock screen's appearance, and the host's own contribution never runs.
void aggregateAppearance(id, SEL, id) {}

} // namespace

core::HookRows contentControllerRows() {
    return {
        core::HookRow::replace(host::kSBDashBoardMainPageContentViewController, host::msg::updateMediaControlsVisibility,
                               &updateMediaControlsVisibility, &originalUpdateMediaControlsVisibility),
        core::HookRow::replace(host::kSBDashBoardMainPageContentViewController,
                               host::msg::nowPlayingControllerDidChangeToState, &nowPlayingControllerDidChangeToState,
                               &originalNowPlayingControllerDidChangeToState),
    };
}

core::HookRows nowPlayingAppearanceRows() {
    return {core::HookRow::replace(host::kSBDashBoardNowPlayingViewController, host::msg::aggregateAppearance,
                                   &aggregateAppearance, &originalAggregateAppearance)};
}

core::HookRows mediaControllerRows() {
    return {core::HookRow::replace(host::kSBMediaController, host::msg::setNowPlayingInfo, &setNowPlayingInfo,
                                   &originalSetNowPlayingInfo)};
}

} // namespace media
