#pragma once
// The dashboard's chrome around the module's content: an untinted
// background, immediate touches in paged scroll views, the call-to-action
// label, the scroll tunables, the charging view, the status-bar time, and
// the detection of the today page, one of the lock-screen state's inputs.

#include "core/HookRow.h"

namespace lockscreen {

// The background view's tint and darkening, then the paged scroll view.
core::HookRows backgroundAndPagingRows();
// The main page's call-to-action label.
core::HookRows callToActionRows();
// The dashboard's scroll modifier settings.
core::HookRows scrollModifierRows();
// The dashboard controller: charging view, status-bar time, page control.
core::HookRows dashboardControllerRows();

} // namespace lockscreen
