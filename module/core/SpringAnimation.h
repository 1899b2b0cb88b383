#pragma once
// The module's one spring animation, shared by the labels, the media
// controls and the artwork: duration, delay, damping and initial velocity
// are read from the settings at each call.

#include <functional>

namespace core {

// Runs `changes` inside one spring animation of views with the settings'
// parameters and the given options (2 lets the user touch the views while
// they move), without a completion.
void springAnimation(unsigned long options, std::function<void()> changes);

} // namespace core
