/*
 * Holds the now-playing information in three runtime classes. MediaHost sends the dictionary to
 * the shared SBMediaController and updates its MPUNowPlayingController with the same one, while
 * MPUNowPlayingMetadata wraps a dictionary for the controls and reads title and artist out of it
 * on demand. Each staticClass() defines its class on the first call and registers methods and
 * ivars under their Objective-C names, so the objects can be messaged and inspected through the
 * runtime. A null dictionary means that nothing is loaded.
 */
#include "simhost/media/NowPlayingObjects.h"

#include "foundation/NSNumber.h"

using namespace objc;
namespace mm = media::msg;

// SBMediaController

Class* SBMediaController::staticClass() {
    static Class* cls = defineClass<SBMediaController>("SBMediaController", Object::staticClass(), [](Class* c) {
        // Added to the metaclass because sharedInstance is sent to the class, not to an instance.
        addMethod(c->metaclass(), mm::sharedInstance, +[](id, SEL) -> Ref<Object> { return sharedInstance(); });
        addMethod(c, mm::setNowPlayingInfo, implementation<&SBMediaController::setNowPlayingInfo>);
        addMethod(c, mm::nowPlayingInfo, implementation<&SBMediaController::nowPlayingInfo>);
        addMethod(c, mm::isPlaying, implementation<&SBMediaController::isPlaying>);
        addMethod(c, mm::isPaused, implementation<&SBMediaController::isPaused>);
        // Ties the runtime name to the C++ member, so a lookup by ivar name depends on this
        // string; renaming the member alone does not affect it.
        c->addIvar("_nowPlayingInfo", &SBMediaController::nowPlayingInfo_);
        c->addIvar("_playing", &SBMediaController::playing_);
    });
    return cls;
}

SBMediaController* SBMediaController::sharedInstance() {
    static SBMediaController* shared = [] {
        Ref<SBMediaController> made = make<SBMediaController>();
        // The one instance is meant to last as long as the process: it is made immortal and its
        // reference is given up by leak(), so no release destroys it. State therefore carries over
        // between hosts, which is why MediaHost clears it when constructed.
        made->makeImmortal();
        return made.leak();
    }();
    return shared;
}

void SBMediaController::setNowPlayingInfo(NSDictionary* info) {
    nowPlayingInfo_ = info;
    // Playing is derived from the rate and not passed in: a rate of 1 gives true, while a rate of
    // 0 or a null dictionary gives false.
    playing_ = info && foundation::doubleOf(info->get(media::kInfoPlaybackRate)) > 0;
}

// MPUNowPlayingController

Class* MPUNowPlayingController::staticClass() {
    static Class* cls = defineClass<MPUNowPlayingController>("MPUNowPlayingController", Object::staticClass(), [](Class* c) {
        addMethod(c, mm::currentNowPlayingInfo, implementation<&MPUNowPlayingController::currentNowPlayingInfo>);
        addMethod(c, mm::isPlaying, implementation<&MPUNowPlayingController::isPlaying>);
        c->addIvar("_currentNowPlayingInfo", &MPUNowPlayingController::info_);
        c->addIvar("_playing", &MPUNowPlayingController::playing_);
    });
    return cls;
}

// Here the caller supplies the flag, so it has to match the playback rate in the dictionary for
// the two controllers to agree.
void MPUNowPlayingController::update(NSDictionary* info, bool playing) {
    info_ = info;
    playing_ = playing;
}

// MPUNowPlayingMetadata

Class* MPUNowPlayingMetadata::staticClass() {
    static Class* cls = defineClass<MPUNowPlayingMetadata>("MPUNowPlayingMetadata", Object::staticClass(), [](Class* c) {
        addMethod(c, mm::nowPlayingInfo, implementation<&MPUNowPlayingMetadata::nowPlayingInfo>);
        addMethod(c, mm::title, implementation<&MPUNowPlayingMetadata::title>);
        addMethod(c, mm::artist, implementation<&MPUNowPlayingMetadata::artist>);
        c->addIvar("_nowPlayingInfo", &MPUNowPlayingMetadata::info_);
    });
    return cls;
}

Ref<MPUNowPlayingMetadata> MPUNowPlayingMetadata::withInfo(NSDictionary* info) {
    Ref<MPUNowPlayingMetadata> metadata = make<MPUNowPlayingMetadata>();
    metadata->info_ = info;
    return metadata;
}

// Looked up on each call, with null as the answer when the metadata was made without a dictionary.
Ref<NSString> MPUNowPlayingMetadata::title() const { return info_ ? info_->getAs<NSString>(media::kInfoTitle) : nullptr; }
Ref<NSString> MPUNowPlayingMetadata::artist() const { return info_ ? info_->getAs<NSString>(media::kInfoArtist) : nullptr; }
