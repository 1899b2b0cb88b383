// The now-playing information an application publishes, with values of
// any type under the keys the host and the module read (a string where a
// mode is a number, data where the title is a string, keys missing), set
// on the media controller while the controls show, and then the shuffle
// and repeat buttons tapped, which read the modes back.

#include "FuzzedValues.h"
#include "LoadedHost.h"

#include "simhost/media/MediaMessages.h"

#include "objc/Runtime.h"

#include <cstdint>

namespace {

const std::vector<std::string> kInfoKeys = {
    media::kInfoTitle,       media::kInfoArtist,     media::kInfoDuration,    media::kInfoElapsedTime,
    media::kInfoPlaybackRate, media::kInfoRepeatMode, media::kInfoShuffleMode, media::kInfoArtworkData,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost();
    if (size == 0) return 0;
    uint8_t choice = data[0];
    if (choice & 1) host.play("Fuzzed", "Artist", std::nullopt);
    fuzz::FuzzedValues values(data + 1, size - 1);
    objc::Ref<NSDictionary> info = values.dictionary(kInfoKeys);
    objc::Ref<objc::Object> controller = objc::send(objc::objc_getClass("SBMediaController"), media::msg::sharedInstance);
    objc::send(controller, media::msg::setNowPlayingInfo, info.get());
    if (choice & 2) host.tap(simhost::TransportButton::Shuffle);
    if (choice & 4) host.tap(simhost::TransportButton::Repeat);
    if (choice & 8) host.stop();
    fuzz::settle();
    return 0;
}
