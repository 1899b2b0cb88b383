#pragma once
// The built-in demo: a lock screen taken through its states (empty, a
// notification, media with artwork, charging, the today page, the screen
// off and on), with a picture and a dump at the moments worth seeing. Its
// inputs are the sample files of the device root.

namespace sim {

extern const char* const kDemoScenario;

} // namespace sim
