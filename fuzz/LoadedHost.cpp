#include "LoadedHost.h"

#include "sim/root/DeviceLayout.h"

#include "foundation/NSRunLoop.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace fuzz {

namespace {

// Kept for the process and removed at its normal exit; the host itself is
// never destroyed, as the module's shared objects outlive any teardown.
sim::root::TemporaryRoot& root() {
    static sim::root::TemporaryRoot folder;
    return folder;
}

// The file that bytes in the compact form stand for (LoadedHost.h).
std::vector<uint8_t> writtenOut(std::span<const uint8_t> bytes) {
    constexpr uint8_t kMark = 0x01;
    if (bytes.empty() || bytes[0] != kMark) return {bytes.begin(), bytes.end()};
    std::vector<uint8_t> out;
    size_t at = 1;
    auto next = [&](size_t from) {
        auto found = std::find(bytes.begin() + long(from), bytes.end(), kMark);
        return size_t(found - bytes.begin());
    };
    while (at < bytes.size()) {
        // A run: the count's digits between two marks, then the unit up to
        // a third. Anything short of that is copied as it stands.
        size_t countEnd = bytes[at] == kMark ? next(at + 1) : bytes.size();
        size_t unitEnd = countEnd < bytes.size() ? next(countEnd + 1) : bytes.size();
        bool digits = countEnd > at + 1 && countEnd - at - 1 <= 9 &&
                      std::all_of(bytes.begin() + long(at + 1), bytes.begin() + long(countEnd),
                                  [](uint8_t c) { return c >= '0' && c <= '9'; });
        if (!digits || unitEnd == bytes.size()) {
            if (out.size() < kMaxWrittenOut) out.push_back(bytes[at]);
            ++at;
            continue;
        }
        size_t count = 0;
        for (size_t i = at + 1; i < countEnd; ++i) count = count * 10 + (bytes[i] - '0');
        std::span<const uint8_t> unit = bytes.subspan(countEnd + 1, unitEnd - countEnd - 1);
        count = unit.empty() ? 0 : std::min(count, (kMaxWrittenOut - out.size()) / unit.size());
        for (size_t i = 0; i < count; ++i) out.insert(out.end(), unit.begin(), unit.end());
        at = unitEnd + 1;
    }
    return out;
}

} // namespace

simhost::Host& loadedHost(void (*prepare)(simhost::BootSettings&)) {
    static simhost::Host* host = [prepare] {
        auto* booted = new simhost::Host(root().path());
        if (prepare) prepare(booted->boot());
        sim::root::layOutDevice(root().path(), sim::root::builtModuleLibrary());
        booted->load(true);
        return booted;
    }();
    return *host;
}

std::filesystem::path underDeviceRoot(const char* devicePath) { return sim::root::underRoot(root().path(), devicePath); }

void writeDeviceFile(const char* devicePath, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> file = writtenOut(bytes);
    std::ofstream out(underDeviceRoot(devicePath), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

void settle() {
    NSRunLoop::main()->runDue();
    loadedHost().advance(1);
    // The host keeps every local post for the simulator's next dump; a
    // fuzzing run takes no dumps, so the record is dropped here.
    loadedHost().takePosted();
}

} // namespace fuzz
