/*
 * Keeps a label's text in two forms, plain and attributed, and turns either into one styled string
 * that measuring and drawing share. styledText() is the centre: sizeThatFits(), fittingPointSize()
 * and drawTextInRect() take their text from it, so a size and its rendering rest on the same
 * attributes. Setters store a value and mark the view for display; a change of text or font also
 * marks the superview for layout. Drawing starts at drawRect(), which messages drawTextInRect(),
 * where the point size is chosen and the text centred.
 */
#include "uikit/UILabel.h"

#include "uikit/UIGraphics.h"
#include "uikit/UIKitMessages.h"

#include <cmath>
#include <limits>

using objc::Ref;

namespace {

// Infinity needs no special case: it is greater than zero, so sideOrUnbounded() passes it through
// unchanged.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// A missing or zero side means "as much as it needs".
double sideOrUnbounded(double side) { return side > 0 ? side : kUnbounded; }

} // namespace

objc::Class* UILabel::staticClass() {
    // The class is built once, on the first call, and the static keeps it for later ones. UIView's
    // class is an argument here, so it exists before this one is defined.
    static objc::Class* cls = objc::defineClass<UILabel>("UILabel", UIView::staticClass(), [](objc::Class* c) {
        using objc::implementation;
        addMethod(c, sdk::text, implementation<&UILabel::text>);
        addMethod(c, sdk::setText, implementation<&UILabel::setText>);
        addMethod(c, sdk::attributedText, implementation<&UILabel::attributedText>);
        addMethod(c, sdk::setAttributedText, implementation<&UILabel::setAttributedText>);
        addMethod(c, sdk::font, implementation<&UILabel::font>);
        addMethod(c, sdk::setFont, implementation<&UILabel::setFont>);
        addMethod(c, sdk::textColor, implementation<&UILabel::textColor>);
        addMethod(c, sdk::setTextColor, implementation<&UILabel::setTextColor>);
        addMethod(c, sdk::textAlignment, implementation<&UILabel::textAlignment>);
        addMethod(c, sdk::setTextAlignment, implementation<&UILabel::setTextAlignment>);
        addMethod(c, sdk::numberOfLines, implementation<&UILabel::numberOfLines>);
        addMethod(c, sdk::setNumberOfLines, implementation<&UILabel::setNumberOfLines>);
        addMethod(c, sdk::lineBreakMode, implementation<&UILabel::lineBreakMode>);
        addMethod(c, sdk::setLineBreakMode, implementation<&UILabel::setLineBreakMode>);
        addMethod(c, sdk::shadowColor, implementation<&UILabel::shadowColor>);
        addMethod(c, sdk::setShadowColor, implementation<&UILabel::setShadowColor>);
        addMethod(c, sdk::shadowOffset, implementation<&UILabel::shadowOffset>);
        addMethod(c, sdk::setShadowOffset, implementation<&UILabel::setShadowOffset>);
        addMethod(c, sdk::adjustsFontSizeToFitWidth, implementation<&UILabel::adjustsFontSizeToFitWidth>);
        addMethod(c, sdk::setAdjustsFontSizeToFitWidth, implementation<&UILabel::setAdjustsFontSizeToFitWidth>);
        addMethod(c, sdk::minimumScaleFactor, implementation<&UILabel::minimumScaleFactor>);
        addMethod(c, sdk::setMinimumScaleFactor, implementation<&UILabel::setMinimumScaleFactor>);
        addMethod(c, sdk::sizeThatFits, implementation<&UILabel::sizeThatFits>);
        addMethod(c, sdk::intrinsicContentSize, implementation<&UILabel::intrinsicContentSize>);
        addMethod(c, sdk::drawRect, implementation<&UILabel::drawRect>);
        addMethod(c, sdk::drawTextInRect, implementation<&UILabel::drawTextInRect>);
        // Hosts and the simulator's dump read these by name.
        c->addIvar("_text", &UILabel::text_);
        c->addIvar("_attributedText", &UILabel::attributedText_);
        c->addIvar("_font", &UILabel::font_);
        c->addIvar("_textColor", &UILabel::textColor_);
        c->addIvar("_textAlignment", &UILabel::textAlignment_);
        c->addIvar("_numberOfLines", &UILabel::numberOfLines_);
    });
    return cls;
}

UILabel::UILabel() : font_(UIFont::systemFont(17)), textColor_(UIColor::white(0, 1)) {
    setOpaque(false);
    // With interaction off, UIView::hitTest() returns null for the label, so a touch on it goes to
    // a sibling behind it or to its superview.
    setUserInteractionEnabled(false);
}

