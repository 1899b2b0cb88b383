#pragma once
// NSAttributedString and NSMutableAttributedString: text with attribute
// dictionaries over UTF-16 ranges, keyed by the platform's names. The text
// layer measures and draws them with one layout, so a string drawn into
// its measured box fits it.

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"
#include "uikit/NSParagraphStyle.h"
#include "uikit/NSTextAttachment.h"

#include <string>
#include <vector>

namespace text { struct StyledText; }

// Attribute names.
inline constexpr NSStringConstant NSFontAttributeName{"NSFont"};
inline constexpr NSStringConstant NSForegroundColorAttributeName{"NSColor"};
inline constexpr NSStringConstant NSParagraphStyleAttributeName{"NSParagraphStyle"};
inline constexpr NSStringConstant NSAttachmentAttributeName{"NSAttachment"};

// The character an attachment stands on.
inline constexpr char16_t NSAttachmentCharacter = 0xFFFC;

// Options of boundingRectWithSize:options:attributes:context:.
inline constexpr unsigned long NSStringDrawingUsesLineFragmentOrigin = 1 << 0;
inline constexpr unsigned long NSStringDrawingUsesFontLeading = 1 << 1;
inline constexpr unsigned long NSStringDrawingUsesDeviceMetrics = 1 << 3;
inline constexpr unsigned long NSStringDrawingTruncatesLastVisibleLine = 1 << 5;

class NSAttributedString : public objc::Object {
public:
    static objc::Class* staticClass();

    // A null dictionary means no attributes.
    static objc::Ref<NSAttributedString> with(NSString* string, NSDictionary* attributes = nullptr);
    // One attachment character carrying the attachment.
    static objc::Ref<NSAttributedString> withAttachment(NSTextAttachment* attachment);

    // One stretch of equal attributes; the runs cover the text in order.
    struct Run {
        NSRange range;
        objc::Ref<NSDictionary> attributes;
    };

    objc::Ref<NSString> string() const { return NSString::from(text_); }
    const std::string& utf8() const { return text_; }
    NSUInteger length() const { return length_; }
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a UTF-16 index (an empty dictionary past the end),
    // and the run's range.
    objc::Ref<NSDictionary> attributesAt(NSUInteger index, NSRange* effectiveRange = nullptr) const;
    bool isEqualTo(const NSAttributedString* other) const;

    // The box of the text laid out within `size` (infinite or zero sides are
    // unconstrained). With the line-fragment-origin option the origin is the
    // top left of the first line and lines wrap; without it the text is laid
    // out as by drawAtPoint: and the origin is above the baseline (y negative).
    CGRect boundingRect(CGSize size, unsigned long options) const;
    // The size of the text on lines broken only at line breaks.
    CGSize size() const;
    // Into the current image context (no effect without one).
    void drawInRect(CGRect rect) const;
    void drawAtPoint(CGPoint point) const;
    void drawWithRect(CGRect rect, unsigned long options) const;

    // What the text layer lays out.
    text::StyledText styled() const;

    objc::Ref<NSAttributedString> immutableCopy() const;
    objc::Ref<class NSMutableAttributedString> mutableStringCopy() const;

    NSAttributedString() = default;

protected:
    void assign(std::string text, std::vector<Run> runs);
    // Byte offset in `text_` of a UTF-16 index (clamped to the end).
    size_t byteOffset(NSUInteger utf16Index) const;
    // Cuts runs so that `index` begins one; answers that run's position.
    size_t splitAt(NSUInteger index);
    void mergeRuns();

    std::string text_;
    NSUInteger length_ = 0;
    std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
    static objc::Class* staticClass();

    static objc::Ref<NSMutableAttributedString> with(NSString* string, NSDictionary* attributes = nullptr);

    // Ranges reaching past the end are a programming error, as on the
    // platform (where they raise).
    void addAttribute(NSString* name, objc::Object* value, NSRange range);
    void addAttributes(NSDictionary* attributes, NSRange range);
    void setAttributes(NSDictionary* attributes, NSRange range);
    void removeAttribute(NSString* name, NSRange range);
    void replaceCharacters(NSRange range, NSString* string);
    void replaceCharacters(NSRange range, const NSAttributedString* string);
    void append(const NSAttributedString* string);

private:
    void checkRange(NSRange range, const char* operation) const;
    template <class Change>
    void changeAttributes(NSRange range, Change change);
};
