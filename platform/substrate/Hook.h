#pragma once
// Method hooking with the hooking framework's semantics. A hook is a
// replacement plus a saved slot for the host's implementation:
//
//     static Slot<void(CGRect)> origSetFrame;
//     static void replacedSetFrame(id self, SEL cmd, CGRect frame) {
//         origSetFrame(self, cmd, adjusted(frame));
//     }
//     MSHookMessageEx(cls, setFrame, &replacedSetFrame, &origSetFrame);
//
// When the class itself implements the method, the slot receives that
// implementation. When it only inherits it, the slot calls the superclass's
// current implementation on every call (so later changes to the superclass
// are followed) and the replacement is added to the class. A slot that
// received nothing does nothing and answers zero.

#include "objc/Runtime.h"

namespace substrate {

using objc::Class;
using objc::id;
using objc::IMP;
using objc::Message;
using objc::SEL;

template <class F>
class Slot;

template <class R, class... A>
class Slot<R(A...)> {
public:
    using Imp = R (*)(id, SEL, A...);

    R operator()(id self, SEL cmd, A... args) const {
        Imp imp = current();
        if (!imp) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return imp(self, cmd, std::forward<A>(args)...);
    }

    bool isSet() const { return direct_ || inheritedFrom_; }

    // Used by the hooking functions below.
    void holdImplementation(IMP imp) { direct_ = reinterpret_cast<Imp>(imp); inheritedFrom_ = nullptr; }
    void followSuperclass(Class* superclass, SEL sel) { direct_ = nullptr; inheritedFrom_ = superclass; sel_ = sel; }

private:
    Imp current() const {
        if (direct_) return direct_;
        if (!inheritedFrom_) return nullptr;
        objc::Method* method = inheritedFrom_->lookup(sel_);
        return method ? reinterpret_cast<Imp>(method->imp.load(std::memory_order_relaxed)) : nullptr;
    }

    Imp direct_ = nullptr;
    Class* inheritedFrom_ = nullptr;
    SEL sel_ = nullptr;
};

// The untyped core: answers how the slot must be filled. Logs and does
// nothing when the class is null or nobody in its chain has the selector.
struct HookResult {
    enum class Kind { NotInstalled, ReplacedOwn, AddedOverInherited } kind = Kind::NotInstalled;
    IMP previous = nullptr;
};
HookResult hookMessage(Class* cls, SEL sel, IMP replacement, const objc::Signature* signature);

template <class R, class... A>
bool MSHookMessageEx(Class* cls, const Message<R(A...)>& msg, typename Message<R(A...)>::Imp replacement,
                     Slot<R(A...)>* slot) {
    HookResult result = hookMessage(cls, msg.sel(), reinterpret_cast<IMP>(replacement), msg.signature());
    if (!slot) return result.kind != HookResult::Kind::NotInstalled;
    switch (result.kind) {
    case HookResult::Kind::NotInstalled: return false;
    case HookResult::Kind::ReplacedOwn: slot->holdImplementation(result.previous); return true;
    case HookResult::Kind::AddedOverInherited: slot->followSuperclass(cls->superclass(), msg.sel()); return true;
    }
    return false;
}

} // namespace substrate
