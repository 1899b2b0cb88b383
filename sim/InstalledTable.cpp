#include "sim/InstalledTable.h"

#include "substrate/InstalledHooks.h"
#include "substrate/Loader.h"

#include <dlfcn.h>

namespace sim {

std::filesystem::path moduleLibraryPath(const std::filesystem::path& root) {
    return root / std::filesystem::path(substrate::kDynamicLibrariesPath).relative_path() / "Quorvel.dylib";
}

std::optional<std::vector<InstalledRow>> installedRows(const std::filesystem::path& moduleLibrary) {
    // RTLD_NOLOAD: only a library the loader already opened, never a second
    // load that would run the module's initialisers again.
    void* handle = dlopen(moduleLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return std::nullopt;
    auto rowsOf = reinterpret_cast<substrate::InstalledRowsFunction>(dlsym(handle, substrate::kInstalledRowsSymbol));
    std::optional<std::vector<InstalledRow>> result;
    if (rowsOf) {
        size_t count = 0;
        const QuorvelHookRow* rows = rowsOf(&count);
        result.emplace();
        for (size_t i = 0; rows && i < count; ++i)
            result->push_back({rows[i].group, rows[i].cls ? rows[i].cls : "", rows[i].selector ? rows[i].selector : "",
                               rows[i].kind == QuorvelHookAdded, rows[i].associationKey});
    }
    dlclose(handle);  // drops only the reference taken above
    return result;
}

InstalledCounts countRows(const std::vector<InstalledRow>& rows) {
    InstalledCounts counts;
    for (const InstalledRow& row : rows) (row.added ? counts.added : counts.replaced)++;
    return counts;
}

std::string formatInstalledTable(const std::vector<InstalledRow>& rows) {
    std::string out;
    for (const InstalledRow& row : rows)
        out += std::to_string(row.group) + "\t" + row.cls + "\t" + row.selector + "\t" + (row.added ? "added" : "replaced") + "\n";
    InstalledCounts counts = countRows(rows);
    out += "replaced " + std::to_string(counts.replaced) + ", added " + std::to_string(counts.added) + "\n";
    return out;
}

} // namespace sim
