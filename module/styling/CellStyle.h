#pragma once
// What notification cells, widget cards and buttons share: the colour an
// application icon lends them, the tinted backdrop that replaces their
// background, and the settings observer they register when the host
// announces that they are about to join a superview.

#include "core/Notify.h"
#include "substrate/Hook.h"
#include "uikit/UIColor.h"
#include "uikit/UIView.h"

#include <string_view>

namespace styling {

// The icon's colour at the point (3, 3), cached under `title` so that
// every cell of one application gets the colour first sampled for it: a
// cached colour answers for any icon, however small. Nil for no icon, and
// with nothing cached for the title, for an icon under 4 x 4 pixels or
// one whose point size does not reach the sample point (departs: see
// docs/DEPARTURES.md).
objc::Ref<UIColor> iconColor(objc::Object* icon, objc::Object* title);

// A view of the host's backdrop class.
bool isBackdrop(objc::Object* view);

// Tints `view`'s colour tint view with kQVLCellBlurCustomColor when it is
// a backdrop; anything else is left alone.
void tintBackdrop(objc::Object* view);

// A backdrop taken from a new host material view of the backdrop style.
objc::Ref<UIView> makeBackdrop();

// The shared step of every backdrop replacement: while the background the
// receiver keeps under `slotKey` is not a backdrop yet, it leaves, and the
// host's setter (`original`) installs a new backdrop, framed to the
// receiver's bounds, in place of whatever the host offered. Answers
// whether it installed one.
bool replaceWithBackdrop(objc::id self, objc::SEL cmd, const substrate::Slot<void(UIView*)>& original,
                         std::string_view slotKey);

// Registers `self` for kQVLPrefsChanged with `handler`, once however often
// it is asked.
void observeSettings(objc::Object* self, objc::SEL handler);

// The dealloc of a view that observes: it stops observing, then the host's
// teardown (`Original`) runs.
template <substrate::Slot<void()>* Original>
void deallocObserving(objc::id self, objc::SEL cmd) {
    core::stopObserving(self);
    (*Original)(self, cmd);
}

} // namespace styling
