// The module's entry: the hooking framework opens Quorvel.dylib inside the
// home-screen process, and its load-time constructor installs every group.
// The installed table, and the table of every row the module declares, are
// published for tools on the host's side.

#include "Installation.h"
#include "substrate/InstalledHooks.h"

#include <vector>

namespace {

__attribute__((constructor)) void quorvelLoad() { installation::installAll(); }

// `rows` in the published form, kept in `published` until the next call.
const QuorvelHookRow* publish(const std::vector<installation::InstalledRow>& rows, std::vector<QuorvelHookRow>& published,
                              size_t* count) {
    published.clear();
    for (const auto& row : rows)
        published.push_back({row.group, row.className.c_str(), row.selector.c_str(),
                             row.kind == core::RowKind::Replaced ? QuorvelHookReplaced : QuorvelHookAdded,
                             row.associationKey});
    if (count) *count = published.size();
    return published.data();
}

} // namespace

extern "C" __attribute__((visibility("default"))) const QuorvelHookRow* quorvel_installed_rows(size_t* count) {
    static std::vector<QuorvelHookRow> rows;
    return publish(installation::installedRows(), rows, count);
}

extern "C" __attribute__((visibility("default"))) const QuorvelHookRow* quorvel_declared_rows(size_t* count) {
    static std::vector<QuorvelHookRow> rows;
    return publish(installation::declaredRows(), rows, count);
}
