/*
 * Draws a set of pictures with cairo and saves each as a PNG. The public writers choose size and
 * content and hand a painter callback to paintPNG, which owns the surface and context, runs the
 * callback once and reports whether the file was written. Transport glyphs are drawn in fixed
 * 24-unit coordinates and scaled up, while the covers and the icon use fractions of their pixel
 * size. The painters share nothing but the context they are given, so its source colour, path and
 * transform carry over from one drawing step to the next.
 */
#include "sim/root/Artwork.h"

#include "foundation/LibraryPointers.h"

#include <cmath>
#include <functional>
#include <string>

namespace sim::root {

namespace {

using Painter = std::function<void(cairo_t*)>;

// Paints into a transparent ARGB surface of the given pixel size and
// writes it as PNG.
bool paintPNG(const std::filesystem::path& file, int width, int height, const Painter& paint) {
    // Cairo hands back a surface in an error state rather than null, for instance for a negative
    // size, so the status has to be asked for before drawing.
    owned::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
        // The inner scope ends the context before the surface is flushed and written.
        owned::CairoContext cr(cairo_create(surface.get()));
        paint(cr.get());
    }
    cairo_surface_flush(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Fills with whatever source is current. It expects an empty path, since a leftover subpath would
// be filled along with the triangle.
void triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The glyphs are designed on a 24-point grid.
void repeatGlyph(cairo_t* cr) {
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two hooks, the second being the first turned half way round the centre (12, 12): the start
    // (4, 13) becomes (20, 11) and the end (17, 7) becomes (7, 17). Change a point in one and its
    // partner has to follow, arrowheads included.
    cairo_move_to(cr, 4, 13);
    cairo_line_to(cr, 4, 10);
    cairo_curve_to(cr, 4, 8, 5, 7, 7, 7);
    cairo_line_to(cr, 17, 7);
    cairo_move_to(cr, 20, 11);
    cairo_line_to(cr, 20, 14);
    cairo_curve_to(cr, 20, 16, 19, 17, 17, 17);
    cairo_line_to(cr, 7, 17);
    // Stroking also clears the path, so the arrowheads start from an empty one.
    cairo_stroke(cr);
    triangle(cr, 16, 3.5, 20.5, 7, 16, 10.5);
    triangle(cr, 8, 13.5, 3.5, 17, 8, 20.5);
}

void repeatOneGlyph(cairo_t* cr) {
    repeatGlyph(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 7);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "1", &extents);
    // Centres the ink of the digit, not its advance box, by taking off the bearings. With width 4
    // and x_bearing 0.5 the pen starts at 9.5 and the ink runs from 10 to 14. y_bearing is
    // negative for ink above the baseline, so subtracting it moves the baseline down.
    cairo_move_to(cr, 12 - extents.width / 2 - extents.x_bearing, 12 - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "1");
}

void shuffleGlyph(cairo_t* cr) {
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The two strands mirror each other about y = 12 and cross at (11, 12), the midpoint of both
    // curves.
    cairo_move_to(cr, 3, 7);
    cairo_line_to(cr, 6, 7);
    cairo_curve_to(cr, 11, 7, 11, 17, 16, 17);
    cairo_move_to(cr, 3, 17);
    cairo_line_to(cr, 6, 17);
    cairo_curve_to(cr, 11, 17, 11, 7, 16, 7);
    cairo_stroke(cr);
    triangle(cr, 16, 3.5, 20.5, 7, 16, 10.5);
    triangle(cr, 16, 13.5, 20.5, 17, 16, 20.5);
}

} // namespace

bool writeTransportGlyphs(const std::filesystem::path& folder) {
    struct Glyph {
        const char* name;
        void (*draw)(cairo_t*);
    };
    const Glyph glyphs[] = {
        {"NowPlaying-Repeat", repeatGlyph},
        {"NowPlaying-Repeat-One", repeatOneGlyph},
        {"NowPlaying-Shuffle", shuffleGlyph},
    };
    bool written = true;
    for (const Glyph& glyph : glyphs) {
        for (int scale : {2, 3}) {
            std::string name = std::string(glyph.name) + "@" + std::to_string(scale) + "x.png";
            // The &= always evaluates its right side, so one failed file does not stop the rest
            // from being attempted, yet still makes the result false.
            written &= paintPNG(folder / name, 24 * scale, 24 * scale, [&](cairo_t* cr) {
                // Each file has a new context, so the scale is set every time: at 3 the 24-unit
                // grid fills 72 pixels, and line widths grow with it.
                cairo_scale(cr, scale, scale);
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                glyph.draw(cr);
            });
        }
    }
    return written;
}

bool writeWallpaper(const std::filesystem::path& file, int width, int height) {
    return paintPNG(file, width, height, [=](cairo_t* cr) {
        owned::CairoPattern sky(cairo_pattern_create_linear(0, 0, width * 0.3, height));
        cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.06, 0.09, 0.24);
        cairo_pattern_add_color_stop_rgb(sky.get(), 0.55, 0.20, 0.16, 0.42);
        cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.58, 0.30, 0.45);
        cairo_set_source(cr, sky.get());
        cairo_paint(cr);
        // Soft spots of light, placed by a fixed rule so every root is the same.
        for (int i = 0; i < 9; ++i) {
            // fmod keeps the fraction, which wraps spots back into the picture. For i = 3, x is
            // 0.17 + 1.143 = 1.313, so 0.313 of the width, and y is 0.881 of the height. The
            // radius cycles through 0.06, 0.09 and 0.12 of the width.
            double x = width * std::fmod(0.17 + i * 0.381, 1.0);
            double y = height * std::fmod(0.11 + i * 0.257, 1.0);
            double r = width * (0.06 + 0.03 * (i % 3));
            owned::CairoPattern glow(cairo_pattern_create_radial(x, y, 0, x, y, r));
            cairo_pattern_add_color_stop_rgba(glow.get(), 0, 1, 0.85, 0.95, 0.22);
            // The same colour at zero opacity, so the glow fades out exactly at the circle's edge
            // and leaves no rim.
            cairo_pattern_add_color_stop_rgba(glow.get(), 1, 1, 0.85, 0.95, 0);
            cairo_set_source(cr, glow.get());
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    });
}

