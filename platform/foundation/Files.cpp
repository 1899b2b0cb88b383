/*
 * Moves whole files between memory and disk, passing each device path through resolveDevicePath
 * first. Reads load everything into one vector; writes fill a sibling file and then rename it over
 * the target.
 */
#include "foundation/Files.h"

#include "foundation/DeviceRoot.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace foundation {

std::optional<std::vector<uint8_t>> readDeviceFile(std::string_view devicePath) {
    std::filesystem::path path = resolveDevicePath(devicePath);
    std::error_code error;
    // Turns away folders and missing paths before opening; the error_code overload keeps a failed
    // lookup from throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool writeDeviceFile(std::string_view devicePath, std::string_view bytes) {
    std::filesystem::path path = resolveDevicePath(devicePath);
    std::filesystem::path temporary = path;
    // The suffix extends the file name, so the temporary stays in the target's folder and the
    // rename does not cross file systems. The process id keeps two processes off the same name.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Small writes may sit in the stream's buffer, so a full disk can first show up at this
        // flush.
        if (!out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace foundation
