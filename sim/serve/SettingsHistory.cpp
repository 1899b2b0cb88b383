/*
 * Keeps two bounded stacks of settings snapshots, where a step one way puts the current settings
 * on the other stack.
 */
#include "sim/serve/SettingsHistory.h"

namespace sim::serve {

namespace {

void push(std::deque<SettingsBytes>& steps, SettingsBytes step) {
    steps.push_back(std::move(step));
    // The 101st step drops the oldest, at the front; steps are taken from the back.
    if (steps.size() > SettingsHistory::kSteps) steps.pop_front();
}

std::optional<SettingsBytes> step(std::deque<SettingsBytes>& from, std::deque<SettingsBytes>& to, SettingsBytes now) {
    // With no step to take, `to` is left alone and `now` is not recorded.
    if (from.empty()) return std::nullopt;
    SettingsBytes back = std::move(from.back());
    from.pop_back();
    push(to, std::move(now));
    return back;
}

} // namespace

void SettingsHistory::changed(SettingsBytes before, const SettingsBytes& after) {
    if (before == after) return;
    push(undo_, std::move(before));
    redo_.clear();
}

std::optional<SettingsBytes> SettingsHistory::undo(SettingsBytes now) { return step(undo_, redo_, std::move(now)); }

std::optional<SettingsBytes> SettingsHistory::redo(SettingsBytes now) { return step(redo_, undo_, std::move(now)); }

} // namespace sim::serve
