#pragma once
// The slider's own look, which the platform draws for it: a thin rounded
// track, coloured by the minimum track tint up to the thumb and by the
// maximum track tint after it, and the thumb (its image, or a white disc).

#include "quartz/CGGeometry.h"

class UISlider;

namespace render {

// Into the current context, in the slider's bounds space.
void drawSlider(UISlider* slider, CGRect bounds);

// Where the thumb of `thumbSize` stands for `fraction` (0...1) of the range.
CGRect sliderThumbRect(CGRect bounds, CGSize thumbSize, double fraction);

} // namespace render
