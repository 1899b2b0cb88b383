// The scenario language: any text compiles to steps or is refused with a
// scenario error naming the line; nothing else may escape the compiler.
// Input files are looked up in a folder holding one image and one plist.

#include "sim/Scenario.h"
#include "sim/root/DeviceLayout.h"

#include <cstdint>
#include <fstream>
#include <string_view>

namespace {

const std::filesystem::path& inputFolder() {
    static sim::root::TemporaryRoot folder;
    static bool filled = [] {
        std::ofstream(folder.path() / "art.png") << "not really a picture";
        std::ofstream(folder.path() / "settings.plist") << "<plist><dict/></plist>";
        return true;
    }();
    (void)filled;
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        sim::compileScenario(text, "fuzzed.scn", inputFolder());
    } catch (const sim::ScenarioError&) {
        // Refused with a message: what bad text must give.
    }
    return 0;
}
