#include "core/SpringAnimation.h"

#include "core/Settings.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UIView.h"

namespace core {

void springAnimation(unsigned long options, std::function<void()> changes) {
    objc::send(UIView::staticClass(),
               sdk::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion,
               double(setting(keys::kQVLAnimationDuration)), double(setting(keys::kQVLAnimationDelay)),
               double(setting(keys::kQVLAnimationDamping)), double(setting(keys::kQVLAnimationVelocity)), options,
               std::move(changes), std::function<void(bool)>());
}

} // namespace core