void UILabel::textChanged() {
    setNeedsDisplay();
    // A label sized by its content asks its superview for a new layout.
    if (Ref<UIView> parent = superview()) parent->setNeedsLayout();
}

void UILabel::setText(NSString* text) {
    text_ = text;
    // styledText() prefers attributedText_, so an old one left here would still be drawn in place
    // of the new plain text.
    attributedText_ = nullptr;
    textChanged();
}

void UILabel::setAttributedText(NSAttributedString* text) {
    // The label keeps an immutable copy, so later edits to a mutable string the caller passed do
    // not reach it. text_ follows the same string, which lets text() answer in both cases; null
    // clears both.
    attributedText_ = text ? text->immutableCopy() : nullptr;
    text_ = text ? text->string() : nullptr;
    textChanged();
}

void UILabel::setFont(UIFont* font) {
    // nil restores the default font, as on the platform.
    font_ = font ? Ref<UIFont>(font) : UIFont::systemFont(17);
    // Attributed text carries its own fonts, which styledText() leaves alone, so the new font has
    // to be written over the whole string here. Plain text needs no such step: it takes font_
    // whenever it is styled.
    if (attributedText_) {
        auto whole = attributedText_->mutableStringCopy();
        whole->addAttribute(NSFontAttributeName, font_, NSMakeRange(0, whole->length()));
        attributedText_ = whole->immutableCopy();
    }
    textChanged();
}

// Works like setFont(), but a colour does not alter the measured size, so a redraw is enough and
// the superview is not marked for layout.
void UILabel::setTextColor(UIColor* color) {
    textColor_ = color ? Ref<UIColor>(color) : UIColor::white(0, 1);
    if (attributedText_) {
        auto whole = attributedText_->mutableStringCopy();
        whole->addAttribute(NSForegroundColorAttributeName, textColor_, NSMakeRange(0, whole->length()));
        attributedText_ = whole->immutableCopy();
    }
    setNeedsDisplay();
}

// Attributed text comes back as stored, without the label's defaults filled in. Plain text is
// styled at the full font size, not at the smaller size that drawing may pick.
Ref<NSAttributedString> UILabel::attributedText() {
    if (attributedText_) return attributedText_;
    if (!text_) return nullptr;
    return styledText(font_);
}

// The text as the label lays it out: its own attributes where the text
// has none, with `font` for the runs that carry no font.
Ref<NSAttributedString> UILabel::styledText(UIFont* font) {
    auto style = NSParagraphStyle::defaultStyle()->mutableStyleCopy();
    style->setAlignment(textAlignment_);
    // A label of several lines wraps at words and truncates only its last
    // line, so its text is laid out wrapping.
    bool truncates = lineBreakMode_ == NSLineBreakByTruncatingHead || lineBreakMode_ == NSLineBreakByTruncatingTail ||
                     lineBreakMode_ == NSLineBreakByTruncatingMiddle;
    // For example, tail truncation with numberOfLines_ 0 or 3 becomes word wrapping, and with 1 it
    // stays tail truncation. Clipping and character wrapping pass through as they are.
    style->setLineBreakMode(numberOfLines_ != 1 && truncates ? NSLineBreakByWordWrapping : lineBreakMode_);
    if (!attributedText_) {
        if (!text_) return nullptr;
        return NSAttributedString::with(text_, NSDictionary::with({{NSFontAttributeName.c_str(), Ref<objc::Object>(font)},
                                                                  {NSForegroundColorAttributeName.c_str(), textColor_},
                                                                  {NSParagraphStyleAttributeName.c_str(), style}}));
    }
    auto text = attributedText_->mutableStringCopy();
    // Runs are read from the stored string while the copy is edited, so the added attributes
    // cannot disturb the loop. The three attributes are filled in separately: a run with a font
    // but no colour keeps its font and gets textColor_.
    for (const auto& run : attributedText_->runs()) {
        const NSDictionary* attributes = run.attributes;
        if (!attributes || !attributes->get(NSFontAttributeName.c_str())) text->addAttribute(NSFontAttributeName, font, run.range);
        if (!attributes || !attributes->get(NSForegroundColorAttributeName.c_str()))
            text->addAttribute(NSForegroundColorAttributeName, textColor_, run.range);
        if (!attributes || !attributes->get(NSParagraphStyleAttributeName.c_str()))
            text->addAttribute(NSParagraphStyleAttributeName, style, run.range);
    }
    return text;
}

