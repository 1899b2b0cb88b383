/*
 * Measures the margins around an image's content from the alpha of its bitmap, and cuts the image
 * down to what lies inside them. Measuring works in pixels while image sizes are in points, so the
 * trim multiplies by the scale before it cuts. It measures only after a size check, and hands back
 * the receiver itself unless each of the four sides has a margin.
 */
#include "visual/Trim.h"

#include "uikit/UIGraphicsMessages.h"
#include "visual/Category.h"
#include "visual/VisualMessages.h"

#include <vector>

namespace visual {

UIEdgeInsets transparencyInsetsRequiringFullOpacity(UIImage* image, bool requireFullOpacity) {
    auto bitmap = objc::send(image, sdk::CGImage_);
    // Zero insets for an image without a bitmap make the trim below return it unchanged.
    if (!bitmap) return UIEdgeInsetsZero;
    const int w = bitmap->width(), h = bitmap->height();
    // One qualifying pixel marks both its row and its column, so a single pass over the bitmap
    // serves all four insets.
    std::vector<bool> rows(h, false), columns(w, false);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bitmap->data() + static_cast<size_t>(y) * bitmap->bytesPerRow();
        for (int x = 0; x < w; ++x) {
            uint8_t alpha = row[4 * x + CGImage::kAlpha];
            if (requireFullOpacity ? alpha == 255 : alpha != 0) rows[y] = columns[x] = true;
        }
    }
    // Insets stay 0 when nothing is marked.
    auto leading = [](const std::vector<bool>& marks) {
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i]) return static_cast<double>(i);
        return 0.0;
    };
    // Counts the unmarked entries after the last mark: with 10 entries and the last mark at index
    // 6, 10 - 1 - 6 gives 3. Testing before the decrement lets the unsigned index still visit 0.
    auto trailing = [](const std::vector<bool>& marks) {
        for (size_t i = marks.size(); i-- > 0;)
            if (marks[i]) return static_cast<double>(marks.size() - 1 - i);
        return 0.0;
    };
    return UIEdgeInsetsMake(leading(rows), leading(columns), trailing(rows), trailing(columns));
}

objc::Ref<UIImage> imageByTrimmingTransparentPixels(UIImage* image) {
    return imageByTrimmingTransparentPixelsRequiringFullOpacity(image, false);
}

objc::Ref<UIImage> imageByTrimmingTransparentPixelsRequiringFullOpacity(UIImage* image, bool requireFullOpacity) {
    objc::Ref<UIImage> receiver(image);
    CGSize size = objc::send(image, sdk::size);
    if (size.height < 2 || size.width < 2) return receiver;
    // An image with no content measures zero on all sides, so it too leaves through the check
    // below.
    UIEdgeInsets insets = transparencyInsetsRequiringFullOpacity(image, requireFullOpacity);
    // Content touching any edge leaves the other margins in place too.
    if (insets.top == 0 || insets.left == 0 || insets.bottom == 0 || insets.right == 0) return receiver;
    double scale = objc::send(image, sdk::scale);
    // The rectangle is in pixels: 50 points at scale 2 with left and right insets of 10 and 20
    // leave 100 - 30 = 70 pixels.
    CGRect content = CGRectMake(insets.left, insets.top, size.width * scale - (insets.left + insets.right),
                                size.height * scale - (insets.top + insets.bottom));
    auto bitmap = objc::send(image, sdk::CGImage_);
    auto cut = CGImageCreateWithImageInRect(bitmap.get(), content);
    return objc::send(UIImage::staticClass(), sdk::imageWithCGImageScaleOrientation, cut.get(), scale,
                      objc::send(image, sdk::imageOrientation));
}

void addTrimCategory() {
    namespace m = messages;
    using objc::id, objc::SEL;
    objc::Class* imageClass = UIImage::staticClass();
    addCategoryMethod(imageClass, m::transparencyInsetsRequiringFullOpacity,
                      +[](id self, SEL, bool full) { return transparencyInsetsRequiringFullOpacity(static_cast<UIImage*>(self), full); });
    addCategoryMethod(imageClass, m::imageByTrimmingTransparentPixels,
                      +[](id self, SEL) { return imageByTrimmingTransparentPixels(static_cast<UIImage*>(self)); });
    addCategoryMethod(imageClass, m::imageByTrimmingTransparentPixelsRequiringFullOpacity, +[](id self, SEL, bool full) {
        return imageByTrimmingTransparentPixelsRequiringFullOpacity(static_cast<UIImage*>(self), full);
    });
}

} // namespace visual
