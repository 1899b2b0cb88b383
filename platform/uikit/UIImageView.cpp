/*
 * Registers UIImageView with the Objective-C runtime, and picks, measures and draws the image it
 * shows. Measuring and drawing both go through displayedImage(), so they agree on which image
 * counts. drawRect turns that image's size and the content mode into a target rectangle with
 * rectForContentMode, then passes the rectangle to drawImage, which needs a current graphics
 * context and draws nothing without one.
 */
#include "uikit/UIImageView.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <algorithm>

using objc::Ref;

namespace {

// The frame starts at the origin with the image's size in points, or is empty for a null image.
// The work continues on the object initWithFrame: returned, not on self, because an initialiser
// may hand back another object. The cast is unchecked, so that object must be a UIImageView.
Ref<UIImageView> initWithImageImp(objc::id self, objc::SEL, UIImage* image) {
    CGSize size = image ? image->size() : CGSizeZero;
    Ref<UIView> view = objc::send(self, sdk::initWithFrame, CGRect{{0, 0}, size});
    objc::send(view, sdk::setImage, image);
    return objc::static_ref_cast<UIImageView>(view);
}

// Calls the function above directly, so no initWithImage: message is sent on this path. The null
// selector is harmless because that parameter is unused.
Ref<UIImageView> initWithImagesImp(objc::id self, objc::SEL, UIImage* image, UIImage* highlighted) {
    Ref<UIImageView> view = initWithImageImp(self, nullptr, image);
    objc::send(view, sdk::setHighlightedImage, highlighted);
    return view;
}

} // namespace

// The class is built once, on the first call; asking for UIView's class in the arguments makes
// sure the superclass exists first.
objc::Class* UIImageView::staticClass() {
    static objc::Class* cls = objc::defineClass<UIImageView>("UIImageView", UIView::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c, sdk::initWithImage, &initWithImageImp);
        addMethod(c, sdk::initWithImageHighlightedImage, &initWithImagesImp);
        addMethod(c, sdk::image, implementation<&UIImageView::image>);
        addMethod(c, sdk::setImage, implementation<&UIImageView::setImage>);
        addMethod(c, sdk::highlightedImage, implementation<&UIImageView::highlightedImage>);
        addMethod(c, sdk::setHighlightedImage, implementation<&UIImageView::setHighlightedImage>);
        addMethod(c, sdk::isHighlighted, implementation<&UIImageView::isHighlighted>);
        addMethod(c, sdk::setHighlighted, implementation<&UIImageView::setHighlighted>);
        addMethod(c, sdk::sizeThatFits, implementation<&UIImageView::sizeThatFits>);
        addMethod(c, sdk::intrinsicContentSize, implementation<&UIImageView::intrinsicContentSize>);
        addMethod(c, sdk::drawRect, implementation<&UIImageView::drawRect>);
        c->addIvar("_image", &UIImageView::image_);
        c->addIvar("_highlightedImage", &UIImageView::highlightedImage_);
    });
    return cls;
}

// Only the same object counts as no change; an equal bitmap in another UIImage still redraws. The
// old image must be noted before the assignment replaces it.
void UIImageView::setImage(UIImage* image) {
    if (image == image_.get()) return;
    // The layer shows the image: a change inside a transition or animation
    // is a change of its contents.
    uikit::noteAnimatableChange(layer(), "contents", Ref<objc::Object>(image_));
    image_ = image;
    setNeedsDisplay();
}

// Highlighting without a highlighted image falls back to the normal one, so the view does not go
// blank. The result is null when that is missing too.
Ref<UIImage> UIImageView::displayedImage() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

// The proposed size is ignored: the answer is the image's own size, or zero without one.
CGSize UIImageView::sizeThatFits(CGSize) {
    Ref<UIImage> shown = displayedImage();
    return shown ? shown->size() : CGSizeZero;
}

// Without an image this reports no intrinsic metric, not zero, so layout does not try to collapse
// the view.
CGSize UIImageView::intrinsicContentSize() {
    Ref<UIImage> shown = displayedImage();
    return shown ? shown->size() : CGSize{UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

// Lays the image out against the whole bounds, whatever rectangle was asked for.
void UIImageView::drawRect(CGRect) {
    Ref<UIImage> shown = displayedImage();
    if (!shown) return;
    uikit::drawImage(shown, uikit::rectForContentMode(shown->size(), bounds(), contentMode()),
                     objc::send(this, sdk::tintColor));
}

namespace uikit {

void drawImage(UIImage* image, CGRect target, UIColor* tint) {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!image || !context) return;
    if (image->renderingMode() != UIImageRenderingModeAlwaysTemplate) {
        objc::send(image, sdk::drawInRect, target);
        return;
    }
    // The mask fill takes a bare bitmap with no orientation, so the pixels have to be turned
    // upright first.
    Ref<CGImage> bitmap = image->uprightBitmap();
    if (!bitmap || !tint) return;
    context->fillImageMask(target, *bitmap, {tint->red(), tint->green(), tint->blue(), tint->alpha()});
}

CGRect rectForContentMode(CGSize size, CGRect bounds, long mode) {
    double bw = bounds.size.width, bh = bounds.size.height;
    double left = bounds.origin.x, top = bounds.origin.y;
    // fx and fy say what share of the spare space goes before the content. A 20x10 image in
    // 100x100 bounds at (1, 1) lands at (80, 90). Content larger than the bounds makes the spare
    // space negative and overhangs.
    auto placed = [&](double w, double h, double fx, double fy) {
        return CGRect{{left + (bw - w) * fx, top + (bh - h) * fy}, {w, h}};
    };
    switch (mode) {
    case UIViewContentModeScaleAspectFit:
    case UIViewContentModeScaleAspectFill: {
        // Guards the divisions below against an empty size.
        if (size.width <= 0 || size.height <= 0) return bounds;
        double sx = bw / size.width, sy = bh / size.height;
        // For 40x20 in 100x100 the ratios are 2.5 and 5. Fit takes 2.5 and gives 100x50 at (0,
        // 25); fill takes 5 and gives 200x100 at (-50, 0).
        double s = mode == UIViewContentModeScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return placed(size.width * s, size.height * s, 0.5, 0.5);
    }
    case UIViewContentModeCenter: return placed(size.width, size.height, 0.5, 0.5);
    case UIViewContentModeTop: return placed(size.width, size.height, 0.5, 0);
    case UIViewContentModeBottom: return placed(size.width, size.height, 0.5, 1);
    case UIViewContentModeLeft: return placed(size.width, size.height, 0, 0.5);
    case UIViewContentModeRight: return placed(size.width, size.height, 1, 0.5);
    case UIViewContentModeTopLeft: return placed(size.width, size.height, 0, 0);
    case UIViewContentModeTopRight: return placed(size.width, size.height, 1, 0);
    case UIViewContentModeBottomLeft: return placed(size.width, size.height, 0, 1);
    case UIViewContentModeBottomRight: return placed(size.width, size.height, 1, 1);
    default: return bounds;  // scale to fill, redraw
    }
}

} // namespace uikit
