#pragma once
// NSTextAttachment: an image standing in the text as one character. Its
// bounds' origin sits on the baseline at the glyph position, y up: a
// negative y moves the image down (y = font descender lines its bottom up
// with the descender). Zero bounds mean the image's own size.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "uikit/UIImage.h"

class NSTextAttachment : public objc::Object {
public:
    static objc::Class* staticClass();

    static objc::Ref<NSTextAttachment> withImage(UIImage* image);

    objc::Ref<UIImage> image() const { return image_; }
    void setImage(UIImage* image) { image_ = image; }
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    // The bounds the text lays out with: the image's size at the origin
    // when the bounds are zero.
    CGRect effectiveBounds() const;

private:
    objc::Ref<UIImage> image_;
    CGRect bounds_ = CGRectZero;
};
