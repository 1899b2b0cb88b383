#include "core/HookRow.h"

#include "core/Log.h"

namespace core {

bool HookRow::install() const {
    if (install_()) return true;
    // The platform's hooking logs a missing class or selector of a
    // replacement itself; an addition that did not take (no such class, or
    // the class has the method already) is logged here, so a wrong name in
    // the table is visible either way, once.
    if (kind_ == RowKind::Added) logLine("core::HookRow::install", __LINE__, "not added: %s %s", className_, selector());
    return false;
}

} // namespace core