CGSize UILabel::sizeThatFits(CGSize size) {
    Ref<NSAttributedString> text = styledText(font_);
    if (!text || text->length() == 0) return CGSizeZero;
    // One line is never wrapped; more lines wrap within the width offered
    // and stop at the line count.
    double width = numberOfLines_ == 1 ? kUnbounded : sideOrUnbounded(size.width);
    CGRect box = text->boundingRect({width, kUnbounded}, NSStringDrawingUsesLineFragmentOrigin);
    double height = box.size.height;
    // The line count caps the height: two lines of 20.3 points and a text that measures 61 give
    // min(61, 40.6), returned as 41. With numberOfLines_ 0 there is no cap.
    if (numberOfLines_ > 0 && font_) height = std::min(height, double(numberOfLines_) * font_->font().lineHeight());
    return {std::ceil(box.size.width), std::ceil(height)};
}

CGSize UILabel::intrinsicContentSize() {
    // Several lines wrap at the width the label has now, so the answer changes with the bounds; a
    // width of zero, as before a first layout, counts as unlimited. The message lets a subclass's
    // sizeThatFits decide.
    double width = numberOfLines_ == 1 ? kUnbounded : sideOrUnbounded(bounds().size.width);
    return objc::send(this, sdk::sizeThatFits, CGSize{width, kUnbounded});
}

double UILabel::fittingPointSize(double width) {
    double full = font_ ? font_->pointSize() : 17;
    if (!adjustsFontSize_ || width <= 0) return full;
    // The largest size whose text fits: one line within the width, or
    // several lines within the bounds.
    auto fits = [&](double pointSize) {
        Ref<NSAttributedString> text = styledText(font_->withSize(pointSize));
        if (!text) return true;
        if (numberOfLines_ == 1) return text->boundingRect({kUnbounded, kUnbounded}, NSStringDrawingUsesLineFragmentOrigin).size.width <= width;
        CGRect box = text->boundingRect({width, kUnbounded}, NSStringDrawingUsesLineFragmentOrigin);
        // A bounds height of zero sets no limit, so any size passes then.
        return box.size.height <= sideOrUnbounded(bounds().size.height);
    };
    if (fits(full)) return full;
    // The floor of 1 point gives the search a usable lower end when the factor is 0, its default.
    // A 17 point font with factor 0.5 is searched between 8.5 and 17.
    double low = std::max(full * minimumScaleFactor_, 1.0), high = full;
    // When even the smallest size is too big it is used anyway, so the minimum holds at the cost
    // of the fit.
    if (!fits(low)) return low;
    // low fits and high does not, before the loop and after each halving, so low is the one to
    // return. Twenty-four halvings of an 8.5 point range leave a gap of less than a millionth of a
    // point.
    for (int step = 0; step < 24; ++step) {
        double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

// The rectangle asked for is ignored: the text's place depends on the whole bounds. The message
// lets a subclass's drawTextInRect run.
void UILabel::drawRect(CGRect) { objc::send(this, sdk::drawTextInRect, bounds()); }

void UILabel::drawTextInRect(CGRect rect) {
    double pointSize = fittingPointSize(rect.size.width);
    Ref<UIFont> font = font_ && pointSize != font_->pointSize() ? font_->withSize(pointSize) : font_;
    Ref<NSAttributedString> text = styledText(font);
    if (!text || text->length() == 0) return;
    // The text sits centred vertically in the rectangle, as the platform
    // draws a label taller than its text.
    double width = numberOfLines_ == 1 ? kUnbounded : rect.size.width;
    CGRect box = text->boundingRect({width, kUnbounded}, NSStringDrawingUsesLineFragmentOrigin);
    // Holding the height to the rectangle keeps the offset below from going negative. A text 20
    // points tall in a 40 point rectangle starts 10 points down; one of 60 points starts at the
    // top.
    double height = std::min(box.size.height, rect.size.height);
    CGRect textRect{{rect.origin.x, rect.origin.y + (rect.size.height - height) / 2}, {rect.size.width, height}};
    // The shadow is drawn first so that the text covers it, and its colour replaces those of the
    // runs.
    if (shadowColor_) {
        auto shadow = text->mutableStringCopy();
        shadow->addAttribute(NSForegroundColorAttributeName, shadowColor_, NSMakeRange(0, shadow->length()));
        shadow->drawInRect(CGRectOffset(textRect, shadowOffset_.width, shadowOffset_.height));
    }
    text->drawInRect(textRect);
}
