/*
 * Puts a context object in front of the renderer: the registered methods forward to the C++
 * members, and the drawing is left to coreimage::render, which gets the image's recipe and the
 * requested rectangle.
 */
#include "coreimage/CIContext.h"

#include "coreimage/CIImage.h"
#include "coreimage/CoreImageMessages.h"
#include "coreimage/Renderer.h"
#include "objc/Log.h"

namespace {

objc::Ref<CIContext> contextWithOptions(objc::id, objc::SEL, NSDictionary* options) { return CIContext::withOptions(options); }
objc::Ref<CGImage> createImp(objc::id self, objc::SEL, CIImage* image, CGRect rect) {
    return static_cast<CIContext*>(self)->createCGImage(image, rect);
}

} // namespace

objc::Class* CIContext::staticClass() {
    static objc::Class* cls = objc::defineClass<CIContext>("CIContext", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), sdk::contextWithOptions, &contextWithOptions);
        objc::addMethod(c, sdk::createCGImageFromRect, &createImp);
    });
    return cls;
}

// Each call makes a separate context; sharing one is up to the caller.
objc::Ref<CIContext> CIContext::withOptions(NSDictionary*) { return objc::make<CIContext>(); }

objc::Ref<CGImage> CIContext::createCGImage(CIImage* image, CGRect rect) const {
    // The recipe is tested as well as the image because it is dereferenced below.
    if (!image || !image->recipe()) {
        objc::platformLog("CIContext createCGImage:fromRect: was given no image");
        return nullptr;
    }
    return coreimage::render(*image->recipe(), rect);
}
