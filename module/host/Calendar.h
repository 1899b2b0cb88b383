#pragma once
// The calendar peer module's classes, looked up by name when it is present.
// Its page controller answers the dashboard's presentationPriority.

#include "host/SpringBoard.h"

namespace host {

inline constexpr const char* kCalendarLibraryPath = "/Library/MobileSubstrate/DynamicLibraries/CalendarforLockscreen2.dylib";
inline constexpr const char* kCFLSBDashBoardViewControllerBase = "CFLSBDashBoardViewControllerBase";
inline constexpr const char* kCFLEventTable = "CFLEventTable";
inline constexpr const char* kCFLCollectionFooterView = "CFLCollectionFooterView";

} // namespace host