bool writeSampleArtwork(const std::filesystem::path& file, ArtworkMood mood, int size) {
    return paintPNG(file, size, size, [=](cairo_t* cr) {
        double s = size;
        owned::CairoPattern sky(cairo_pattern_create_linear(0, 0, 0, s));
        if (mood == ArtworkMood::Dusk) {
            cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.99, 0.55, 0.25);
            cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.70, 0.12, 0.42);
        } else {
            cairo_pattern_add_color_stop_rgb(sky.get(), 0, 0.55, 0.85, 0.92);
            cairo_pattern_add_color_stop_rgb(sky.get(), 1, 0.05, 0.35, 0.50);
        }
        cairo_set_source(cr, sky.get());
        cairo_paint(cr);

        if (mood == ArtworkMood::Dusk) {
            cairo_set_source_rgba(cr, 1, 0.93, 0.70, 0.95);  // the sun
            cairo_arc(cr, s * 0.5, s * 0.55, s * 0.2, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.22, 0.05, 0.22);  // hills in front of it
            cairo_move_to(cr, 0, s);
            cairo_line_to(cr, 0, s * 0.72);
            cairo_curve_to(cr, s * 0.25, s * 0.58, s * 0.45, s * 0.80, s * 0.65, s * 0.66);
            cairo_curve_to(cr, s * 0.80, s * 0.58, s * 0.92, s * 0.66, s, s * 0.62);
            cairo_line_to(cr, s, s);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            for (int i = 0; i < 5; ++i) {  // waves, lighter towards the top
                // Runs from 0.45 to 0.93 of the height while the opacity falls from 0.35 to 0.15.
                double y = s * (0.45 + i * 0.12);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.35 - i * 0.05);
                cairo_set_line_width(cr, s * 0.025);
                cairo_move_to(cr, 0, y);
                // Each curve advances a quarter of the width and returns to its starting height,
                // so four reach the right edge. Its slope is the same at both ends, which makes
                // the joins smooth.
                for (int k = 0; k < 4; ++k)
                    cairo_rel_curve_to(cr, s * 0.0625, -s * 0.05, s * 0.1875, s * 0.05, s * 0.25, 0);
                cairo_stroke(cr);
            }
        }
    });
}

bool writeSampleIcon(const std::filesystem::path& file, int size) {
    return paintPNG(file, size, size, [=](cairo_t* cr) {
        double s = size;
        // Opaque to the corners, as applications ship their icons: the
        // host rounds them for display, and the icon colour is read from a
        // pixel near the corner.
        cairo_set_source_rgb(cr, 0.30, 0.85, 0.39);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_save(cr);
        cairo_translate(cr, s * 0.5, s * 0.47);
        cairo_scale(cr, s * 0.34, s * 0.27);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path is not part of the saved state, so the ellipse survives the restore. Restoring
        // here brings back pixel coordinates for the tail, which would otherwise be moved and
        // stretched.
        cairo_restore(cr);
        cairo_fill(cr);
        // Two corners lie inside the ellipse and the third sticks out at the lower left, so tail
        // and bubble read as one shape.
        triangle(cr, s * 0.28, s * 0.62, s * 0.22, s * 0.78, s * 0.42, s * 0.70);
    });
}

} // namespace sim::root
