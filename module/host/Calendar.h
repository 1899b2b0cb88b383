#pragma once
// The calendar peer module's classes, looked up by name when it is present.

#include "objc/Message.h"

namespace host {

inline constexpr const char* kCalendarLibraryPath = "/Library/MobileSubstrate/DynamicLibraries/CalendarforLockscreen2.dylib";
inline constexpr const char* kCFLSBDashBoardViewControllerBase = "CFLSBDashBoardViewControllerBase";
inline constexpr const char* kCFLEventTable = "CFLEventTable";
inline constexpr const char* kCFLCollectionFooterView = "CFLCollectionFooterView";

namespace msg {
// A dashboard page controller's priority among the lock screen's pages.
inline const objc::Message<long()> presentationPriority{"presentationPriority"};
} // namespace msg

} // namespace host
