/*
 * Renders a view's layer tree into a new bitmap, and writes a picture to disk as PNG.
 */
#include "render/Snapshot.h"

#include "foundation/NSData.h"
#include "render/Compositor.h"
#include "uikit/UIImage.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

#include <fstream>

namespace render {

// An empty function stands for no give-up test.
objc::Ref<CGImage> renderLayerTree(UIView* root, double scale, std::optional<double> atSeconds) {
    return renderLayerTree(root, scale, atSeconds, {});
}

objc::Ref<CGImage> renderLayerTree(UIView* root, double scale, std::optional<double> atSeconds,
                                   const std::function<bool()>& giveUp) {
    if (!root) return nullptr;
    CGSize size = root->bounds().size;
    objc::Ref<CGContext> context = CGContext::createImageContext(size, scale, false);
    if (!context) return nullptr;
    std::optional<double> time;
    // The compositor takes absolute media time: 0.25 asked when the clock reads 1000 becomes
    // 1000.25. Without a number `time` stays empty, which selects the model values.
    if (atSeconds) time = uikit::mediaTime() + *atSeconds;
    Compositor compositor(time, giveUp);
    compositor.drawTree(root->layer(), context.get());
    // The bitmap may be half drawn here, so it is dropped.
    if (compositor.gaveUp()) return nullptr;
    return context->makeImage();
}

bool writePNG(CGImage* image, const std::filesystem::path& file) {
    objc::Ref<UIImage> picture = UIImage::withCGImage(image);
    objc::Ref<NSData> data = UIImagePNGRepresentation(picture.get());
    if (!data) return false;
    // Replaces an existing file. If the file cannot be opened the stream is already failed, the
    // write does nothing and the answer is false.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(data->bytes().data()), static_cast<std::streamsize>(data->length()));
    return static_cast<bool>(stream);
}

} // namespace render
