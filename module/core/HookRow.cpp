#include "core/HookRow.h"

#include "objc/Log.h"

namespace core {

bool HookRow::install() const {
    if (install_()) return true;
    // The platform's hooking logs a missing class or selector itself; an
    // added method that the class already has is worth a line too, so a
    // wrong name in the table is visible.
    objc::platformLog("Quorvel: not installed: " + className_ + " " + selector() +
                      (kind_ == RowKind::Added ? " (add)" : " (replace)"));
    return false;
}

} // namespace core
