// Artwork as an application hands it to the system: bytes that should be
// a JPEG or a PNG but may be garbage, cut short or declare a size no phone
// could hold. They are decoded as the platform decodes any image data;
// handed to the host as a playing item's artwork, which the host decodes
// for its artwork view and passes on untouched in the now-playing
// information, so the module captures what the view shows, publishes it
// and builds the blurred background from it; and published as they are,
// as another publisher of the artwork notification might, so the
// background decodes them itself.

#include "LoadedHost.h"

#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSString.h"
#include "quartz/CGImage.h"
#include "uikit/UIImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

constexpr const char* kArtworkFile = "/var/mobile/Media/fuzzed-artwork";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost();
    std::span<const uint8_t> bytes(data, size);
    if (objc::Ref<UIImage> image = UIImage::fromData(bytes)) {
        CGSize pixels = image->size();
        if (!(pixels.width > 0 && pixels.height > 0)) {
            std::fprintf(stderr, "decoded an image without pixels\n");
            std::abort();
        }
    }
    fuzz::writeDeviceFile(kArtworkFile, bytes);
    host.play("Fuzzed", "Artist", fuzz::underDeviceRoot(kArtworkFile));
    fuzz::settle();
    objc::Ref<NSDictionary> published =
        NSDictionary::with({{"kQVLMediaArtwork", NSData::with(std::vector<uint8_t>(bytes.begin(), bytes.end()))}});
    NSNotificationCenter::defaultCenter()->post(NSString::from("kQVLMediaArtworkChanged").get(), nullptr, published.get());
    fuzz::settle();
    if (size % 2) host.stop();
    return 0;
}
