/*
 * Keeps one lazily made Core Image context behind a class-level accessor and a lock-guarded
 * property. The first request allocates the shared instance, whose init obtains a context and
 * stores it through the setter. Later requests send the getter to that same instance.
 */
#include "visual/SingletonCIContext.h"

#include "coreimage/CoreImageMessages.h"
#include "visual/VisualMessages.h"

namespace {

objc::Ref<CIContext> classContext(objc::id, objc::SEL) { return SingletonCIContext::sharedContext(); }

// init makes the context with no options: the renderer's defaults.
objc::Ref<objc::Object> initImp(objc::id self, objc::SEL) {
    auto* me = static_cast<SingletonCIContext*>(self);
    auto context = objc::send(CIContext::staticClass(), sdk::contextWithOptions, static_cast<NSDictionary*>(nullptr));
    me->setContext(context);
    return objc::Ref<objc::Object>(self);
}

} // namespace

objc::Class* SingletonCIContext::staticClass() {
    static objc::Class* cls = objc::defineClass<SingletonCIContext>("SingletonCIContext", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), visual::messages::context, &classContext);
        objc::addMethod(c, objc::msg::init, &initImp);
        objc::addMethod(c, visual::messages::context, objc::implementation<&SingletonCIContext::context>);
        objc::addMethod(c, visual::messages::setContext, objc::implementation<&SingletonCIContext::setContext>);
    });
    return cls;
}

objc::Ref<CIContext> SingletonCIContext::sharedContext() {
    // Made once and never released, as a process-wide shared object is.
    static SingletonCIContext* shared = [] {
        // allocInit runs initImp, so the context is stored before the static is set; a
        // function-local static is initialised once even when several threads arrive here
        // together.
        auto instance = objc::allocInit(staticClass());
        instance->makeImmortal();
        return static_cast<SingletonCIContext*>(instance.leak());
    }();
    return objc::send(shared, visual::messages::context);
}

objc::Ref<CIContext> SingletonCIContext::context() const {
    // The returned reference is built before the guard is released, so a concurrent setContext
    // cannot drop the old context halfway through the copy.
    std::lock_guard guard(lock_);
    return context_;
}

void SingletonCIContext::setContext(CIContext* context) {
    std::lock_guard guard(lock_);
    context_ = objc::Ref<CIContext>(context);
}
