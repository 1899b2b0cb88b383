/*
 * Maps free condition text to one of five icon names, and draws a named icon in a chosen palette.
 * The names conditionIconName returns are ones drawWeatherIcon accepts, after checking them with
 * isWeatherCondition and finding colours with paletteFor. Shapes are placed by hand on a 32 by 32
 * canvas where a larger y lies lower, so drops sit beneath their cloud.
 */
#include "simhost/libraries/WeatherIcons.h"

#include "quartz/CGContext.h"
#include "uikit/UIImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace simhost::libraries {

namespace {

using RGBA = std::array<double, 4>;

struct Palette {
    RGBA sun, cloud, drop;
};

// Matches kWeatherIconStyles by position, so reordering that array would swap the palettes without
// a build error. The second and third styles use one colour for all parts, which leaves only the
// shapes to tell their icons apart.
std::optional<Palette> paletteFor(std::string_view style) {
    if (style == kWeatherIconStyles[0]) return Palette{{1, 0.8, 0.1, 1}, {0.93, 0.94, 0.96, 1}, {0.35, 0.6, 1, 1}};
    if (style == kWeatherIconStyles[1]) return Palette{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    if (style == kWeatherIconStyles[2]) return Palette{{0.15, 0.15, 0.15, 1}, {0.15, 0.15, 0.15, 1}, {0.15, 0.15, 0.15, 1}};
    return std::nullopt;
}

void fill(CGContext* c, const RGBA& rgba) { CGContextSetRGBFillColor(c, rgba[0], rgba[1], rgba[2], rgba[3]); }

void sun(CGContext* c, const RGBA& colour, double cx, double cy, double radius) {
    fill(c, colour);
    CGContextFillEllipseInRect(c, {{cx - radius, cy - radius}, {radius * 2, radius * 2}});
    CGContextSetRGBStrokeColor(c, colour[0], colour[1], colour[2], colour[3]);
    CGContextSetLineWidth(c, 1.5);
    // Eight rays, 45 degrees apart, start 2 points clear of the disc and are 3 points long. With a
    // radius of 7 they run from 9 to 12 points from the centre.
    for (int ray = 0; ray < 8; ++ray) {
        double angle = ray * M_PI / 4;
        CGContextMoveToPoint(c, cx + std::cos(angle) * (radius + 2), cy + std::sin(angle) * (radius + 2));
        CGContextAddLineToPoint(c, cx + std::cos(angle) * (radius + 5), cy + std::sin(angle) * (radius + 5));
    }
    CGContextStrokePath(c);
}

// A cloud whose base runs along `baseline`.
void cloud(CGContext* c, const RGBA& colour, double baseline) {
    // Three ellipses and a bar overlap into one shape, and all four end at the baseline. With a
    // baseline of 27 the tallest puff starts at y 12.
    fill(c, colour);
    CGContextFillEllipseInRect(c, {{4, baseline - 10}, {12, 10}});
    CGContextFillEllipseInRect(c, {{10, baseline - 15}, {14, 15}});
    CGContextFillEllipseInRect(c, {{18, baseline - 10}, {10, 10}});
    CGContextFillRect(c, {{9, baseline - 5}, {15, 5}});
}

} // namespace

std::string conditionIconName(std::string_view conditionText) {
    std::string lower(conditionText);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    // The order settles texts that match several words: "Snow showers" gives snow, and "Partly
    // cloudy" and "Mostly sunny" must be caught before the plain cloud and sun tests.
    if (has("snow") || has("sleet")) return "snow";
    if (has("rain") || has("shower") || has("drizzle") || has("storm")) return "rain";
    if (has("partly") || has("mostly sunny")) return "partly-cloudy";
    if (has("cloud") || has("overcast") || has("fog")) return "cloudy";
    if (has("sun") || has("clear") || has("fair")) return "sunny";
    return "partly-cloudy";
}

bool isWeatherCondition(std::string_view name) {
    return std::find(kWeatherConditions.begin(), kWeatherConditions.end(), name) != kWeatherConditions.end();
}

objc::Ref<UIImage> drawWeatherIcon(std::string_view condition, std::string_view style) {
    std::optional<Palette> palette = paletteFor(style);
    if (!palette || !isWeatherCondition(condition)) return nullptr;
    constexpr double scale = 2;
    objc::Ref<CGContext> context = CGContext::createImageContext({32, 32}, scale, false);
    if (!context) return nullptr;
    CGContext* c = context.get();
    if (condition == "sunny") {
        sun(c, palette->sun, 16, 16, 7);
    } else if (condition == "partly-cloudy") {
        sun(c, palette->sun, 11, 11, 5);
        cloud(c, palette->cloud, 27);
    } else if (condition == "cloudy") {
        cloud(c, palette->cloud, 24);
    } else {
        // Rain or snow, as other names were turned away above; a condition added to the list
        // without its own branch would be drawn as snow. The base is raised to 20 to leave room
        // for the drops, which start at 23 or 24.
        cloud(c, palette->cloud, 20);
        fill(c, palette->drop);
        for (double x : {9.0, 15.0, 21.0}) {
            if (condition == "rain") CGContextFillRect(c, {{x, 23}, {2, 6}});
            else CGContextFillEllipseInRect(c, {{x - 0.5, 24}, {3, 3}});
        }
    }
    return UIImage::withCGImage(context->makeImage().get(), scale);
}

} // namespace simhost::libraries
