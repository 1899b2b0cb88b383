#pragma once
// Whole-file reads and writes at device paths (resolved under the device
// root). Failures answer nothing or false; callers decide what to log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

std::optional<std::vector<uint8_t>> readDeviceFile(std::string_view devicePath);
// Writes to a temporary file beside the target and renames it into place,
// so a reader never sees half a file. The folder must exist, and lie under
// the device root once its links are followed (resolveDevicePathForWriting).
bool writeDeviceFile(std::string_view devicePath, std::string_view bytes);

} // namespace foundation
