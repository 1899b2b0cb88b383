#pragma once
// A view backed by a backdrop layer, as the host's frosted views are: the
// render tests' way of putting a blur of what lies behind into a tree.

#include "uikit/CALayer.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"

namespace rendertest {

class BackdropView : public UIView {
public:
    static objc::Class* staticClass() {
        static objc::Class* cls = objc::defineClass<BackdropView>("TestBackdropView", UIView::staticClass(), [](objc::Class* c) {
            addMethod(c->metaclass(), sdk::layerClass, &layerClass);
        });
        return cls;
    }
    static objc::Class* layerClass(objc::id, objc::SEL) { return CABackdropLayer::staticClass(); }
};

} // namespace rendertest
