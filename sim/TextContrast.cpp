/*
 * Walks a view tree back to front, collects the labels with text to show, and measures each one's
 * contrast in the pixels of a drawn picture. measureTextContrast starts a Walk at the window; the
 * walk appends labels in drawing order and marks earlier ones covered when a later view hides
 * them. Measuring waits until the walk is done, because a label can still be covered by a view
 * visited after it. Frames stay in points until that last step multiplies them by the picture's
 * scale.
 */
#include "sim/TextContrast.h"

#include "uikit/AnimationRecord.h"
#include "uikit/CALayer.h"
#include "uikit/UIColor.h"
#include "uikit/UILabel.h"
#include "uikit/UIView.h"

#include <algorithm>
#include <cmath>

namespace sim {

double relativeLuminance(int red, int green, int blue) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. 0 gives 0
    // and 255 gives 1, and the three weights below add up to 1, so white has luminance 1.
    auto linear = [](int value) {
        double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double contrastRatio(double luminance, double otherLuminance) {
    // Ordering the two makes the arguments interchangeable and the result at least 1. The 0.05
    // keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    double lighter = std::max(luminance, otherLuminance), darker = std::min(luminance, otherLuminance);
    return (lighter + 0.05) / (darker + 0.05);
}

double measuredContrast(const CGImage& picture, CGRect rect) {
    // Rounds inward, so only pixels wholly inside the box count: from 10.4 to 20.6 the columns are
    // 11 to 19. Clamping to the picture keeps the row reads below within its data.
    int x0 = std::max(0, static_cast<int>(std::ceil(rect.origin.x)));
    int y0 = std::max(0, static_cast<int>(std::ceil(rect.origin.y)));
    int x1 = std::min(picture.width(), static_cast<int>(std::floor(rect.origin.x + rect.size.width)));
    int y1 = std::min(picture.height(), static_cast<int>(std::floor(rect.origin.y + rect.size.height)));
    // An empty box reads as no contrast, which passes neither threshold. It also keeps size() - 1
    // below from wrapping around.
    if (x1 <= x0 || y1 <= y0) return 1;
    std::vector<double> luminances;
    luminances.reserve(static_cast<size_t>(x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = picture.data() + static_cast<size_t>(y) * picture.bytesPerRow();
        for (int x = x0; x < x1; ++x) {
            // Premultiplied: the pixel as it shows over black, as a screen
            // shows a picture that is not quite opaque.
            const uint8_t* p = row + x * 4;
            luminances.push_back(relativeLuminance(p[CGImage::kRed], p[CGImage::kGreen], p[CGImage::kBlue]));
        }
    }
    std::sort(luminances.begin(), luminances.end());
    size_t last = luminances.size() - 1;
    // For 1000 pixels last is 999 and tail is 4: the background is entry 499, compared with
    // entries 4 and 995. Up to 200 pixels tail is 0, and the very darkest and lightest are taken.
    size_t tail = static_cast<size_t>(last * 0.005);
    double background = luminances[last / 2];
    // Both ends are tried because the text may be darker or lighter than its background.
    return std::max(contrastRatio(background, luminances[tail]), contrastRatio(background, luminances[last - tail]));
}

namespace {

std::string labelText(UILabel* label) {
    objc::Ref<NSAttributedString> text = label->attributedText();
    return text ? text->string()->utf8() : std::string();
}

// Some character that draws: not only spaces and the stand-in character
// of an attachment (an image inside the text, which is no text).
bool drawsText(const std::string& text) {
    static const std::string attachment = "\xEF\xBF\xBC";  // U+FFFC
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, attachment.size(), attachment) == 0) {
            // Skips two of the three bytes; the loop's own ++i skips the third.
            i += attachment.size() - 1;
            continue;
        }
        // The cast matters: UTF-8 bytes above 127 can be negative as char, which std::isspace does
        // not accept.
        if (!std::isspace(static_cast<unsigned char>(text[i]))) return true;
    }
    return false;
}

CGRect intersection(CGRect a, CGRect b) {
    double x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    double x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    double y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // Boxes that do not meet give a zero size, never a negative one.
    if (x1 <= x0 || y1 <= y0) return CGRect{{x0, y0}, {0, 0}};
    return CGRect{{x0, y0}, {x1 - x0, y1 - y0}};
}

bool contains(CGRect outer, CGRect inner) {
    // Half a point of slack on every edge, so a cover starting at 10.4 still contains a label
    // starting at 10.
    return inner.origin.x >= outer.origin.x - 0.5 && inner.origin.y >= outer.origin.y - 0.5 &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + 0.5 &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + 0.5;
}

// A view in front that hides what lies behind it: the text under it does
// not reach the picture as itself.
bool hidesWhatIsBehind(UIView* view, double opacity) {
    if (dynamic_cast<CABackdropLayer*>(view->layer())) return true;
    objc::Ref<CGColor> background = view->layer()->backgroundColor();
    // Both factors count: an opaque background in a view shown at 0.85 lets the text through.
    return background && background->alpha() * opacity >= 0.9;
}

// An animation of the layer runs at media time `at`.
bool animatesAt(CALayer* layer, double at) {
    for (const uikit::AnimationRecord& record : layer->animationRecords())
        if (at < record.startTime + record.activeSpan()) return true;
    return false;
}

struct FoundLabel {
    TextContrast entry;
    bool covered = false;
};

// The views back to front, as the compositor draws them.
struct Walk {
    std::optional<double> at;
    std::vector<FoundLabel> labels;

