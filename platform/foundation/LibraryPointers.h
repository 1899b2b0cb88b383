#pragma once
// Owning pointers for the outside libraries' objects, each freed by its
// library's own function, so that no code frees one by hand. A library's
// pointers are declared wherever its headers are on the include path: the
// foundation library sees libplist, the drawing side (quartz/, text/,
// uikit/, render/) every library.

#include <cstdlib>
#include <memory>

namespace owned {

// Frees an object with `Free`, its library's function for that.
template <auto Free>
struct FreeWith {
    template <class T>
    void operator()(T* object) const { Free(object); }
};

// Text and buffers a library hands over for the caller to free().
struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};
using Memory = std::unique_ptr<char, FreeMemory>;

} // namespace owned

#if __has_include(<plist/plist.h>)
#include <plist/plist.h>
namespace owned {
using PlistNode = std::unique_ptr<void, FreeWith<plist_free>>;
} // namespace owned
#endif

#if __has_include(<cairo.h>)
#include <cairo.h>
namespace owned {
using CairoContext = std::unique_ptr<cairo_t, FreeWith<cairo_destroy>>;
using CairoSurface = std::unique_ptr<cairo_surface_t, FreeWith<cairo_surface_destroy>>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, FreeWith<cairo_pattern_destroy>>;
using CairoPath = std::unique_ptr<cairo_path_t, FreeWith<cairo_path_destroy>>;
using CairoFontOptions = std::unique_ptr<cairo_font_options_t, FreeWith<cairo_font_options_destroy>>;
} // namespace owned
#endif

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
namespace owned {
using FcPatternPtr = std::unique_ptr<FcPattern, FreeWith<FcPatternDestroy>>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FreeWith<FcFontSetDestroy>>;
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FreeWith<FcObjectSetDestroy>>;
} // namespace owned
#endif

#if __has_include(<pango/pango.h>)
#include <pango/pango.h>
namespace owned {
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, FreeWith<pango_font_description_free>>;
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, FreeWith<pango_attr_list_unref>>;
using PangoLayoutIterPtr = std::unique_ptr<PangoLayoutIter, FreeWith<pango_layout_iter_free>>;
} // namespace owned
#endif
