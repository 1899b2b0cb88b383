#include "LoadedHost.h"

#include "sim/root/DeviceLayout.h"

#include "foundation/NSRunLoop.h"

#include <fstream>

namespace fuzz {

namespace {

// Kept for the process and removed at its normal exit; the host itself is
// never destroyed, as the module's shared objects outlive any teardown.
sim::root::TemporaryRoot& root() {
    static sim::root::TemporaryRoot folder;
    return folder;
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
    std::ofstream file(underDeviceRoot(devicePath), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void settle() {
    NSRunLoop::main()->runDue();
    loadedHost().advance(1);
    // The host keeps every local post for the simulator's next dump; a
    // fuzzing run takes no dumps, so the record is dropped here.
    loadedHost().takePosted();
}

} // namespace fuzz
