/*
 * Builds Pango layouts from styled text, keeps the lines that fit a height, and draws or measures
 * them. The constructor turns spans into Pango attributes, settles width, wrapping and ellipsis,
 * then walks the lines to fix how many are kept and the size of their box; draw() later walks the
 * same lines up to that count. measureText() builds a short-lived layout and remembers its answer
 * under a key made of the inputs' bytes. The textLock() they hold is recursive, so measureText()
 * can keep it while the constructor and destructor take it again.
 */
#include "text/TextLayout.h"

#include "foundation/LibraryPointers.h"
#include "quartz/CGContext.h"
#include "text/TextSystem.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace text {

namespace {

// The context drawing text at the moment, for the inline-image callback,
// which Pango calls in the middle of drawing a line.
thread_local CGContext* drawingContext = nullptr;

// Pango's shape callback: the current point is the left end of the image's cell on the baseline.
// With `doPath` set Pango wants outlines, which an image has none of.
void drawInlineImage(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
    auto* inlineImage = static_cast<InlineImage*>(attr->data);
    if (doPath || !inlineImage || !inlineImage->image || !drawingContext || !cairo_has_current_point(cr)) return;
    double x, baseline;
    cairo_get_current_point(cr, &x, &baseline);
    const CGRect& b = inlineImage->bounds;
    // Bounds have y up, the canvas y down, so the top is the baseline minus the upper edge: origin
    // y -3 and height 16 on a baseline at 100 draw from 87 to 103.
    drawingContext->drawImage(CGRectMake(x + b.origin.x, baseline - (b.origin.y + b.size.height), b.size.width, b.size.height),
                              *inlineImage->image, false);
}

// Copies of a shape attribute share one InlineImage, which the layout's images_ owns; that is why
// the attribute gets no destroy function either.
gpointer sameData(gconstpointer data) { return const_cast<gpointer>(data); }

// Pango counts in 1/1024 of a point, so 12.5 points are 12800 units.
int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
double points(int units) { return static_cast<double>(units) / PANGO_SCALE; }

bool isWrapping(long mode) { return mode == 0 || mode == 1; }
bool isTruncating(long mode) { return mode >= 3 && mode <= 5; }

// The share of the spare width that goes left of the text. Justified and natural text start at the
// left, like unknown values.
double alignmentFraction(long alignment) {
    switch (alignment) {
    case 1: return 0.5;
    case 2: return 1.0;
    default: return 0.0;
    }
}

void addSpanAttributes(PangoAttrList* list, const Span& span, std::vector<std::unique_ptr<InlineImage>>& images) {
    auto insert = [&](PangoAttribute* attribute) {
        // Pango's indices are byte offsets with an exclusive end, just as a Span's are.
        attribute->start_index = static_cast<guint>(span.begin);
        attribute->end_index = static_cast<guint>(span.end);
        pango_attr_list_insert(list, attribute);
    };
    if (span.font) {
        owned::PangoFontDescriptionPtr description(span.font->newDescription());
        insert(pango_attr_font_desc_new(description.get()));
    }
    if (span.color) {
        auto channel = [](double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
        const auto& c = *span.color;
        insert(pango_attr_foreground_new(channel(c[0]), channel(c[1]), channel(c[2])));
        insert(pango_attr_foreground_alpha_new(channel(c[3])));
    }
    if (span.image) {
        // The attribute keeps a bare pointer, so each image gets its own heap object, whose
        // address survives the vector growing.
        images.push_back(std::make_unique<InlineImage>(*span.image));
        const CGRect& b = images.back()->bounds;
        // The image's cell advances by its offset plus its width and reaches
        // from its top to its bottom relative to the baseline (Pango's y is
        // down from the baseline).
        PangoRectangle logical{0, pangoUnits(-(b.origin.y + b.size.height)), pangoUnits(std::max(0.0, b.origin.x + b.size.width)),
                               pangoUnits(b.size.height)};
        // The ink starts after the offset while the cell starts at 0: with x 2 and width 16 the
        // ink spans 2 to 18 and the cell advances 18.
        PangoRectangle ink{pangoUnits(b.origin.x), logical.y, pangoUnits(b.size.width), logical.height};
        insert(pango_attr_shape_new_with_data(&ink, &logical, images.back().get(), sameData, nullptr));
    }
}

// The bytes of the text's first kMaxLaidOutCharacters characters.
size_t laidOutLength(const std::string& utf8) {
    size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls on the first byte of
    // character 4097 and never splits one: 5000 two-byte letters give 8192 bytes.
    for (size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && characters++ == kMaxLaidOutCharacters) return i;
    return utf8.size();
}

} // namespace

TextLayout::TextLayout(const StyledText& text, double width, double maxHeight, bool wrap) {
    std::lock_guard guard(textLock());
    PangoContext* context = layoutContext();
    // The context is shared by all layouts, so the renderer is set on it just once, under the
    // lock.
    static bool rendererInstalled = [&] {
        pango_cairo_context_set_shape_renderer(context, drawInlineImage, nullptr, nullptr);
        return true;
    }();
    (void)rendererInstalled;

    layout_ = pango_layout_new(context);
    const size_t length = laidOutLength(text.utf8);
    pango_layout_set_text(layout_, text.utf8.data(), static_cast<int>(length));
    // The fallback face is matched once: a font match per layout would be
    // most of a frame's drawing time. The system face does not change.
    static PangoFontDescription* fallback = Font::system(kDefaultFontSize, 0).newDescription();
    pango_layout_set_font_description(layout_, fallback);

    owned::PangoAttrListPtr attributes(pango_attr_list_new());
    for (Span span : text.spans) {
        // A span past the end of the whole text is dropped, one past the cut is shortened. With
        // 5000 ASCII characters cut to 4096, [4000, 5000) becomes [4000, 4096) and [4000, 5001) is
        // ignored.
        if (span.end > text.utf8.size()) continue;
        span.end = std::min(span.end, length);
        if (span.begin < span.end) addSpanAttributes(attributes.get(), span, images_);
        // A NaN size stays: text of no size at all is not drawn.
        if (double size = span.font ? span.font->pointSize() : 0; std::isnan(size) || size > largestEm_) largestEm_ = size;
    }
    pango_layout_set_attributes(layout_, attributes.get());

    const Paragraph& paragraph = text.paragraph;
    alignment_ = paragraph.alignment;
    pango_layout_set_alignment(layout_, paragraph.alignment == 1   ? PANGO_ALIGN_CENTER
                                        : paragraph.alignment == 2 ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
    pango_layout_set_justify(layout_, paragraph.alignment == 3);
    pango_layout_set_spacing(layout_, pangoUnits(std::max(0.0, paragraph.lineSpacing)));

    // NaN, infinite, zero and negative widths leave Pango's width unset.
    bool limited = std::isfinite(width) && width > 0;
    if (limited && wrap && isWrapping(paragraph.lineBreakMode)) {
        pango_layout_set_width(layout_, pangoUnits(width));
        // WORD_CHAR breaks inside a word only when the word alone is too wide for a line.
        pango_layout_set_wrap(layout_, paragraph.lineBreakMode == 1 ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    } else if (limited && isTruncating(paragraph.lineBreakMode)) {
        // Truncation does not look at `wrap`. The layout's height stays at Pango's default, which
        // gives each paragraph one ellipsized line.
        pango_layout_set_width(layout_, pangoUnits(width));
        pango_layout_set_ellipsize(layout_, paragraph.lineBreakMode == 3   ? PANGO_ELLIPSIZE_START
                                            : paragraph.lineBreakMode == 5 ? PANGO_ELLIPSIZE_MIDDLE
                                                                           : PANGO_ELLIPSIZE_END);
    }
    // A width of -1 means none was set. Then Pango has no box to align in and draw() shifts the
    // text itself.
    alignedByPango_ = pango_layout_get_width(layout_) != -1;

    // Keep the lines that fit whole into maxHeight, at least the first.
    bool heightLimited = std::isfinite(maxHeight) && maxHeight > 0;
    double widest = 0, bottom = 0;
    owned::PangoLayoutIterPtr iterHolder(pango_layout_get_iter(layout_));
    PangoLayoutIter* iter = iterHolder.get();
    firstBaseline_ = points(pango_layout_iter_get_baseline(iter));
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double lineBottom = points(logical.y + logical.height);
        // The first line stays however tall it is. Three lines of 15 points in a maxHeight of 40
        // end at 15, 30 and 45, so two are kept and the height is 30.
        if (keptLines_ > 0 && heightLimited && lineBottom > maxHeight) break;
        widest = std::max(widest, points(logical.width));
        bottom = lineBottom;
        ++keptLines_;
    } while (pango_layout_iter_next_line(iter));
    size_ = {widest, bottom};
}

TextLayout::~TextLayout() {
    std::lock_guard guard(textLock());
    // This runs before the members are destroyed, so images_ outlives the attributes that point
    // into it.
    if (layout_) g_object_unref(layout_);
}

void TextLayout::draw(CGContext* context, CGPoint origin, double alignWidth) const {
    if (!context || !context->canDraw()) return;
    std::lock_guard guard(textLock());
    double dx = 0;
    // Moves the whole box: 60 points centred in 100 shift by 20. Offsets of single lines come from
    // logical.x below, so text Pango aligned must not be shifted again.
    if (!alignedByPango_ && alignWidth > size_.width)
        dx = alignmentFraction(alignment_) * (alignWidth - size_.width);
    // Text no screen can hold is not drawn: its box beyond reach, or
    // glyphs larger than any screen.
    if (!context->admitsGlyphs(largestEm_) || !context->admitsRect({{origin.x + dx, origin.y}, size_})) return;
    // Text is one group, so the global alpha and blend mode apply to it as
    // a whole, coloured runs and images included.
    context->beginTransparencyLayer();
    cairo_t* cr = context->cairo();
    // Runs without a colour are opaque black.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // The earlier value is put back at the end, so a draw nested in another leaves the outer one
    // its context.
    CGContext* previous = std::exchange(drawingContext, context);
    owned::PangoLayoutIterPtr iterHolder(pango_layout_get_iter(layout_));
    PangoLayoutIter* iter = iterHolder.get();
    for (int line = 0; line < keptLines_; ++line) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        double baseline = points(pango_layout_iter_get_baseline(iter));
        // Pango draws a line from the current point, taken as its left end on the baseline, so
        // each line needs its own move.
        cairo_move_to(cr, origin.x + dx + points(logical.x), origin.y + baseline);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        if (!pango_layout_iter_next_line(iter)) break;
    }
    // Drops the current point left by the moves, so that it does not start a later path.
    cairo_new_path(cr);
    drawingContext = previous;
    context->endTransparencyLayer();
}

namespace {

// Only for values whose bytes alone decide equality: no strings, and no structs with padding,
// whose stray bytes would make equal inputs miss.
template <class T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the layout depends on: the text, each span's range, face,
// size and inline image bounds (not its colour or pixels), the paragraph
// and the limits.
std::string measureKey(const StyledText& text, double width, double maxHeight, bool wrap) {
    std::string key;
    // The length in front keeps text bytes from being read as span bytes. Spans need no count, as
    // each adds the same number of bytes and the tail after them is fixed.
    appendBytes(key, text.utf8.size());
    key += text.utf8;
    for (const Span& span : text.spans) {
        appendBytes(key, span.begin);
        appendBytes(key, span.end);
        appendBytes(key, span.font ? &span.font->face() : nullptr);
        appendBytes(key, span.font ? span.font->pointSize() : 0.0);
        // The null rectangle sets a span without an image apart from one whose image has zero
        // bounds.
        appendBytes(key, span.image ? span.image->bounds : CGRectNull);
    }
    appendBytes(key, text.paragraph.alignment);
    appendBytes(key, text.paragraph.lineBreakMode);
    appendBytes(key, text.paragraph.lineSpacing);
    appendBytes(key, width);
    appendBytes(key, maxHeight);
    appendBytes(key, wrap);
    return key;
}

constexpr size_t kRememberedMeasures = 1024;

// Callers must hold textLock(), since the map has no lock of its own.
std::unordered_map<std::string, TextMeasure>& measures() {
    static std::unordered_map<std::string, TextMeasure> remembered;
    return remembered;
}

} // namespace

TextMeasure measureText(const StyledText& text, double width, double maxHeight, bool wrap) {
    std::lock_guard guard(textLock());
    std::string key = measureKey(text, width, maxHeight, wrap);
    if (auto found = measures().find(key); found != measures().end()) return found->second;
    TextLayout layout(text, width, maxHeight, wrap);
    TextMeasure measure{layout.size(), layout.firstBaseline()};
    // A full table is emptied whole instead of tracking which entries are old; the new measure is
    // then its first entry.
    if (measures().size() >= kRememberedMeasures) measures().clear();
    measures().emplace(std::move(key), measure);
    return measure;
}

// The key says nothing about which fonts are installed, so after a change the same key could stand
// for a different size.
void forgetMeasures() {
    std::lock_guard guard(textLock());
    measures().clear();
}

} // namespace text
