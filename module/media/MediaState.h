#pragma once
// What the host knows about media, turned into the module's terms: whether
// the lock screen shows the media controls (a runtime value and its
// announcements), the moment playback resumes, the moment now-playing
// information arrives or goes, and the now-playing controller kept out of
// the lock screen's appearance.

#include "core/HookRow.h"

namespace media {

// The content controller's visibility and state replacements.
core::HookRows contentControllerRows();
// The now-playing controller's appearance replacement.
core::HookRows nowPlayingAppearanceRows();
// The media controller's now-playing information replacement.
core::HookRows mediaControllerRows();

} // namespace media
