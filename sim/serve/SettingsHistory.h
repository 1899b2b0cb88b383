#pragma once
// The user settings as they were before each change the preview made, so
// the page can step back and forth: a change pushes what it replaces, an
// undo puts the last of those back (and keeps what it replaced for a redo),
// a new change forgets what could be redone. Each step is the whole
// settings plist, so an undo restores exactly the settings of then, an
// import or a reset of many keys included.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim::serve {

using SettingsBytes = std::vector<uint8_t>;  // the user settings as an XML plist

class SettingsHistory {
public:
    // Steps kept; the oldest goes first.
    static constexpr size_t kSteps = 100;

    // `before` is what a change replaced, `after` what it wrote; a change
    // that changed nothing is no step.
    void changed(SettingsBytes before, const SettingsBytes& after);
    // What an undo goes back to, given what is there now; nothing when
    // there is no step back.
    std::optional<SettingsBytes> undo(SettingsBytes now);
    std::optional<SettingsBytes> redo(SettingsBytes now);

    size_t undoSteps() const { return undo_.size(); }
    size_t redoSteps() const { return redo_.size(); }

private:
    std::deque<SettingsBytes> undo_, redo_;
};

} // namespace sim::serve
