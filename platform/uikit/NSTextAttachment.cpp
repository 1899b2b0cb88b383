/*
 * Holds an image and its bounds for use inside text, answers the runtime's messages for both, and
 * works out the box to lay out when no bounds were set.
 */
#include "uikit/NSTextAttachment.h"

#include "uikit/UIGraphicsMessages.h"

objc::Class* NSTextAttachment::staticClass() {
    static objc::Class* cls = objc::defineClass<NSTextAttachment>("NSTextAttachment", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        addMethod(c, sdk::image, +[](id self, SEL) { return static_cast<NSTextAttachment*>(self)->image(); });
        addMethod(c, sdk::setImage, +[](id self, SEL, UIImage* image) { static_cast<NSTextAttachment*>(self)->setImage(image); });
        addMethod(c, sdk::bounds, +[](id self, SEL) { return static_cast<NSTextAttachment*>(self)->bounds(); });
        addMethod(c, sdk::setBounds, +[](id self, SEL, CGRect bounds) { static_cast<NSTextAttachment*>(self)->setBounds(bounds); });
        c->addIvar("_image", &NSTextAttachment::image_);
    });
    return cls;
}

objc::Ref<NSTextAttachment> NSTextAttachment::withImage(UIImage* image) {
    auto attachment = objc::make<NSTextAttachment>();
    attachment->image_ = image;
    return attachment;
}

// The whole rectangle is compared with zero, so an origin alone counts as set: bounds of {0, -4,
// 0, 0} come back as they are, with no size from the image. With neither bounds nor image the
// result is empty.
CGRect NSTextAttachment::effectiveBounds() const {
    if (bounds_ != CGRectZero) return bounds_;
    return {CGPointZero, image_ ? image_->size() : CGSizeZero};
}
