#include "quartz/CGImage.h"

#include "quartz/DeviceReach.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Storage of bitmaps that went away, kept for the next ones of about their
// size. Bounded in count and bytes: it is a few bitmaps' worth, held for
// the process. Only large buffers are kept, since the allocator serves
// small ones well; the cost it saves is the fresh pages of large ones.
class StoragePool {
public:
    static StoragePool& shared() {
        static StoragePool* pool = new StoragePool;  // kept for the process, as images die until its end
        return *pool;
    }

    // A kept buffer at least `size` long and not much longer, cut to `size`
    // without touching its bytes; otherwise a fresh one.
    std::vector<uint8_t> take(size_t size) {
        if (size >= kSmallest) {
            std::lock_guard guard(lock_);
            auto best = kept_.end();
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (it->size() >= size && it->size() <= 2 * size && (best == kept_.end() || it->size() < best->size()))
                    best = it;
            if (best != kept_.end()) {
                std::vector<uint8_t> buffer = std::move(*best);
                bytes_ -= buffer.size();
                kept_.erase(best);
                buffer.resize(size);
                return buffer;
            }
        }
        return std::vector<uint8_t>(size);
    }

    // The oldest buffers go first when the pool is full.
    void give(std::vector<uint8_t>&& buffer) {
        if (buffer.size() < kSmallest || buffer.size() > kMaxBytes) return;
        std::vector<std::vector<uint8_t>> dropped;  // freed outside the lock
        std::lock_guard guard(lock_);
        while (!kept_.empty() && (kept_.size() >= kMaxBuffers || bytes_ + buffer.size() > kMaxBytes)) {
            bytes_ -= kept_.front().size();
            dropped.push_back(std::move(kept_.front()));
            kept_.erase(kept_.begin());
        }
        bytes_ += buffer.size();
        kept_.push_back(std::move(buffer));
    }

private:
    static constexpr size_t kSmallest = size_t{256} << 10;
    static constexpr size_t kMaxBuffers = 4;
    static constexpr size_t kMaxBytes = size_t{16} << 20;
    std::mutex lock_;
    std::vector<std::vector<uint8_t>> kept_;  // oldest first
    size_t bytes_ = 0;
};

} // namespace

objc::Class* CGImage::staticClass() {
    static objc::Class* cls = objc::defineClass<CGImage>("CGImage", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGImage> CGImage::create(int width, int height, std::vector<uint8_t> pixels, int bytesPerRow) {
    if (width <= 0 || height <= 0 || bytesPerRow < width * 4) return nullptr;
    // The last row needs its full stride too: height 3 with 12 bytes per row takes 36 bytes.
    // Widening before the multiplication avoids int overflow.
    if (pixels.size() < static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height)) return nullptr;
    auto image = objc::make<CGImage>();
    image->width_ = width;
    image->height_ = height;
    image->bytesPerRow_ = bytesPerRow;
    image->pixels_ = std::move(pixels);
    return image;
}

CGImage::~CGImage() { StoragePool::shared().give(std::move(pixels_)); }

std::vector<uint8_t> CGImage::storage(size_t size) { return StoragePool::shared().take(size); }

objc::Ref<CGImage> CGImage::createBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return create(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0), width * 4);
}

CGImage::Pixel CGImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = pixels_.data() + static_cast<size_t>(y) * bytesPerRow_ + static_cast<size_t>(x) * 4;
    return {p[kRed], p[kGreen], p[kBlue], p[kAlpha]};
}

objc::Ref<CGImage> CGImage::cropped(CGRect rect) const {
    CGRect cut = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, width_, height_));
    if (CGRectIsEmpty(cut)) return nullptr;
    // A rectangle that is no number at all cuts out nothing.
    std::optional<int> left = quartz::checkedInt(cut.origin.x), top = quartz::checkedInt(cut.origin.y);
    std::optional<int> width = quartz::checkedInt(cut.size.width), height = quartz::checkedInt(cut.size.height);
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return nullptr;
    int x = *left, y = *top, w = *width, h = *height;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::memcpy(out.data() + static_cast<size_t>(row) * w * 4,
                    pixels_.data() + static_cast<size_t>(y + row) * bytesPerRow_ + static_cast<size_t>(x) * 4,
                    static_cast<size_t>(w) * 4);
    return create(w, h, std::move(out), w * 4);
}
