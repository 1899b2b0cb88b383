#pragma once
// How far drawing may reach in device space before it is refused, and the
// one checked conversion of a coordinate to whole pixels.
//
// cairo holds device coordinates as 24.8 fixed-point numbers (about 8.4
// million pixels either way of the origin): beyond that a coordinate wraps
// into another one. It also sizes its pens and arcs by how large they are
// in device space, so a circle drawn a hundred million billion pixels wide
// builds a pen of billions of vertices: hours and gigabytes for one stroke.
// Nothing a screen shows comes near either: a bitmap has at most 32,767
// pixels a side. Geometry that is not finite or lies beyond kDeviceReach
// is therefore never handed to cairo; what would draw it draws nothing.

#include "quartz/CGGeometry.h"
#include "quartz/CGPath.h"

#include <cairo.h>

#include <cmath>
#include <optional>

namespace quartz {

// 2^22 pixels: a hundred times the largest bitmap side, half cairo's range.
inline constexpr double kDeviceReach = 4194304;
// The largest em, in device pixels, text is drawn at: three times the
// longest side of any screen. FreeType renders each glyph into a bitmap of
// its size, so far larger glyphs take hundreds of megabytes each, and a
// size FreeType refuses leaves the cairo context in an error that stops
// every later drawing of the picture.
inline constexpr double kLargestGlyph = 8192;

// Finite and at most kDeviceReach from the origin.
inline bool withinReach(double deviceCoordinate) { return std::fabs(deviceCoordinate) <= kDeviceReach; }
// A point, or every corner of a rectangle, of the space `toDevice` maps
// to device space.
bool withinReach(const cairo_matrix_t& toDevice, CGPoint point);
bool withinReach(const cairo_matrix_t& toDevice, CGRect rect);
// Every point of a path, control points included (a curve lies inside
// the hull of its points, so the whole curve is then within reach).
bool withinReach(const cairo_matrix_t& toDevice, const CGPath& path);
// A pen `lineWidth` wide in that space: its width in device space, in the
// direction the matrix stretches most, is within reach.
bool penWithinReach(const cairo_matrix_t& toDevice, double lineWidth);
// Glyphs of `emSize` in that space are at most kLargestGlyph.
bool glyphsWithinReach(const cairo_matrix_t& toDevice, double emSize);

// `value` truncated to an int, as static_cast would; nothing for NaN or a
// value beyond int's range, where the cast would be undefined.
std::optional<int> checkedInt(double value);

} // namespace quartz
