/*
 * Builds the frosted look out of two nested views. A material view picks a blur radius and a tint
 * from its style bits and holds one backdrop; the backdrop's layer carries the blur, and a plain
 * subview over it carries the tint colour. Layout runs from the outside in: the material sizes the
 * backdrop to its own bounds, and the backdrop then sizes the tint view to match.
 */
#include "simhost/springboard/MaterialViews.h"

#include "uikit/UIKitMessages.h"

using namespace objc;
namespace sb = springboard::msg;

// _UIBackdropView

Class* _UIBackdropView::staticClass() {
    static Class* cls = defineClass<_UIBackdropView>("_UIBackdropView", UIView::staticClass(), [](Class* c) {
        // Goes on the metaclass because UIKit asks the class, not an instance, which kind of layer
        // to make.
        addMethod(c->metaclass(), sdk::layerClass, &_UIBackdropView::layerClass);
        addMethod(c, sdk::initWithFrame, implementation<&_UIBackdropView::initWithFrame>);
        addMethod(c, sb::colorTintView, implementation<&_UIBackdropView::colorTintView>);
        addMethod(c, sdk::didMoveToSuperview, implementation<&_UIBackdropView::didMoveToSuperview>);
        addMethod(c, sdk::layoutSubviews, implementation<&_UIBackdropView::layoutSubviews>);
        c->addIvar("_colorTintView", &_UIBackdropView::colorTintView_);
        c->addIvar("_blurRadius", &_UIBackdropView::blurRadius_);
    });
    return cls;
}

Class* _UIBackdropView::layerClass(id, SEL) { return CABackdropLayer::staticClass(); }

Ref<UIView> _UIBackdropView::initWithFrame(CGRect frame) {
    Ref<UIView> self = sendSuper(this, staticClass(), sdk::initWithFrame, frame);
    if (!self) return self;
    // The field's initial value does not reach the layer by itself, so a backdrop that is never
    // given another radius still has to pass its 20 on here.
    setBlurRadius(blurRadius_);
    colorTintView_ = UIView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
    send(this, sdk::addSubview, colorTintView_.get());
    return self;
}

Ref<_UIBackdropView> _UIBackdropView::withBlurRadius(double blurRadius, UIColor* tint) {
    Ref<_UIBackdropView> backdrop = UIView::create<_UIBackdropView>();
    backdrop->setBlurRadius(blurRadius);
    send(backdrop->colorTintView(), sdk::setBackgroundColor, tint);
    return backdrop;
}

void _UIBackdropView::setBlurRadius(double radius) {
    blurRadius_ = radius;
    // The field keeps the radius even when the layer is of another class and cannot take it.
    if (auto* backdrop = dynamic_cast<CABackdropLayer*>(layer())) backdrop->setBlurRadius(radius);
}

void _UIBackdropView::didMoveToSuperview() {
    Ref<UIView> container = superview();
    // UIKit also calls this when a view leaves its superview; there is then nothing to fit, and
    // the last frame stays.
    if (!container) return;
    send(this, sdk::setFrame, send(container, sdk::bounds));
    send(this, sdk::setAutoresizingMask, static_cast<unsigned long>(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
}

void _UIBackdropView::layoutSubviews() { send(colorTintView_, sdk::setFrame, send(this, sdk::bounds)); }

// NCMaterialView

Class* NCMaterialView::staticClass() {
    static Class* cls = defineClass<NCMaterialView>("NCMaterialView", UIView::staticClass(), [](Class* c) {
        addMethod(c->metaclass(), sb::materialViewWithStyleOptions, &NCMaterialView::materialViewWithStyleOptions);
        addMethod(c, sdk::layoutSubviews, implementation<&NCMaterialView::layoutSubviews>);
        c->addIvar("_backdropView", &NCMaterialView::backdropView_);
        c->addIvar("_styleOptions", &NCMaterialView::styleOptions_);
    });
    return cls;
}

Ref<Object> NCMaterialView::materialViewWithStyleOptions(id cls, SEL, unsigned long options) {
    Ref<NCMaterialView> view = static_ref_cast<NCMaterialView>(UIView::createOfClass(static_cast<Class*>(cls)));
    view->styleOptions_ = options;
    // Bit 2 alone decides: options 2 and 3 give a radius of 30 with a 0.1 grey at 0.4 alpha, while
    // 0 and 1 give 20 with white at 0.3.
    bool dark = options & 2;
    view->backdropView_ =
        _UIBackdropView::withBlurRadius(dark ? 30 : 20, UIColor::white(dark ? 0.1 : 1.0, dark ? 0.4 : 0.3).get());
    send(view, sdk::addSubview, static_cast<UIView*>(view->backdropView_.get()));
    return view;
}

void NCMaterialView::layoutSubviews() { send(backdropView_, sdk::setFrame, send(this, sdk::bounds)); }
