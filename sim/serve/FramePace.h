#pragma once
// How soon the live preview's next frame is worth drawing while animations
// run: when the picture will have changed by about one pixel of movement
// (or one step of 255 in an opacity or a colour), and at most
// kFramesPerSecond a second. A slow pan of the artwork is drawn at the
// rate it moves, not at the fastest rate; a cross dissolve or a spring at
// the fastest. No frame is put off past the moment an animation begins
// after its delay or ends.

class UIView;

namespace sim::serve {

// The lock screen draws at most this many frames a second while it moves.
inline constexpr double kFramesPerSecond = 30;
// The longest a frame is put off while anything is animating.
inline constexpr double kSlowestFrameSeconds = 0.5;

// The pace of the tree under `root` drawn at `scale`, at media time `now`:
// whether any animation is running or waiting to begin, and if so the
// seconds to the next frame, from 1 / kFramesPerSecond to
// kSlowestFrameSeconds.
struct FramePace {
    bool animating = false;
    double seconds = kSlowestFrameSeconds;
};
FramePace framePace(UIView* root, double scale, double now);

} // namespace sim::serve
