#pragma once
// The weather framework's pad view on the today page.

namespace host {

inline constexpr const char* kWATodayPadView = "WATodayPadView";

} // namespace host
