#pragma once
// The classes the calendar peer module brings, by name: the peer defines
// them when it is loaded, and whoever lists what depends on the peer (the
// demo's table of hook rows) names them without loading it.

#include <array>
#include <string_view>

namespace simhost::peers::calendar {

inline constexpr const char* kEventTable = "CFLEventTable";
inline constexpr const char* kCollectionFooterView = "CFLCollectionFooterView";
inline constexpr const char* kCalendarContainerView = "CFLCalendarContainerView";
inline constexpr const char* kDashBoardViewControllerBase = "CFLSBDashBoardViewControllerBase";

inline constexpr std::array<const char*, 4> kClassNames{kEventTable, kCollectionFooterView, kCalendarContainerView,
                                                        kDashBoardViewControllerBase};

inline bool bringsClass(std::string_view name) {
    for (const char* cls : kClassNames)
        if (name == cls) return true;
    return false;
}

} // namespace simhost::peers::calendar
