#pragma once
// UIImageView: shows an image (or its highlighted image while highlighted)
// laid into the bounds by the content mode; a template image is drawn as
// its alpha filled with the view's tint colour.

#include "uikit/UIImage.h"
#include "uikit/UIView.h"

class UIImageView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIImage> image() const { return image_; }
    void setImage(UIImage* image);
    objc::Ref<UIImage> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(UIImage* image) { highlightedImage_ = image; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // The image shown now.
    objc::Ref<UIImage> displayedImage() const;

    // UIView:
    CGSize sizeThatFits(CGSize size);
    CGSize intrinsicContentSize();
    // Draws the shown image into the current context, laid out by the
    // content mode; a template image is its alpha in the tint colour.
    void drawRect(CGRect rect);

private:
    objc::Ref<UIImage> image_;
    objc::Ref<UIImage> highlightedImage_;
    bool highlighted_ = false;
};

namespace uikit {
// Where content of `size` goes inside `bounds` under a UIViewContentMode.
CGRect rectForContentMode(CGSize size, CGRect bounds, long contentMode);
// Draws `image` stretched into `target` on the current context; a template
// image is its alpha filled with `tint`.
void drawImage(UIImage* image, CGRect target, UIColor* tint);
} // namespace uikit
