/*
 * Finds font faces by weight or by name, reads their metrics, and describes them to Pango.
 * Fontconfig supplies a pattern for a request, faceOf() turns it into a FontFace completed with
 * FreeType's metrics, and a Font pairs that shared face with a point size. Two caches lie on the
 * way: FaceMatches remembers the answer to each request until fonts are registered, and faceOf()
 * keeps one face per file and index. Lookups and registration hold textLock(), which guards these
 * static maps; newDescription() takes no lock and only reads its face.
 */
#include "text/Font.h"

#include "foundation/LibraryPointers.h"
#include "objc/Log.h"
#include "quartz/DeviceReach.h"
#include "text/FontRegistry.h"
#include "text/TextSystem.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <pango/pango.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace text {

namespace {

// The system family: DejaVu Sans (fonts-dejavu-core) has Book, Bold and
// an ExtraLight face that stands in for the platform's thin weights.
constexpr const char* kSystemFamily = "DejaVu Sans";


// Created on first use and kept for the life of the process, since each open face depends on its
// library.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) objc::fatal("FreeType could not be initialised");
        return created;
    }();
    return library;
}

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// `index` picks a face within a collection file. Null when FreeType cannot open the file or has no
// such face.
FreeTypeFace openFace(const std::filesystem::path& file, long index) {
    FT_Face face = nullptr;
    if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return nullptr;
    return FreeTypeFace(face);
}

// Value number `n` of a property that may list several, or an empty string when there is none. The
// text belongs to the pattern, so it is copied out.
std::string patternString(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int patternInt(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// Fills in the metrics in font units, to be scaled by unitsPerEm. A file that does not open, or a
// face without an em size, leaves the fields at their defaults.
void readMetrics(FontFace& face) {
    FreeTypeFace ft = openFace(face.file, face.index);
    if (!ft || ft->units_per_EM == 0) return;
    face.unitsPerEm = ft->units_per_EM;
    face.ascender = ft->ascender;
    face.descender = ft->descender;
    // The descender is negative below the baseline: height 1200, ascender 900 and descender -250
    // leave a gap of 1200 - 1150 = 50. Fonts whose height is less than that sum get 0.
    face.lineGap = std::max(0.0, static_cast<double>(ft->height) - (ft->ascender - ft->descender));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft.get(), FT_SFNT_OS2));
    // Only version 2 and later of the OS/2 table has a cap height. Otherwise the top of an
    // unscaled "H", also in font units, serves.
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) {
        face.capHeight = os2->sCapHeight;
    } else if (FT_Load_Char(ft.get(), 'H', FT_LOAD_NO_SCALE) == 0) {
        face.capHeight = static_cast<double>(ft->glyph->metrics.horiBearingY);
    }
    // Fontconfig's name wins; FreeType's is used only when the pattern had none.
    if (face.postScriptName.empty()) {
        const char* name = FT_Get_Postscript_Name(ft.get());
        if (name) face.postScriptName = name;
    }
}

// Faces are shared by every font of any size made from them.
std::shared_ptr<const FontFace> faceOf(FcPattern* pattern) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<const FontFace>> faces;
    FontFace face;
    face.file = patternString(pattern, FC_FILE);
    face.index = patternInt(pattern, FC_INDEX, 0);
    auto key = std::make_pair(face.file.string(), face.index);
    // Checked before the rest is read, because readMetrics() opens the font file. The map has no
    // lock of its own: callers hold textLock().
    if (auto found = faces.find(key); found != faces.end()) return found->second;
    face.family = patternString(pattern, FC_FAMILY);
    face.postScriptName = patternString(pattern, FC_POSTSCRIPT_NAME);
    face.style = patternString(pattern, FC_STYLE);
    face.fcWeight = patternInt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.fcSlant = patternInt(pattern, FC_SLANT, FC_SLANT_ROMAN);
    face.fcWidth = patternInt(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    readMetrics(face);
    auto shared = std::make_shared<const FontFace>(std::move(face));
    faces.emplace(key, shared);
    return shared;
}

// The platform weight constant nearest to `weight`, as a CSS weight:
// UltraLight 100, Thin 200, Light 300, Regular 400, Medium 500,
// Semibold 600, Bold 700, Heavy 800, Black 900.
int cssWeight(double weight) {
    static constexpr std::array<double, 9> platform{-0.8, -0.6, -0.4, 0.0, 0.23, 0.3, 0.4, 0.56, 0.62};
    // Starts at Regular and moves only to a strictly nearer weight, so a tie with Regular stays
    // there: -0.2 gives 400. For 0.25 the nearest is 0.23, at index 4, which gives 500.
    size_t best = 3;
    for (size_t i = 0; i < platform.size(); ++i)
        if (std::fabs(platform[i] - weight) < std::fabs(platform[best] - weight)) best = i;
    return static_cast<int>(best + 1) * 100;
}

