#pragma once
// Frosted materials: a material view of a style, holding a backdrop that
// blurs what lies behind it and washes it with the colour of its tint view.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIView.h"

class _UIBackdropView : public UIView {
public:
    static objc::Class* staticClass();
    // Its layer is a backdrop layer, which the compositor draws as the blur
    // of what lies behind it.
    static objc::Class* layerClass(objc::id cls, objc::SEL);

    // A backdrop that blurs by `blurRadius` points and washes the blur
    // with `tint`.
    static objc::Ref<_UIBackdropView> withBlurRadius(double blurRadius, UIColor* tint);

    objc::Ref<UIView> initWithFrame(CGRect frame);
    objc::Ref<objc::Object> colorTintView() { return colorTintView_; }
    void setBlurRadius(double radius);
    // A backdrop sizes itself to fit whatever view it joins, and follows
    // that view's size from then on.
    void didMoveToSuperview();
    void layoutSubviews();

private:
    objc::Ref<UIView> colorTintView_;
    double blurRadius_ = 20;
};

class NCMaterialView : public UIView {
public:
    static objc::Class* staticClass();

    // Style options: 1 a light blur, 2 the lock screen's dark frost; other
    // bits are kept but change nothing here.
    static objc::Ref<objc::Object> materialViewWithStyleOptions(objc::id cls, objc::SEL, unsigned long options);
    void layoutSubviews();

private:
    objc::Ref<_UIBackdropView> backdropView_;
    unsigned long styleOptions_ = 0;
};
