/*
 * Stores styled text as one UTF-8 string plus a list of runs, where a run pairs a range in UTF-16
 * units with an attribute dictionary. Objective-C messages arrive at small lambdas that forward to
 * the C++ methods. Edits split the runs at the borders of a range, change what lies between and
 * merge equal neighbours again. Measuring and drawing convert the runs to byte spans through
 * styled() and hand them to the text layout; drawing also needs a current graphics context and
 * does nothing without one. The runs have to stay in order, without gaps and in step with the text
 * and its cached length, since lookup, comparison and editing all build on that. Plain NSString
 * objects get measuring and drawing too, by being wrapped in a temporary attributed string.
 */
#include "uikit/NSAttributedString.h"

#include "objc/Log.h"
#include "text/TextLayout.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"

#include <limits>

using objc::Ref;

namespace {

// As a width or height limit, infinity means the layout is not constrained in that direction.
constexpr double kUnlimited = std::numeric_limits<double>::infinity();

// Bytes of the UTF-8 sequence starting with `lead`.
size_t sequenceLength(unsigned char lead) {
    // A continuation byte (0x80 to 0xBF) is no valid lead; it falls through to the last return and
    // counts as 1, so loops over malformed text still advance. The tests run from the highest lead
    // downwards because each one checks only a lower bound.
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A 4-byte sequence lies outside the basic plane and takes a surrogate pair, so it counts as two
// units; a shorter one counts as one. For example, a letter of one byte followed by an emoji of
// four bytes is 5 bytes but 3 units.
NSUInteger utf16Length(const std::string& text) {
    NSUInteger units = 0;
    for (size_t i = 0; i < text.size(); i += sequenceLength(static_cast<unsigned char>(text[i])))
        units += sequenceLength(static_cast<unsigned char>(text[i])) == 4 ? 2 : 1;
    return units;
}

// Stands in wherever there are no attributes, so that a run holds a dictionary rather than null;
// styled() and changeAttributes() dereference it without a check.
Ref<NSDictionary> emptyAttributes() { return NSDictionary::with(NSDictionary::Entries{}); }

// Walks both dictionaries in step, which relies on equal key sets being listed in the same order.
// Two null pointers are equal, while null and an empty dictionary are not.
bool sameAttributes(const NSDictionary* a, const NSDictionary* b) {
    if (a == b) return true;
    if (!a || !b || a->count() != b->count()) return false;
    auto ia = a->entries().begin();
    for (auto ib = b->entries().begin(); ib != b->entries().end(); ++ia, ++ib) {
        if (ia->first != ib->first) return false;
        // Identical objects skip the message; others are compared by value through isEqual:, so
        // two separately made but equal fonts or colours do not keep runs apart.
        if (ia->second != ib->second && !objc::send(ia->second, sdk::isEqual, ib->second.get())) return false;
    }
    return true;
}

std::array<double, 4> rgbaOf(const UIColor* color) {
    return {color->red(), color->green(), color->blue(), color->alpha()};
}

// These casts are unchecked. They hold because the methods using them are registered on the
// matching class, so the receiver is of that class or a subclass.
NSAttributedString* attributed(objc::id self) { return static_cast<NSAttributedString*>(self); }
NSMutableAttributedString* mutableAttributed(objc::id self) { return static_cast<NSMutableAttributedString*>(self); }

} // namespace

objc::Class* NSAttributedString::staticClass() {
    // The function-local static defines the class once, on the first call, and later calls return
    // the same object.
    static objc::Class* cls = objc::defineClass<NSAttributedString>("NSAttributedString", objc::Object::staticClass(), [](objc::Class* c) {
        using objc::addMethod;
        using objc::id;
        using objc::SEL;
        addMethod(c->metaclass(), sdk::attributedStringWithAttachment,
                  +[](id, SEL, NSTextAttachment* attachment) { return NSAttributedString::withAttachment(attachment); });
        // Forwards as a message rather than a direct call, so a subclass that replaces the longer
        // initialiser is reached from here too.
        addMethod(c, sdk::initWithString, +[](id self, SEL, NSString* string) {
            return objc::send(self, sdk::initWithStringAttributes, string, static_cast<NSDictionary*>(nullptr));
        });
        addMethod(c, sdk::initWithStringAttributes, +[](id self, SEL, NSString* string, NSDictionary* attributes) {
            std::string text = stringText(string);
            NSUInteger length = utf16Length(text);
            std::vector<Run> runs;
            // Empty text gets no run at all; otherwise a single run covers the whole length, with
            // an empty dictionary when no attributes are given.
            if (length > 0) runs.push_back({{0, length}, attributes ? Ref<NSDictionary>(attributes) : emptyAttributes()});
            attributed(self)->assign(std::move(text), std::move(runs));
            return Ref<NSAttributedString>(attributed(self));
        });
        addMethod(c, sdk::initWithAttributedString, +[](id self, SEL, NSAttributedString* other) {
            // A null source leaves the receiver's content as it is. Text and runs are copied, so
            // later edits of the source do not show here.
            if (other) attributed(self)->assign(other->text_, other->runs_);
            return Ref<NSAttributedString>(attributed(self));
        });
        addMethod(c, sdk::string, +[](id self, SEL) { return attributed(self)->string(); });
        addMethod(c, sdk::length, +[](id self, SEL) { return attributed(self)->length(); });
        addMethod(c, sdk::attributesAtIndexEffectiveRange, +[](id self, SEL, NSUInteger index, NSRange* range) {
            return attributed(self)->attributesAt(index, range);
        });
        addMethod(c, sdk::attributeAtIndexEffectiveRange, +[](id self, SEL, NSString* name, NSUInteger index, NSRange* range) {
            // attributesAt() answers an empty dictionary for an index outside the text, so the
            // lookup works there too. The range reported is that of the whole run, not the longest
            // stretch over which this one attribute stays the same.
            Ref<NSDictionary> attributes = attributed(self)->attributesAt(index, range);
            return Ref<objc::Object>(attributes->get(stringText(name)));
        });
        addMethod(c, sdk::isEqualToAttributedString,
                  +[](id self, SEL, NSAttributedString* other) { return attributed(self)->isEqualTo(other); });
        addMethod(c, sdk::isEqual, +[](id self, SEL, id other) {
            // An object of another class, or null, becomes null in the dynamic_cast, and
            // isEqualTo() answers false for it.
            return attributed(self)->isEqualTo(dynamic_cast<NSAttributedString*>(other));
        });
        addMethod(c, sdk::boundingRectWithSizeOptionsContext, +[](id self, SEL, CGSize size, unsigned long options, id) {
            return attributed(self)->boundingRect(size, options);
        });
        addMethod(c, sdk::size, +[](id self, SEL) { return attributed(self)->size(); });
        addMethod(c, sdk::drawInRect, +[](id self, SEL, CGRect rect) { attributed(self)->drawInRect(rect); });
        addMethod(c, sdk::drawAtPoint, +[](id self, SEL, CGPoint point) { attributed(self)->drawAtPoint(point); });
        addMethod(c, sdk::drawWithRectOptionsContext, +[](id self, SEL, CGRect rect, unsigned long options, id) {
            attributed(self)->drawWithRect(rect, options);
        });
        // The mutable class inherits both copy methods, so copying a mutable string gives an
        // immutable one and mutableCopy is the way to get an editable one.
        addMethod(c, sdk::copy, +[](id self, SEL) { return Ref<objc::Object>(attributed(self)->immutableCopy()); });
        addMethod(c, sdk::mutableCopy, +[](id self, SEL) { return Ref<objc::Object>(attributed(self)->mutableStringCopy()); });
        addMethod(c, sdk::description, +[](id self, SEL) { return attributed(self)->string(); });
    });
    return cls;
}

objc::Class* NSMutableAttributedString::staticClass() {
    // Asking for the superclass here defines it first, and initialisers, lookup and drawing are
    // then inherited; only the editing methods are added below.
    static objc::Class* cls = objc::defineClass<NSMutableAttributedString>(
        "NSMutableAttributedString", NSAttributedString::staticClass(), [](objc::Class* c) {
            using objc::addMethod;
            using objc::id;
            using objc::SEL;
            addMethod(c, sdk::addAttributeValueRange, +[](id self, SEL, NSString* name, id value, NSRange range) {
                mutableAttributed(self)->addAttribute(name, value, range);
            });
            addMethod(c, sdk::addAttributesRange, +[](id self, SEL, NSDictionary* attributes, NSRange range) {
                mutableAttributed(self)->addAttributes(attributes, range);
            });
            addMethod(c, sdk::setAttributesRange, +[](id self, SEL, NSDictionary* attributes, NSRange range) {
                mutableAttributed(self)->setAttributes(attributes, range);
            });
            addMethod(c, sdk::removeAttributeRange, +[](id self, SEL, NSString* name, NSRange range) {
                mutableAttributed(self)->removeAttribute(name, range);
            });
            addMethod(c, sdk::replaceCharactersInRangeWithString, +[](id self, SEL, NSRange range, NSString* string) {
                mutableAttributed(self)->replaceCharacters(range, string);
            });
            addMethod(c, sdk::replaceCharactersInRangeWithAttributedString,
                      +[](id self, SEL, NSRange range, NSAttributedString* string) {
                          mutableAttributed(self)->replaceCharacters(range, string);
                      });
            addMethod(c, sdk::appendAttributedString,
                      +[](id self, SEL, NSAttributedString* string) { mutableAttributed(self)->append(string); });
        });
    return cls;
}

Ref<NSAttributedString> NSAttributedString::with(NSString* string, NSDictionary* attributes) {
    return objc::static_ref_cast<NSAttributedString>(
        objc::send(objc::make<NSAttributedString>(), sdk::initWithStringAttributes, string, attributes));
}

Ref<NSMutableAttributedString> NSMutableAttributedString::with(NSString* string, NSDictionary* attributes) {
    // The initialiser is declared to return the base type but answers its receiver, which was made
    // as a mutable string on this line, so the downcast holds.
    return objc::static_ref_cast<NSMutableAttributedString>(
        objc::send(objc::make<NSMutableAttributedString>(), sdk::initWithStringAttributes, string, attributes));
}

// Builds a string of one marker character that carries the attachment. With a null attachment the
// character is still there but has no attribute, so styled() treats it as ordinary text.
Ref<NSAttributedString> NSAttributedString::withAttachment(NSTextAttachment* attachment) {
    auto result = objc::make<NSAttributedString>();
    std::vector<Run> runs;
    NSDictionary::Entries entries;
    if (attachment) entries.emplace(NSAttachmentAttributeName.c_str(), Ref<objc::Object>(attachment));
    runs.push_back({{0, 1}, NSDictionary::with(std::move(entries))});
    // The three bytes form one UTF-8 sequence and count as one UTF-16 unit, which is why the run
    // above is {0, 1} and not {0, 3}.
    result->assign("\xEF\xBF\xBC", std::move(runs));
    return result;
}

// Replaces the whole content. The caller must pass runs that are in order and cover the text
// without gaps, as nothing here checks it. The length is computed after the text is moved in, and
// merging brings the runs into the form isEqualTo() expects.
void NSAttributedString::assign(std::string text, std::vector<Run> runs) {
    text_ = std::move(text);
    length_ = utf16Length(text_);
    runs_ = std::move(runs);
    mergeRuns();
}

// Walks from the start of the text, so the cost grows with the index. An index inside a surrogate
// pair is rounded up: in a text that starts with a 4-byte character, index 1 gives byte 4, the
// same as index 2.
size_t NSAttributedString::byteOffset(NSUInteger utf16Index) const {
    size_t byte = 0;
    for (NSUInteger units = 0; byte < text_.size() && units < utf16Index;) {
        size_t length = sequenceLength(static_cast<unsigned char>(text_[byte]));
        units += length == 4 ? 2 : 1;
        byte += length;
    }
    // A sequence cut off at the end of the text would step past the last byte, hence the clamp.
    return std::min(byte, text_.size());
}

// Ranges are half open, so an index equal to the length matches no run. It gets an empty
// dictionary and the empty range {index, 0} instead of an error.
Ref<NSDictionary> NSAttributedString::attributesAt(NSUInteger index, NSRange* effectiveRange) const {
    for (const Run& run : runs_) {
        if (index >= run.range.location && index < NSMaxRange(run.range)) {
            if (effectiveRange) *effectiveRange = run.range;
            return run.attributes;
        }
    }
    if (effectiveRange) *effectiveRange = {index, 0};
    return emptyAttributes();
}

// Comparing the runs pairwise is enough because mergeRuns() leaves no equal neighbours: the same
// styling gives the same list, however it was built up.
bool NSAttributedString::isEqualTo(const NSAttributedString* other) const {
    if (!other) return false;
    if (text_ != other->text_ || runs_.size() != other->runs_.size()) return false;
    for (size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].range != other->runs_[i].range || !sameAttributes(runs_[i].attributes, other->runs_[i].attributes))
            return false;
    return true;
}

