#pragma once
// A Gaussian blur of an 8-bit coverage plane, for shadows: three box blurs
// per axis whose widths approximate the Gaussian's variance, so the cost
// per pixel does not grow with the radius. Beyond the plane's edges the
// coverage counts as zero.

#include <cstdint>

namespace render {

// Blurs `height` rows of `width` bytes, `stride` bytes apart, in place,
// with standard deviation `sigma` in pixels (nothing happens for sigma
// below a quarter pixel).
void blurAlpha(uint8_t* plane, int width, int height, int stride, double sigma);

} // namespace render