    // Opacity, clip and moving are passed by value, so a branch cannot affect its siblings. The
    // ancestors list is shared, so each push needs its pop.
    void visit(UIView* view, double opacity, CGRect clip, std::vector<std::string>& ancestors, bool moving) {
        // Returning here leaves out the whole subtree: it neither lists labels nor covers any.
        if (view->layer()->isHidden()) return;
        moving = moving || (at && animatesAt(view->layer(), *at));
        // Opacities multiply down the tree: 0.5 inside 0.5 shows at 0.25.
        opacity *= view->layer()->opacity();
        if (opacity <= 0.01) return;
        CGRect frame = view->convertRectToView(view->bounds(), nullptr);
        // A view in front covers the labels drawn before it, not its own.
        if (hidesWhatIsBehind(view, opacity))
            for (FoundLabel& label : labels)
                if (contains(intersection(frame, clip), label.entry.frame)) label.covered = true;
        if (auto* label = dynamic_cast<UILabel*>(view)) {
            std::string text = labelText(label);
            CGRect shown = intersection(frame, clip);
            if (drawsText(text) && shown.size.width >= 1 && shown.size.height >= 1) {
                TextContrast entry;
                entry.text = text;
                entry.classes.push_back(view->isa()->name());
                // The list runs from the window inward; reversed, the nearest ancestor comes
                // first.
                entry.classes.insert(entry.classes.end(), ancestors.rbegin(), ancestors.rend());
                entry.frame = shown;
                entry.inMotion = moving;
                entry.opacity = opacity;
                objc::Ref<UIFont> font = label->font();
                // A label that shrinks its text is judged by the fitted size, since the points
                // decide which threshold applies.
                entry.points = label->adjustsFontSizeToFitWidth() ? label->fittingPointSize(label->bounds().size.width)
                                                                    : font ? font->pointSize() : 17;
                labels.push_back({std::move(entry)});
            }
        }
        // Done after the label's own entry, because a view's clipping cuts its subviews and not
        // itself.
        if (view->clipsToBounds()) clip = intersection(clip, frame);
        ancestors.push_back(view->isa()->name());
        for (const objc::Ref<UIView>& subview : view->subviews()) visit(subview.get(), opacity, clip, ancestors, moving);
        ancestors.pop_back();
    }
};

} // namespace

std::vector<TextContrast> measureTextContrast(UIView* window, const CGImage& picture, double scale,
                                             std::optional<double> at) {
    if (!window) return {};
    Walk walk{at, {}};
    std::vector<std::string> ancestors;
    CGRect screen = window->bounds();
    screen.origin = {0, 0};
    walk.visit(window, 1, screen, ancestors, false);
    std::vector<TextContrast> shown;
    for (FoundLabel& label : walk.labels) {
        if (label.covered) continue;
        // The ratio stays 0 here, so passes() is false for a moving label; look at inMotion before
        // trusting it.
        if (label.entry.inMotion) {
            shown.push_back(std::move(label.entry));
            continue;
        }
        CGRect frame = label.entry.frame;
        // At scale 3 a label at 20 points is read from pixel 60.
        label.entry.ratio = measuredContrast(
            picture, CGRect{{frame.origin.x * scale, frame.origin.y * scale}, {frame.size.width * scale, frame.size.height * scale}});
        shown.push_back(std::move(label.entry));
    }
    return shown;
}

} // namespace sim
