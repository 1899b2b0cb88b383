#include "quartz/CGImage.h"

objc::Class* CGImage::staticClass() {
    static objc::Class* cls = objc::defineClass<CGImage>("CGImage", objc::Object::staticClass(), [](objc::Class*) {});
    return cls;
}

objc::Ref<CGImage> CGImage::create(int width, int height, std::vector<uint8_t> pixels, int bytesPerRow) {
    if (width <= 0 || height <= 0 || bytesPerRow < width * 4) return nullptr;
    if (pixels.size() < static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height)) return nullptr;
    auto image = objc::make<CGImage>();
    image->width_ = width;
    image->height_ = height;
    image->bytesPerRow_ = bytesPerRow;
    image->pixels_ = std::move(pixels);
    return image;
}

objc::Ref<CGImage> CGImage::createBlank(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return create(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0), width * 4);
}
