#pragma once
// What the loaded module says it installed, and what it declares
// (substrate/InstalledHooks.h), read from its library on the device root.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct InstalledRow {
    int group = 0;
    std::string cls;
    std::string selector;
    bool added = false;
    const void* associationKey = nullptr;  // an added property's getter: where its value is attached
};

struct InstalledCounts {
    int replaced = 0;
    int added = 0;
};

// The module library under the root's DynamicLibraries folder.
std::filesystem::path moduleLibraryPath(const std::filesystem::path& root);

// The rows of the module as this process loaded it; nothing when it is not
// loaded or publishes no table.
std::optional<std::vector<InstalledRow>> installedRows(const std::filesystem::path& moduleLibrary);
// Every row the module declares, installed or not; nothing when it is not
// loaded or publishes no such table.
std::optional<std::vector<InstalledRow>> declaredRows(const std::filesystem::path& moduleLibrary);

// The declared rows that are not among the installed ones, in their order.
std::vector<InstalledRow> rowsNotInstalled(const std::vector<InstalledRow>& declared,
                                           const std::vector<InstalledRow>& installed);

InstalledCounts countRows(const std::vector<InstalledRow>& rows);

// "group<TAB>class<TAB>selector<TAB>kind" lines, then "replaced N, added M".
std::string formatInstalledTable(const std::vector<InstalledRow>& rows);

} // namespace sim