// Compares every value, since a face may list several family names. The first empty value ends the
// loop, so an empty `name` matches nothing.
bool listsValue(FcPattern* pattern, const char* object, std::string_view name) {
    for (int n = 0;; ++n) {
        std::string value = patternString(pattern, object, n);
        if (value.empty()) return false;
        if (value == name) return true;
    }
}

// Every installed or registered face whose `object` lists exactly `name`
// (fontconfig compares families loosely; the exact test is ours), the one
// closest to a regular upright face first.
FcPattern* exactFace(FcFontSet* set, const char* object, std::string_view name) {
    FcPattern* best = nullptr;
    int bestScore = 0;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* candidate = set->fonts[i];
        if (!listsValue(candidate, object, name)) continue;
        // Distance from regular, upright and normal width; a property that is missing counts as
        // the regular value. In fontconfig's units bold is 200 against 80 for regular, which
        // scores 120, while a regular italic scores 100 and so wins over an upright bold.
        int score = std::abs(patternInt(candidate, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
                    patternInt(candidate, FC_SLANT, FC_SLANT_ROMAN) +
                    std::abs(patternInt(candidate, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL);
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    // Points into `set`, so the caller must use it before the set is freed.
    return best;
}

std::shared_ptr<const FontFace> matchSystemFace(int cssWeight) {
    owned::FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kSystemFamily));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(cssWeight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    // Fontconfig requires both substitutions before a match: they apply the configuration's rules
    // and fill in the properties left unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result;
    // Answers the closest installed face, not necessarily one of the system family, so null means
    // that there are no fonts at all.
    owned::FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) objc::fatal("no font is installed; the system font needs one (install fonts-dejavu-core)");
    return faceOf(match.get());
}

// Null when no face has the name.
std::shared_ptr<const FontFace> findNamedFace(std::string_view name) {
    owned::FcPatternPtr all(FcPatternCreate());
    // faceOf() and exactFace() can read only the properties listed here; one left out would
    // silently become its fallback.
    owned::FcObjectSetPtr objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_STYLE,
                                          FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr));
    owned::FcFontSetPtr set(FcFontList(nullptr, all.get(), objects.get()));
    // The most specific kind of name comes first. A PostScript or full name points to one style,
    // while a family name covers several and leaves the choice to exactFace()'s score.
    for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY})
        if (FcPattern* face = exactFace(set.get(), object, name)) return faceOf(face);
    return nullptr;
}

// A match costs fontconfig a pass over its whole configuration, and every
// label asks for one of the same few faces, so each answer is kept (a
// missing name too) until fonts are registered. Used under textLock().
template <class Key>
class FaceMatches {
public:
    // Calls `match` only for a key not yet kept. The generation is compared on every call, so a
    // registration empties each cache at its next use.
    template <class Match>
    std::shared_ptr<const FontFace> get(const Key& key, Match&& match) {
        if (generation_ != fontGeneration()) {
            faces_.clear();
            generation_ = fontGeneration();
        }
        auto found = faces_.find(key);
        if (found == faces_.end()) found = faces_.emplace(key, match()).first;
        return found->second;
    }

private:
    std::map<Key, std::shared_ptr<const FontFace>, std::less<>> faces_;
    unsigned generation_ = 0;
};

} // namespace

Font Font::system(double pointSize, double platformWeight) {
    std::lock_guard guard(textLock());
    fontMap();  // initialises fontconfig
    static FaceMatches<int> matches;
    // Rounding to one of nine weights first keeps the cache to at most nine entries, however many
    // different weights are asked for.
    int weight = cssWeight(platformWeight);
    return Font(matches.get(weight, [&] { return matchSystemFace(weight); }), pointSize);
}

std::optional<Font> Font::named(std::string_view name, double pointSize) {
    if (name.empty()) return std::nullopt;
    std::lock_guard guard(textLock());
    fontMap();
    static FaceMatches<std::string> matches;
    std::shared_ptr<const FontFace> face = matches.get(std::string(name), [&] { return findNamedFace(name); });
    if (!face) return std::nullopt;
    return Font(face, pointSize);
}

std::vector<std::string> installedFontFamilies() {
    std::lock_guard guard(textLock());
    fontMap();
    owned::FcPatternPtr all(FcPatternCreate());
    owned::FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    owned::FcFontSetPtr set(FcFontList(nullptr, all.get(), objects.get()));
    std::vector<std::string> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        std::string family = patternString(set->fonts[i], FC_FAMILY);
        if (!family.empty()) families.push_back(std::move(family));
    }
    std::sort(families.begin(), families.end());
    // unique() removes only neighbouring duplicates, hence the sort before it.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// Makes a new description that the caller owns and must free with pango_font_description_free().
