#pragma once
// How legible the texts of a picture are: for every label the picture
// shows, the contrast of its text against what lies behind it, measured in
// the picture's pixels inside the label's frame. The threshold is the
// usual one for body text, 4.5:1, and 3:1 for large text (18 points and
// up).

#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"

#include <optional>
#include <string>
#include <vector>

class UIView;

namespace sim {

inline constexpr double kBodyTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3;
inline constexpr double kLargeTextPoints = 18;

// The contrast ratio of two relative luminances, from 1 (the same) to 21
// (black on white).
double contrastRatio(double luminance, double otherLuminance);
// The relative luminance of an sRGB colour of 0..255 components.
double relativeLuminance(int red, int green, int blue);

struct TextContrast {
    std::string text;
    std::vector<std::string> classes;  // the label's class, then its ancestors' up to the window
    CGRect frame;                      // in the screen's points, cut to what shows
    double points = 0;                 // the size of the font it draws in
    double opacity = 1;                // its own and its ancestors' opacity together
    double ratio = 0;
    // Drawn while an animation of it or of an ancestor ran: its frame in
    // the picture is not the model's, so it is listed and not measured.
    bool inMotion = false;
    // Why the figure is not the defaults' doing, when it falls under:
    // filled in by whoever knows the rules (the demo).
    std::string reason;

    double threshold() const { return points >= kLargeTextPoints ? kLargeTextContrast : kBodyTextContrast; }
    bool passes() const { return ratio >= threshold(); }
};

// Every label of the tree under `window` that shows in `picture`, drawn at
// `scale` from the model, or at media time `at` (then the labels that move
// at that moment are marked, not measured): not hidden, not faded out, not cut away by a
// clipping ancestor or the screen's edge, not covered whole by a view in
// front of it that hides what lies behind (an opaque background, a
// backdrop blur), with some text to show. In drawing order.
std::vector<TextContrast> measureTextContrast(UIView* window, const CGImage& picture, double scale,
                                             std::optional<double> at);

// The contrast of the text in `rect` (pixels) of the picture: the
// background taken as the middle luminance of the box, the text as its
// far end (the half percent of the pixels farthest from it on the side
// that gives the greater contrast), so anti-aliased edges and a few
// stray pixels of another colour do not decide the figure.
double measuredContrast(const CGImage& picture, CGRect rect);

} // namespace sim
