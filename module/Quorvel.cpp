// The module's entry: the hooking framework opens Quorvel.dylib inside the
// home-screen process, and its load-time constructor installs every group.
// The installed table is published for tools on the host's side.

#include "core/Installation.h"
#include "substrate/InstalledHooks.h"

#include <vector>

namespace {

__attribute__((constructor)) void quorvelLoad() { core::installAll(); }

} // namespace

extern "C" __attribute__((visibility("default"))) const QuorvelHookRow* quorvel_installed_rows(size_t* count) {
    static std::vector<QuorvelHookRow> rows;
    const auto& installed = core::installedRows();
    rows.clear();
    for (const auto& row : installed)
        rows.push_back({row.group, row.className.c_str(), row.selector.c_str(),
                        row.kind == core::RowKind::Replaced ? QuorvelHookReplaced : QuorvelHookAdded,
                        row.associationKey});
    if (count) *count = rows.size();
    return rows.data();
}