PangoFontDescription* Font::newDescription() const {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face_->family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(FcWeightToOpenType(face_->fcWeight)));
    // Tested from the highest value down, since oblique is above italic in fontconfig's scale.
    pango_font_description_set_style(description, face_->fcSlant >= FC_SLANT_OBLIQUE  ? PANGO_STYLE_OBLIQUE
                                                  : face_->fcSlant >= FC_SLANT_ITALIC ? PANGO_STYLE_ITALIC
                                                                                      : PANGO_STYLE_NORMAL);
    // Takes the first class whose upper bound holds the width: 80 is above condensed (75) but
    // within semi-condensed (87).
    PangoStretch stretch = face_->fcWidth <= FC_WIDTH_ULTRACONDENSED  ? PANGO_STRETCH_ULTRA_CONDENSED
                           : face_->fcWidth <= FC_WIDTH_EXTRACONDENSED ? PANGO_STRETCH_EXTRA_CONDENSED
                           : face_->fcWidth <= FC_WIDTH_CONDENSED      ? PANGO_STRETCH_CONDENSED
                           : face_->fcWidth <= FC_WIDTH_SEMICONDENSED  ? PANGO_STRETCH_SEMI_CONDENSED
                           : face_->fcWidth <= FC_WIDTH_NORMAL         ? PANGO_STRETCH_NORMAL
                           : face_->fcWidth <= FC_WIDTH_SEMIEXPANDED   ? PANGO_STRETCH_SEMI_EXPANDED
                           : face_->fcWidth <= FC_WIDTH_EXPANDED       ? PANGO_STRETCH_EXPANDED
                           : face_->fcWidth <= FC_WIDTH_EXTRAEXPANDED  ? PANGO_STRETCH_EXTRA_EXPANDED
                                                                       : PANGO_STRETCH_ULTRA_EXPANDED;
    pango_font_description_set_stretch(description, stretch);
    // One point is one user-space unit, whatever the target's resolution.
    // Pango holds sizes as ints and FreeType refuses sizes far beyond any
    // screen, after which the face draws nothing ever again; such text is
    // measured at the largest size drawn (and not drawn, TextLayout.h).
    double size = pointSize() > 0 ? std::min(pointSize(), quartz::kLargestGlyph) : 0.0;
    // Pango counts in 1/1024 of a unit, so 17 points become 17408.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

// Nothing means that the file is no font; an empty list means a font whose faces carry no
// PostScript name.
std::optional<std::vector<std::string>> postScriptNamesInFile(const std::filesystem::path& file) {
    std::lock_guard guard(textLock());
    FreeTypeFace first = openFace(file, 0);
    if (!first) return std::nullopt;
    std::vector<std::string> names;
    // Read before the loop, which moves `first` away on its first pass.
    const long faces = first->num_faces;
    for (long index = 0; index < faces; ++index) {
        FreeTypeFace face = index == 0 ? std::move(first) : openFace(file, index);
        const char* name = face ? FT_Get_Postscript_Name(face.get()) : nullptr;
        if (name) names.emplace_back(name);
    }
    return names;
}

std::optional<std::vector<std::string>> registerFontFile(const std::filesystem::path& file) {
    std::lock_guard guard(textLock());
    // Takes textLock() again while this function holds it, so the lock must allow the same thread
    // to enter twice. Reading the names first also turns away files FreeType cannot open before
    // fontconfig sees them.
    auto names = postScriptNamesInFile(file);
    if (!names) {
        objc::platformLog("font registration: " + file.string() + " is not a font file");
        return std::nullopt;
    }
    fontMap();
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        objc::platformLog("font registration: fontconfig refused " + file.string());
        return std::nullopt;
    }
    // Comes only after fontconfig has accepted the file. Until the generation changes, a name
    // remembered as missing would go on being answered as missing.
    fontsChanged();
    return names;
}

// Compares only the first family name of each face, and case matters. An empty prefix takes every
// file, and a collection holding several families can be listed more than once.
std::vector<std::filesystem::path> installedFontFiles(std::string_view familyPrefix) {
    std::lock_guard guard(textLock());
    owned::FcPatternPtr pattern(FcPatternCreate());
    owned::FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr));
    owned::FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<std::filesystem::path> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (std::string_view(reinterpret_cast<char*>(family)).starts_with(familyPrefix))
            files.emplace_back(reinterpret_cast<char*>(file));
    }
    return files;
}

} // namespace text
