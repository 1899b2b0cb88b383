#include "visual/DominantColor.h"

#include "quartz/CGContext.h"
#include "uikit/UIGraphicsMessages.h"
#include "visual/Category.h"
#include "visual/VisualMessages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace visual {

namespace {

// The colour cache of colorAtPixel: safe from any thread, and it drops
// the least recently used entries beyond a bound, as an evicting cache may
// at any time.
class PixelColorCache {
public:
    static PixelColorCache& shared() {
        static PixelColorCache* cache = new PixelColorCache;  // kept for the process
        return *cache;
    }

    objc::Ref<UIColor> find(const std::string& key) {
        std::lock_guard guard(lock_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second.position);
        return it->second.color;
    }

    // Leaves an entry that appeared meanwhile in place.
    void insertIfAbsent(const std::string& key, objc::Ref<UIColor> color) {
        std::lock_guard guard(lock_);
        if (entries_.count(key)) return;
        order_.push_front(key);
        entries_.emplace(key, Entry{std::move(color), order_.begin()});
        if (entries_.size() > kCapacity) {
            entries_.erase(order_.back());
            order_.pop_back();
        }
    }

private:
    static constexpr size_t kCapacity = 512;
    struct Entry {
        objc::Ref<UIColor> color;
        std::list<std::string>::iterator position;
    };
    std::mutex lock_;
    std::list<std::string> order_;  // most recent first
    std::unordered_map<std::string, Entry> entries_;
};

objc::Ref<UIColor> rgba(double r, double g, double b, double a) {
    return objc::send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, r, g, b, a);
}

} // namespace

objc::Ref<UIColor> dominantColor(UIImage* image) {
    auto bitmap = objc::send(image, sdk::CGImage_);
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return nullptr;
    const int width = bitmap->width(), height = bitmap->height();
    // Channels by meaning, not by storage position: bitmaps here are
    // stored blue, green, red, alpha (departs: see docs/DEPARTURES.md).
    // Three running sums over every pixel, two channels at a time: a pixel
    // read as a little-endian word holds blue, green, red, alpha from the
    // low byte up, and masking every other byte leaves two 16-bit sums per
    // word, which cannot overflow within 256 pixels. Four pixels go through
    // one vector.
    static_assert(CGImage::kBlue == 0 && CGImage::kGreen == 1 && CGImage::kRed == 2 && CGImage::kAlpha == 3);
    static_assert(std::endian::native == std::endian::little);
    typedef uint32_t v4su __attribute__((vector_size(16)));
    constexpr int kBlock = 256;
    const v4su lowBytes = {0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu};
    uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmap->data() + static_cast<size_t>(y) * bitmap->bytesPerRow();
        for (int x0 = 0; x0 < width; x0 += kBlock) {
            int end = std::min(width, x0 + kBlock);
            v4su redBlue = {}, greenAlpha = {};
            int x = x0;
            for (; x + 4 <= end; x += 4) {
                v4su words;
                std::memcpy(&words, row + 4 * x, sizeof words);
                redBlue += words & lowBytes;
                greenAlpha += (words >> 8) & lowBytes;
            }
            uint32_t rb = redBlue[0] + redBlue[1] + redBlue[2] + redBlue[3];
            uint32_t ga = greenAlpha[0] + greenAlpha[1] + greenAlpha[2] + greenAlpha[3];
            for (; x < end; ++x) rb += ((row[4 * x + 2]) << 16) | row[4 * x], ga += row[4 * x + 1];
            blue += rb & 0xFFFF;
            red += rb >> 16;
            green += ga & 0xFFFF;
        }
    }
    // The divisor in single precision, width times 255 first.
    double k = 1.0f / (static_cast<float>(height) * (static_cast<float>(width) * 255.0f));
    return rgba(red * k, green * k, blue * k, 1.0);
}

objc::Ref<UIColor> cachedPixelColor(NSString* key) { return key ? PixelColorCache::shared().find(key->utf8()) : nullptr; }

objc::Ref<UIColor> colorAtPixel(UIImage* image, CGPoint point, NSString* key) {
    if (auto cached = cachedPixelColor(key)) return cached;
    CGSize size = objc::send(image, sdk::size);
    if (!(point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height)) return nullptr;
    double px = std::trunc(point.x), py = std::trunc(point.y);
    double w = std::trunc(size.width), h = std::trunc(size.height);

    // One pixel, bytes red, green, blue, alpha (premultiplied), in a y-up
    // space; the image is drawn so that the wanted square lands on it.
    uint8_t pixel[4] = {0, 0, 0, 0};
    auto space = CGColorSpaceCreateDeviceRGB();
    auto context = CGBitmapContextCreate(pixel, 1, 1, 8, 4, space.get(), kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Big);
    CGContextSetBlendMode(context, kCGBlendModeCopy);
    CGContextTranslateCTM(context, -px, py - h);
    auto bitmap = objc::send(image, sdk::CGImage_);
    CGContextDrawImage(context, CGRectMake(0, 0, w, h), bitmap.get());

    auto color = rgba(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0, pixel[3] / 255.0);
    if (key) PixelColorCache::shared().insertIfAbsent(key->utf8(), color);
    return color;
}

// Pixel coordinates, channels by meaning and nothing outside the bitmap
// (departs: see docs/DEPARTURES.md).
objc::Ref<UIColor> pixelColorAt(UIImage* image, int x, int y) {
    auto bitmap = objc::send(image, sdk::CGImage_);
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->width() || y >= bitmap->height()) return nullptr;
    const uint8_t* p = bitmap->data() + static_cast<size_t>(y) * bitmap->bytesPerRow() + 4 * static_cast<size_t>(x);
    return rgba(p[CGImage::kRed] / 255.0, p[CGImage::kGreen] / 255.0, p[CGImage::kBlue] / 255.0, p[CGImage::kAlpha] / 255.0);
}

void addDominantColorCategory() {
    namespace m = messages;
    using objc::id, objc::SEL;
    objc::Class* imageClass = UIImage::staticClass();
    addCategoryMethod(imageClass, m::dominantColor, +[](id self, SEL) { return dominantColor(static_cast<UIImage*>(self)); });
    addCategoryMethod(imageClass, m::colorAtPixelWithKey,
                      +[](id self, SEL, CGPoint point, NSString* key) { return colorAtPixel(static_cast<UIImage*>(self), point, key); });
    addCategoryMethod(imageClass, m::pixelColorAtXY, +[](id self, SEL, int x, int y) { return pixelColorAt(static_cast<UIImage*>(self), x, y); });
}

} // namespace visual
