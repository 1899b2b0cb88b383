#include "sim/InstalledTable.h"

#include "substrate/InstalledHooks.h"
#include "substrate/Loader.h"

#include <algorithm>

#include <dlfcn.h>

namespace sim {

std::filesystem::path moduleLibraryPath(const std::filesystem::path& root) {
    // Joining an absolute path would discard the root, so relative_path first strips any leading
    // slash.
    return root / std::filesystem::path(substrate::kDynamicLibrariesPath).relative_path() / "Quorvel.dylib";
}

namespace {

// The rows a table function of the module answers, read through the
// library the loader already opened.
std::optional<std::vector<InstalledRow>> rowsOfTable(const std::filesystem::path& moduleLibrary, const char* symbol) {
    // RTLD_NOLOAD: only a library the loader already opened, never a second
    // load that would run the module's initialisers again.
    void* handle = dlopen(moduleLibrary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return std::nullopt;
    auto rowsOf = reinterpret_cast<substrate::InstalledRowsFunction>(dlsym(handle, symbol));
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

bool sameRow(const InstalledRow& a, const InstalledRow& b) {
    return a.group == b.group && a.added == b.added && a.cls == b.cls && a.selector == b.selector;
}

} // namespace

std::optional<std::vector<InstalledRow>> installedRows(const std::filesystem::path& moduleLibrary) {
    return rowsOfTable(moduleLibrary, substrate::kInstalledRowsSymbol);
}

std::optional<std::vector<InstalledRow>> declaredRows(const std::filesystem::path& moduleLibrary) {
    return rowsOfTable(moduleLibrary, substrate::kDeclaredRowsSymbol);
}

std::vector<InstalledRow> rowsNotInstalled(const std::vector<InstalledRow>& declared,
                                           const std::vector<InstalledRow>& installed) {
    std::vector<InstalledRow> missing;
    for (const InstalledRow& row : declared)
        if (std::none_of(installed.begin(), installed.end(), [&](const InstalledRow& done) { return sameRow(row, done); }))
            missing.push_back(row);
    return missing;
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
