#pragma once
// A font: one installed face (found through fontconfig) at a point size,
// with the face's metrics read through FreeType. Text layout hands the
// face to Pango through `description()`, so what is measured and drawn is
// exactly this face.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;

namespace text {

// One face of one font file, as fontconfig lists it.
struct FontFace {
    std::filesystem::path file;
    int index = 0;                 // face index inside the file
    std::string family;            // the first family name fontconfig lists
    std::string postScriptName;
    std::string style;             // "Book", "Bold", "ExtraLight"...
    int fcWeight = 80;             // fontconfig's weight scale
    int fcSlant = 0;
    int fcWidth = 100;
    // Design metrics in font units per em.
    double unitsPerEm = 1000;
    double ascender = 0, descender = 0, lineGap = 0, capHeight = 0;
};

class Font {
public:
    // The system font: the installed system family at the weight nearest
    // to the platform weight (UltraLight -0.8 ... Black 0.62).
    static Font system(double pointSize, double platformWeight);
    // The face whose PostScript name, full name or family is exactly
    // `name`; nothing when no installed or registered face has it (a
    // fontconfig substitute never counts).
    static std::optional<Font> named(std::string_view name, double pointSize);

    Font withSize(double pointSize) const { return Font(face_, pointSize); }

    const FontFace& face() const { return *face_; }
    const std::string& postScriptName() const { return face_->postScriptName; }
    const std::string& familyName() const { return face_->family; }
    double pointSize() const { return size_; }

    // In points: ascender above the baseline (positive), descender below it
    // (negative), leading the line gap, lineHeight ascender - descender + leading.
    double ascender() const { return scaled(face_->ascender); }
    double descender() const { return scaled(face_->descender); }
    double capHeight() const { return scaled(face_->capHeight); }
    double leading() const { return scaled(face_->lineGap); }
    double lineHeight() const { return ascender() - descender() + leading(); }

    // A new Pango description of this face at this size in points (one
    // point is one user-space unit); the caller frees it.
    PangoFontDescription* newDescription() const;

    bool operator==(const Font& other) const { return face_ == other.face_ && size_ == other.size_; }

private:
    Font(std::shared_ptr<const FontFace> face, double size) : face_(std::move(face)), size_(size) {}
    double scaled(double units) const { return units * size_ / face_->unitsPerEm; }

    std::shared_ptr<const FontFace> face_;
    double size_ = 0;
};

// The family names of every installed and registered face, sorted, each
// once: the names a font setting can be given.
std::vector<std::string> installedFontFamilies();

} // namespace text
