#include "quartz/DeviceReach.h"

#include <algorithm>
#include <climits>

namespace quartz {

bool withinReach(const cairo_matrix_t& toDevice, CGPoint point) {
    double x = point.x, y = point.y;
    cairo_matrix_transform_point(&toDevice, &x, &y);
    return withinReach(x) && withinReach(y);
}

bool withinReach(const cairo_matrix_t& toDevice, CGRect rect) {
    const CGPoint corners[4] = {rect.origin,
                                {rect.origin.x + rect.size.width, rect.origin.y},
                                {rect.origin.x, rect.origin.y + rect.size.height},
                                {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}};
    for (const CGPoint& corner : corners)
        if (!withinReach(toDevice, corner)) return false;
    return true;
}

bool withinReach(const cairo_matrix_t& toDevice, const CGPath& path) {
    for (const CGPath::Element& element : path.elements())
        if (element.type != kCGPathElementCloseSubpath)
            for (const CGPoint& point : element.points)
                if (!withinReach(toDevice, point)) return false;
    return true;
}

namespace {
// How far the matrix stretches the direction it stretches most: its
// largest singular value. Beyond 1e154 (far beyond reach) it comes out NaN
// or infinite, and so beyond reach too.
double stretch(const cairo_matrix_t& m) {
    double sum = m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy;
    double det = m.xx * m.yy - m.xy * m.yx;
    return std::sqrt((sum + std::sqrt(std::max(sum * sum - 4 * det * det, 0.0))) / 2);
}
} // namespace

bool penWithinReach(const cairo_matrix_t& toDevice, double lineWidth) { return withinReach(lineWidth * stretch(toDevice)); }

bool glyphsWithinReach(const cairo_matrix_t& toDevice, double emSize) {
    return std::fabs(emSize * stretch(toDevice)) <= kLargestGlyph;
}

std::optional<int> checkedInt(double value) {
    // Written so that NaN fails both comparisons.
    if (!(value > double(INT_MIN) - 1 && value < double(INT_MAX) + 1)) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace quartz
