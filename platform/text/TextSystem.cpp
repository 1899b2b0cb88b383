/*
 * Owns the process-wide Pango font map and layout context, each built on first use under one lock,
 * and announces font changes. The context is made from the map, and fontsChanged() refreshes both
 * before it clears the remembered measures and raises the generation.
 */
#include "text/TextSystem.h"

#include "foundation/LibraryPointers.h"
#include "text/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace text {

// Recursive because these functions nest: fontsChanged() holds it while calling layoutContext(),
// which calls fontMap().
std::recursive_mutex& textLock() {
    static std::recursive_mutex lock;
    return lock;
}

PangoFontMap* fontMap() {
    std::lock_guard guard(textLock());
    static PangoFontMap* map = [] {
        FcInit();
        // The FreeType kind is asked for by name because fontsChanged() casts the map to Pango's
        // fontconfig class.
        return pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    }();
    return map;
}

PangoContext* layoutContext() {
    std::lock_guard guard(textLock());
    static PangoContext* context = [] {
        PangoContext* created = pango_font_map_create_context(fontMap());
        owned::CairoFontOptions options(cairo_font_options_create());
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(created, options.get());
        pango_context_set_round_glyph_positions(created, FALSE);
        return created;
    }();
    return context;
}

namespace {
unsigned generation = 0;  // under textLock()
}

void fontsChanged() {
    std::lock_guard guard(textLock());
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
    pango_context_changed(layoutContext());
    forgetMeasures();
    ++generation;
}

unsigned fontGeneration() {
    std::lock_guard guard(textLock());
    return generation;
}

} // namespace text
