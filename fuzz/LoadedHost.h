#pragma once
// One lock screen for the whole fuzzing process, built as quorvel-sim
// builds it: a fresh device root with the shipped files, the simulated
// host booted on it and the module loaded. The module installs itself into
// a process once, so every input of a run meets the same host, as the
// phone does: one process, input after input, whose state must survive
// each of them.

#include "simhost/Host.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz {

// Boots on first use; `prepare` may change the boot settings before that.
simhost::Host& loadedHost(void (*prepare)(simhost::BootSettings&) = nullptr);
// The host path of a device path under the process's device root.
std::filesystem::path underDeviceRoot(const char* devicePath);
// Replaces a file of the device with these bytes, written out first if
// they are in the compact form: a first byte 0x01, after which each
// "\x01COUNT\x01UNIT\x01" stands for UNIT COUNT times over (COUNT in
// decimal) and anything else for itself. So a seed of a hundred bytes
// stands for a file nested 220,000 levels deep, and the engine mutates
// the count and the unit rather than megabytes. Written out, a file holds
// at most kMaxWrittenOut bytes.
inline constexpr size_t kMaxWrittenOut = 8 << 20;
void writeDeviceFile(const char* devicePath, std::span<const uint8_t> bytes);
// Lets everything queued for the main run loop run, and lets virtual time
// move a little, so timers and animation completions an input started
// fire before the next input; then drops the host's record of the posts.
void settle();

} // namespace fuzz
