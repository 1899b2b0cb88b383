#pragma once
// SingletonCIContext: the one Core Image context of the process, made on
// first use and kept; every filter rendering of the module goes through it.

#include "coreimage/CIContext.h"
#include "objc/Runtime.h"

#include <mutex>

class SingletonCIContext final : public objc::Object {
public:
    static objc::Class* staticClass();

    // [SingletonCIContext context]: the shared instance's context.
    static objc::Ref<CIContext> sharedContext();

    // The property, with atomic accessors.
    objc::Ref<CIContext> context() const;
    void setContext(CIContext* context);

    SingletonCIContext() = default;

private:
    mutable std::mutex lock_;
    objc::Ref<CIContext> context_;
};
