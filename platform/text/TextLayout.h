#pragma once
// Text laid out by Pango: the one layout that both measures a string and
// draws it, so that text drawn into its measured box fits it.

#include "objc/Ref.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"
#include "text/Font.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;
class CGContext;

namespace text {

// An image standing on the baseline: `bounds` as an attachment's (origin on
// the baseline, y up, in points).
struct InlineImage {
    objc::Ref<CGImage> image;
    CGRect bounds = CGRectZero;
};

// Attributes over [begin, end) of the UTF-8 text. Unset parts fall back to
// the defaults: the system font at 12 points, opaque black.
struct Span {
    size_t begin = 0, end = 0;
    std::optional<Font> font;
    std::optional<std::array<double, 4>> color;  // straight RGBA
    std::optional<InlineImage> image;
};

struct Paragraph {
    long alignment = 4;      // 0 left, 1 centre, 2 right, 3 justified, 4 natural
    long lineBreakMode = 0;  // 0 word, 1 character, 2 clip, 3 head, 4 tail, 5 middle
    double lineSpacing = 0;
};

struct StyledText {
    std::string utf8;
    std::vector<Span> spans;
    Paragraph paragraph;
};

inline constexpr double kDefaultFontSize = 12;
// A layout takes at most this many characters of its text, the rest is
// dropped as the platform truncates text that does not fit its lines. No
// label shows as much, and Pango's line breaking of one unbroken word
// costs time growing with the square of its length.
inline constexpr size_t kMaxLaidOutCharacters = 4096;

// What a layout of the text answers when it is only measured.
struct TextMeasure {
    CGSize size{0, 0};
    double firstBaseline = 0;
};
// The measures of a TextLayout made with the same arguments. Text measured
// the same way before answers from memory (until the fonts change), since
// laying text out is most of what a label's refresh costs.
TextMeasure measureText(const StyledText& text, double width, double maxHeight, bool wrap);
// Forgets every measure; the text system calls it when fonts change.
void forgetMeasures();

class TextLayout {
public:
    // `width` limits the lines (infinite or not positive: no limit); wrapping
    // applies only to the wrapping modes and when `wrap` is set, truncation
    // to the truncating modes. `maxHeight` keeps the lines that fit whole
    // (at least one).
    TextLayout(const StyledText& text, double width, double maxHeight, bool wrap);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The kept lines' box from the first line's top: width of the widest
    // line, height of the lines with their spacing.
    CGSize size() const { return size_; }
    // The first line's baseline below the top.
    double firstBaseline() const { return firstBaseline_; }

    // Draws the kept lines with their top left at `origin`, aligned within
    // `alignWidth` (the widest line's width when not positive).
    void draw(CGContext* context, CGPoint origin, double alignWidth) const;

private:
    PangoLayout* layout_ = nullptr;
    std::vector<std::unique_ptr<InlineImage>> images_;  // the shape attributes point at these
    int keptLines_ = 0;
    CGSize size_;
    double largestEm_ = kDefaultFontSize;  // points: the largest font a span sets
    double firstBaseline_ = 0;
    long alignment_ = 4;
    bool alignedByPango_ = false;
};

} // namespace text
