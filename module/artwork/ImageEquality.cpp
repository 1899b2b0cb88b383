#include "artwork/ImageEquality.h"

#include "quartz/ImageCodec.h"
#include "uikit/UIImage.h"

#include <cstring>

namespace artwork {

namespace {

bool pixelsEncodeAlike(const uint8_t* p, const uint8_t* q) {
    uint8_t alpha = p[CGImage::kAlpha];
    if (alpha != q[CGImage::kAlpha]) return false;
    for (int channel : {CGImage::kRed, CGImage::kGreen, CGImage::kBlue})
        if (quartz::straightComponent(p[channel], alpha) != quartz::straightComponent(q[channel], alpha)) return false;
    return true;
}

// Rows that hold the same bytes encode alike; only a row that differs is
// looked at pixel by pixel, since premultiplied values that no valid
// bitmap holds (colour above alpha) encode like others.
bool rowsEncodeAlike(const uint8_t* a, const uint8_t* b, int width) {
    if (std::memcmp(a, b, static_cast<size_t>(width) * 4) == 0) return true;
    for (int x = 0; x < width; ++x)
        if (!pixelsEncodeAlike(a + 4 * x, b + 4 * x)) return false;
    return true;
}

} // namespace

bool imagesEncodeAlike(UIImage* a, UIImage* b) {
    if (!a || !b) return false;
    // Encoding draws the image upright first.
    objc::Ref<CGImage> first = a->uprightBitmap(), second = b->uprightBitmap();
    if (!first || !second) return false;
    if (first->width() != second->width() || first->height() != second->height()) return false;
    if (first == second) return true;
    for (int y = 0; y < first->height(); ++y) {
        const uint8_t* rowA = first->data() + static_cast<size_t>(y) * first->bytesPerRow();
        const uint8_t* rowB = second->data() + static_cast<size_t>(y) * second->bytesPerRow();
        if (!rowsEncodeAlike(rowA, rowB, first->width())) return false;
    }
    return true;
}

} // namespace artwork