// Makes `index` a border between runs and returns the position of the run that starts there, or
// the number of runs when the index is at the end. With a single run {0, 5}, splitting at 2 leaves
// {0, 2} and {2, 3} and returns 1.
size_t NSAttributedString::splitAt(NSUInteger index) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (index == run.range.location) return i;
        if (index > run.range.location && index < NSMaxRange(run.range)) {
            // The tail is built before the head is shortened, since it needs the old end, and both
            // happen before the insertion, which can invalidate `run`.
            Run tail{{index, NSMaxRange(run.range) - index}, run.attributes};
            run.range.length = index - run.range.location;
            runs_.insert(runs_.begin() + static_cast<long>(i) + 1, tail);
            return i + 1;
        }
    }
    return runs_.size();
}

// Drops empty runs and joins neighbours with equal attributes. Joining only adds up lengths, which
// is correct because the runs follow each other without gaps.
void NSAttributedString::mergeRuns() {
    std::vector<Run> merged;
    for (Run& run : runs_) {
        if (run.range.length == 0) continue;
        if (!merged.empty() && sameAttributes(merged.back().attributes, run.attributes))
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

// Translates the UTF-16 runs into the byte spans the layout works with. A missing font or colour
// leaves that field of the span empty.
text::StyledText NSAttributedString::styled() const {
    text::StyledText styled;
    styled.utf8 = text_;
    bool paragraphSet = false;
    for (const Run& run : runs_) {
        size_t begin = byteOffset(run.range.location), end = byteOffset(NSMaxRange(run.range));
        const NSDictionary& attributes = *run.attributes;
        text::Span span{begin, end, {}, {}, {}};
        if (auto* font = attributes.getAs<UIFont>(NSFontAttributeName.c_str())) span.font = font->font();
        if (auto* color = attributes.getAs<UIColor>(NSForegroundColorAttributeName.c_str())) span.color = rgbaOf(color);
        // Pango holds one paragraph style per layout: the first one set
        // applies to the whole text.
        if (auto* style = attributes.getAs<NSParagraphStyle>(NSParagraphStyleAttributeName.c_str()); style && !paragraphSet) {
            styled.paragraph = {style->alignment(), style->lineBreakMode(), style->lineSpacing()};
            paragraphSet = true;
        }
        auto* attachment = attributes.getAs<NSTextAttachment>(NSAttachmentAttributeName.c_str());
        if (!attachment) {
            styled.spans.push_back(std::move(span));
            continue;
        }
        // Only the attachment characters show the image; the rest of the
        // run is text.
        styled.spans.push_back(span);
        // In a run covering bytes 0 to 5, made of a letter, the marker and a letter, the marker is
        // found at 1 and ends at 4, so the image span is 1 to 4. The search runs over the whole
        // text, and the end test stops it at a marker belonging to a later run.
        static const std::string marker = "\xEF\xBF\xBC";
        Ref<UIImage> image = attachment->image();
        for (size_t at = text_.find(marker, begin); at != std::string::npos && at + marker.size() <= end;
             at = text_.find(marker, at + marker.size())) {
            text::Span imageSpan{at, at + marker.size(), span.font, {}, {}};
            imageSpan.image = text::InlineImage{image ? image->uprightBitmap() : nullptr, attachment->effectiveBounds()};
            styled.spans.push_back(std::move(imageSpan));
        }
    }
    return styled;
}

// With the line fragment option the text is laid out within `size` and the box starts at zero.
// Without it `size` is ignored and the origin is on the baseline: a first baseline 12 points down
// gives y = -12.
CGRect NSAttributedString::boundingRect(CGSize size, unsigned long options) const {
    if (options & NSStringDrawingUsesLineFragmentOrigin) return {CGPointZero, text::measureText(styled(), size.width, size.height, true).size};
    text::TextMeasure measure = text::measureText(styled(), kUnlimited, kUnlimited, false);
    return {{0, -measure.firstBaseline}, measure.size};
}

CGSize NSAttributedString::size() const { return text::measureText(styled(), kUnlimited, kUnlimited, false).size; }

void NSAttributedString::drawInRect(CGRect rect) const {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // A negative size is turned positive first, because the width and height become layout limits:
    // origin x 10 with width -4 becomes x 6 with width 4.
    rect = CGRectStandardize(rect);
    text::TextLayout layout(styled(), rect.size.width, rect.size.height, true);
    layout.draw(context, rect.origin, rect.size.width);
}

// The point is the top left of the layout, unlike in drawWithRect(), where it lies on the
// baseline.
void NSAttributedString::drawAtPoint(CGPoint point) const {
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    text::TextLayout layout(styled(), kUnlimited, kUnlimited, false);
    layout.draw(context, point, 0);
}

void NSAttributedString::drawWithRect(CGRect rect, unsigned long options) const {
    if (options & NSStringDrawingUsesLineFragmentOrigin) return drawInRect(rect);
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // The rectangle's origin is the first baseline's start.
    text::TextLayout layout(styled(), kUnlimited, kUnlimited, false);
    // Moves up by the baseline to reach the layout's top: a rectangle at y 100 with a baseline of
    // 12 draws from 88. This matches the negative origin boundingRect() reports.
    layout.draw(context, {rect.origin.x, rect.origin.y - layout.firstBaseline()}, 0);
}

// Copies the text and the run list but shares the attribute dictionaries, which works because
// edits replace a run's dictionary instead of changing it.
Ref<NSAttributedString> NSAttributedString::immutableCopy() const {
    auto copy = objc::make<NSAttributedString>();
    copy->assign(text_, runs_);
    return copy;
}

Ref<NSMutableAttributedString> NSAttributedString::mutableStringCopy() const {
    auto copy = objc::make<NSMutableAttributedString>();
    copy->assign(text_, runs_);
    return copy;
}

// NSMutableAttributedString

void NSMutableAttributedString::checkRange(NSRange range, const char* operation) const {
    // The length is compared with what remains after the location, as adding the two could wrap
    // around for huge values; the first test keeps the subtraction from going below zero. An empty
    // range at the very end, such as {5, 0} in a text of 5 units, passes, which append() needs.
    if (range.location > length_ || range.length > length_ - range.location)
        objc::fatal(std::string("NSMutableAttributedString ") + operation + ": range {" + std::to_string(range.location) +
                    ", " + std::to_string(range.length) + "} out of bounds; length " + std::to_string(length_));
}

// Applies `change` to the attributes of exactly the given range, which callers have checked
// already. For one run {0, 10} and the range {3, 4}, the splits return 1 and 2, so only the middle
// one of {0, 3}, {3, 4} and {7, 3} is changed.
template <class Change>
void NSMutableAttributedString::changeAttributes(NSRange range, Change change) {
    if (range.length == 0) return;
    // The start has to be split first: the second split inserts behind it, so `first` stays valid,
    // whereas the other order could shift `last`.
    size_t first = splitAt(range.location);
    size_t last = splitAt(NSMaxRange(range));
    for (size_t i = first; i < last; ++i) {
        NSDictionary::Entries entries = runs_[i].attributes->entries();
        change(entries);
        // A new dictionary is made because the old one may be shared with the other half of a
        // split run, with a copy of the string or with the caller.
        runs_[i].attributes = NSDictionary::with(std::move(entries));
    }
    mergeRuns();
}

void NSMutableAttributedString::addAttribute(NSString* name, objc::Object* value, NSRange range) {
    checkRange(range, "addAttribute:value:range:");
    if (!name || !value) objc::fatal("NSMutableAttributedString addAttribute:value:range: needs a name and a value");
    changeAttributes(range, [&](NSDictionary::Entries& entries) { entries[name->utf8()] = Ref<objc::Object>(value); });
}

void NSMutableAttributedString::addAttributes(NSDictionary* attributes, NSRange range) {
    checkRange(range, "addAttributes:range:");
    if (!attributes) return;
    // Given keys overwrite those already present, and other keys stay as they are.
    changeAttributes(range, [&](NSDictionary::Entries& entries) {
        for (const auto& [key, value] : attributes->entries()) entries[key] = value;
    });
}

void NSMutableAttributedString::setAttributes(NSDictionary* attributes, NSRange range) {
    checkRange(range, "setAttributes:range:");
    // Unlike addAttributes(), this discards what the runs had, and null attributes clear the
    // range.
    changeAttributes(range, [&](NSDictionary::Entries& entries) {
        entries = attributes ? attributes->entries() : NSDictionary::Entries{};
    });
}

void NSMutableAttributedString::removeAttribute(NSString* name, NSRange range) {
    checkRange(range, "removeAttribute:range:");
    std::string key = stringText(name);
    changeAttributes(range, [&](NSDictionary::Entries& entries) { entries.erase(key); });
}

// Wraps the plain text in a single run and passes it to the other overload. In a text of 5 units,
// the range {2, 3} takes its attributes from index 2 and {2, 0} from index 1; an insertion at 0
// takes them from the character already there, and one into empty text has none.
void NSMutableAttributedString::replaceCharacters(NSRange range, NSString* string) {
    checkRange(range, "replaceCharactersInRange:withString:");
    // The new text takes the attributes of the first replaced character,
    // or of the one before when nothing is replaced.
    NSUInteger source = range.length > 0 ? range.location : (range.location > 0 ? range.location - 1 : 0);
    auto replacement = objc::make<NSMutableAttributedString>();
    std::string text = stringText(string);
    NSUInteger length = utf16Length(text);
    std::vector<Run> runs;
    if (length > 0) runs.push_back({{0, length}, length_ > 0 ? attributesAt(source) : emptyAttributes()});
    replacement->assign(std::move(text), std::move(runs));
    replaceCharacters(range, replacement.get());
}

void NSMutableAttributedString::replaceCharacters(NSRange range, const NSAttributedString* string) {
    checkRange(range, "replaceCharactersInRange:withAttributedString:");
    if (!string) objc::fatal("NSMutableAttributedString replaceCharactersInRange:withAttributedString: needs a string");
    // Both byte offsets are measured on the old text and must be taken before it is rebuilt below.
    size_t firstByte = byteOffset(range.location), lastByte = byteOffset(NSMaxRange(range));
    size_t first = splitAt(range.location);
    size_t last = splitAt(NSMaxRange(range));
    runs_.erase(runs_.begin() + static_cast<long>(first), runs_.begin() + static_cast<long>(last));
    NSUInteger inserted = string->length();
    // Runs behind the replaced part move by the difference in length. They start at or after the
    // end of the range, so subtracting first cannot go below zero: replacing {1, 3} by 2 units
    // moves a run at 4 to 4 - 3 + 2 = 3.
    for (size_t i = first; i < runs_.size(); ++i) runs_[i].range.location = runs_[i].range.location - range.length + inserted;
    std::vector<Run> added = string->runs();
    // The inserted runs count from 0 in their own string; the copy is shifted so that the source
    // stays untouched.
    for (Run& run : added) run.range.location += range.location;
    runs_.insert(runs_.begin() + static_cast<long>(first), added.begin(), added.end());
    text_ = text_.substr(0, firstByte) + string->utf8() + text_.substr(lastByte);
    length_ = utf16Length(text_);
    // The seams on both sides of the insertion may now join runs with equal attributes.
    mergeRuns();
}

// Null is ignored here, whereas replaceCharacters() treats it as fatal.
void NSMutableAttributedString::append(const NSAttributedString* string) {
    if (string) replaceCharacters(NSRange{length_, 0}, string);
}

// NSString drawing, as UIKit adds it to Foundation's strings: each call
// measures or draws the string as an attributed string.
namespace {

// The cast relies on these methods being installed on NSString alone. A new attributed string is
// built on each call, so nothing is cached between measuring and drawing.
Ref<NSAttributedString> attributedFor(objc::id string, NSDictionary* attributes) {
    return NSAttributedString::with(static_cast<NSString*>(string), attributes);
}

bool installStringDrawing() {
    using objc::addMethod;
    using objc::id;
    using objc::SEL;
    objc::Class* c = NSString::staticClass();
    addMethod(c, sdk::boundingRectWithSizeOptionsAttributesContext,
              +[](id self, SEL, CGSize size, unsigned long options, NSDictionary* attributes, id) {
                  return attributedFor(self, attributes)->boundingRect(size, options);
              });
    addMethod(c, sdk::sizeWithAttributes, +[](id self, SEL, NSDictionary* attributes) {
        return attributedFor(self, attributes)->size();
    });
    addMethod(c, sdk::drawInRectWithAttributes, +[](id self, SEL, CGRect rect, NSDictionary* attributes) {
        attributedFor(self, attributes)->drawInRect(rect);
    });
    addMethod(c, sdk::drawAtPointWithAttributes, +[](id self, SEL, CGPoint point, NSDictionary* attributes) {
        attributedFor(self, attributes)->drawAtPoint(point);
    });
    return true;
}

// Initialising this constant is what installs the methods; nothing reads its value, hence the
// attribute against the unused warning.
[[maybe_unused]] const bool stringDrawingInstalled = installStringDrawing();

} // namespace
