#include "dateview/DateViewProperties.h"

namespace dateview {

namespace {
// The addresses of these keys tell the properties apart, so equal zeros do not clash; sharing one
// key would merge two properties.
const char kBatteryViewKey = 0;
const char kTimeLabelKey = 0;
const char kDateLabelKey = 0;
const char kWeatherLabelKey = 0;
const char kOffsetKey = 0;
} // namespace

core::HookRows propertyRows() {
    core::HookRows rows;
    core::append(rows, core::objectProperty<&kBatteryViewKey>(host::kSBFLockScreenDateView, msg::qvl_batteryView, msg::setQvl_batteryView));
    core::append(rows, core::objectProperty<&kTimeLabelKey>(host::kSBFLockScreenDateView, msg::qvl_timeLabel, msg::setQvl_timeLabel));
    core::append(rows, core::objectProperty<&kDateLabelKey>(host::kSBFLockScreenDateView, msg::qvl_dateLabel, msg::setQvl_dateLabel));
    core::append(rows, core::objectProperty<&kWeatherLabelKey>(host::kSBFLockScreenDateView, msg::qvl_weatherLabel, msg::setQvl_weatherLabel));
    core::append(rows, core::pointProperty<&kOffsetKey>(host::kSBFLockScreenDateView, msg::offset, msg::setOffset));
    return rows;
}

} // namespace dateview
