/*
 * Ties each selector to one C++ signature, so that the class implementing a message and the code
 * sending it agree on its types. UIImage's class setup passes these constants to addMethod, and
 * objc::send takes the same constant followed by the arguments. The signature leaves out the
 * receiver and the selector, which an implementation gets as its first two parameters. Objects go
 * in as raw pointers and come back as Ref, so the sender holds what it receives. The selector text
 * needs one colon per argument, and class-side messages are added to the metaclass.
 */
#pragma once
// The messages of UIKit's colours, images, fonts, paths and attributed
// text. Selectors that views answer as well (bounds, image, setImage:,
// lineBreakMode...) are the constants of UIKitMessages.h, shared. Enum
// values travel as long, as UIKit's NSInteger does.

#include "foundation/FoundationMessages.h"
#include "objc/Message.h"
#include "quartz/CGColor.h"
#include "quartz/CGContext.h"
#include "quartz/CGGeometry.h"
#include "quartz/CGImage.h"
#include "quartz/CGPath.h"
#include "uikit/UIKitMessages.h"

#include <functional>

// Declarations suffice here, since the signatures name these classes only through pointers and
// Ref. A file that uses a result's members includes the class's own header.
class NSAttributedString;
class NSMutableAttributedString;
class NSParagraphStyle;
class NSTextAttachment;
class UIBezierPath;
class UIColor;
class UIFont;
class UIImage;

namespace sdk {

using objc::Message;
using objc::Ref;

// UIColor, class side.
inline const Message<Ref<UIColor>(double, double, double, double)> colorWithRedGreenBlueAlpha{"colorWithRed:green:blue:alpha:"};
inline const Message<Ref<UIColor>(double, double)> colorWithWhiteAlpha{"colorWithWhite:alpha:"};
inline const Message<Ref<UIColor>(double, double, double, double)> colorWithHueSaturationBrightnessAlpha{
    "colorWithHue:saturation:brightness:alpha:"};
// Takes a raw CGColor pointer, whereas the CGColor message below answers a Ref.
inline const Message<Ref<UIColor>(CGColor*)> colorWithCGColor{"colorWithCGColor:"};
inline const Message<Ref<UIColor>()> clearColor{"clearColor"};
inline const Message<Ref<UIColor>()> blackColor{"blackColor"};
inline const Message<Ref<UIColor>()> whiteColor{"whiteColor"};
inline const Message<Ref<UIColor>()> grayColor{"grayColor"};
inline const Message<Ref<UIColor>()> lightGrayColor{"lightGrayColor"};
inline const Message<Ref<UIColor>()> darkGrayColor{"darkGrayColor"};
inline const Message<Ref<UIColor>()> redColor{"redColor"};
inline const Message<Ref<UIColor>()> greenColor{"greenColor"};
inline const Message<Ref<UIColor>()> blueColor{"blueColor"};
inline const Message<Ref<UIColor>()> cyanColor{"cyanColor"};
inline const Message<Ref<UIColor>()> yellowColor{"yellowColor"};
inline const Message<Ref<UIColor>()> magentaColor{"magentaColor"};
inline const Message<Ref<UIColor>()> orangeColor{"orangeColor"};
inline const Message<Ref<UIColor>()> purpleColor{"purpleColor"};
inline const Message<Ref<UIColor>()> brownColor{"brownColor"};
inline const Message<Ref<UIColor>()> darkTextColor{"darkTextColor"};
inline const Message<Ref<UIColor>()> lightTextColor{"lightTextColor"};
// UIColor.
inline const Message<Ref<UIColor>(double)> colorWithAlphaComponent{"colorWithAlphaComponent:"};
// The components come back through the pointers, and the result itself is only a bool. The two
// getters that follow work the same way.
inline const Message<bool(double*, double*, double*, double*)> getRedGreenBlueAlpha{"getRed:green:blue:alpha:"};
inline const Message<bool(double*, double*)> getWhiteAlpha{"getWhite:alpha:"};
inline const Message<bool(double*, double*, double*, double*)> getHueSaturationBrightnessAlpha{
    "getHue:saturation:brightness:alpha:"};
// The underscore keeps the constant apart from the type: named CGColor, it would hide the class
// inside this namespace. CGImage_ and CGPath_ follow the same rule.
inline const Message<Ref<CGColor>()> CGColor_{"CGColor"};
inline const Message<void()> setFill{"setFill"};
inline const Message<void()> setStroke{"setStroke"};
// Short names such as set, size, string and fill exist in std as well. Write them with sdk:: where
// both namespaces are in play, or the lookup can become ambiguous.
inline const Message<void()> set{"set"};

// UIImage, class side.
inline const Message<Ref<UIImage>(NSString*)> imageNamed{"imageNamed:"};
// The bundle is a plain objc::id because UIImage only reads bundlePath from it by key; nil stands
// for the main bundle.
inline const Message<Ref<UIImage>(NSString*, objc::id)> imageNamedInBundle{"imageNamed:inBundle:"};
// UIImage ignores the last argument, so the answer equals that of imageNamed:inBundle:.
inline const Message<Ref<UIImage>(NSString*, objc::id, objc::id)> imageNamedInBundleCompatibleWithTraitCollection{
    "imageNamed:inBundle:compatibleWithTraitCollection:"};
inline const Message<Ref<UIImage>(NSData*)> imageWithData{"imageWithData:"};
// A scale of zero or below is taken as 1 by UIImage.
inline const Message<Ref<UIImage>(NSData*, double)> imageWithDataScale{"imageWithData:scale:"};
inline const Message<Ref<UIImage>(NSString*)> imageWithContentsOfFile{"imageWithContentsOfFile:"};
inline const Message<Ref<UIImage>(CGImage*)> imageWithCGImage{"imageWithCGImage:"};
// The orientation is a raw long. UIImage accepts 0 to 7 and treats other values as Up.
inline const Message<Ref<UIImage>(CGImage*, double, long)> imageWithCGImageScaleOrientation{"imageWithCGImage:scale:orientation:"};
// UIImage.
inline const Message<Ref<CGImage>()> CGImage_{"CGImage"};
// In points for an image, not pixels: a bitmap 100 pixels wide at scale 2 answers 50.
inline const Message<CGSize()> size{"size"};  // attributed strings too
inline const Message<double()> scale{"scale"};
inline const Message<long()> imageOrientation{"imageOrientation"};
inline const Message<long()> renderingMode{"renderingMode"};
// Answers a copy with the mode set. A mode outside 0 to 2 answers the receiver itself.
inline const Message<Ref<UIImage>(long)> imageWithRenderingMode{"imageWithRenderingMode:"};
// For images, forwards to drawInRect:blendMode:alpha: with the normal mode and alpha 1.
inline const Message<void(CGRect)> drawInRect{"drawInRect:"};     // attributed strings too
// For images, forwards to drawInRect: with the image's own size, so overriding the longest form
// affects all three.
inline const Message<void(CGPoint)> drawAtPoint{"drawAtPoint:"};  // attributed strings too
// The blend mode is passed under its own type, not as long, so an implementation must declare its
// parameter as CGBlendMode.
inline const Message<void(CGRect, CGBlendMode, double)> drawInRectBlendModeAlpha{"drawInRect:blendMode:alpha:"};

// UIFont, class side.
inline const Message<Ref<UIFont>(double)> systemFontOfSize{"systemFontOfSize:"};
inline const Message<Ref<UIFont>(double)> boldSystemFontOfSize{"boldSystemFontOfSize:"};
// The weight is one of the UIFontWeight values, a double around 0 for regular: 0.4 is bold and
// -0.4 light. It is not a 100 to 900 weight.
inline const Message<Ref<UIFont>(double, double)> systemFontOfSizeWeight{"systemFontOfSize:weight:"};
inline const Message<Ref<UIFont>(NSString*, double)> fontWithNameSize{"fontWithName:size:"};
// UIFont.
inline const Message<Ref<NSString>()> fontName{"fontName"};
inline const Message<Ref<NSString>()> familyName{"familyName"};
inline const Message<double()> pointSize{"pointSize"};
inline const Message<double()> ascender{"ascender"};
inline const Message<double()> descender{"descender"};
inline const Message<double()> capHeight{"capHeight"};
inline const Message<double()> lineHeight{"lineHeight"};
inline const Message<double()> leading{"leading"};
// Answers a font because UIFont has no size setter: another size means another object.
inline const Message<Ref<UIFont>(double)> fontWithSize{"fontWithSize:"};

// UIBezierPath, class side.
inline const Message<Ref<UIBezierPath>()> bezierPath{"bezierPath"};
inline const Message<Ref<UIBezierPath>(CGRect)> bezierPathWithRect{"bezierPathWithRect:"};
inline const Message<Ref<UIBezierPath>(CGRect)> bezierPathWithOvalInRect{"bezierPathWithOvalInRect:"};
inline const Message<Ref<UIBezierPath>(CGRect, double)> bezierPathWithRoundedRectCornerRadius{
    "bezierPathWithRoundedRect:cornerRadius:"};
// The path goes in as a raw pointer; the CGPath message answers a Ref.
inline const Message<Ref<UIBezierPath>(CGPath*)> bezierPathWithCGPath{"bezierPathWithCGPath:"};
// UIBezierPath (bounds is the view constant).
inline const Message<void(CGPoint)> moveToPoint{"moveToPoint:"};
inline const Message<void(CGPoint)> addLineToPoint{"addLineToPoint:"};
// The end point comes first and the control points after it, unlike cairo_curve_to, which takes
// the end point last. All three have the same type, so a swap compiles.
inline const Message<void(CGPoint, CGPoint, CGPoint)> addCurveToPointControlPoint1ControlPoint2{
    "addCurveToPoint:controlPoint1:controlPoint2:"};
inline const Message<void(CGPoint, CGPoint)> addQuadCurveToPointControlPoint{"addQuadCurveToPoint:controlPoint:"};
inline const Message<void()> closePath{"closePath"};
inline const Message<void()> removeAllPoints{"removeAllPoints"};
inline const Message<void(UIBezierPath*)> appendPath{"appendPath:"};
// No result: the receiver itself is changed, so copy a path first if the untransformed one is
// still needed.
inline const Message<void(CGAffineTransform)> applyTransform{"applyTransform:"};
// There is no context argument. As elsewhere in UIKit, fill, stroke and addClip act on the current
// context, so one has to be pushed beforehand.
inline const Message<void()> fill{"fill"};
inline const Message<void()> stroke{"stroke"};
inline const Message<void()> addClip{"addClip"};
inline const Message<bool(CGPoint)> containsPoint{"containsPoint:"};
inline const Message<bool()> isEmpty{"isEmpty"};
inline const Message<CGPoint()> currentPoint{"currentPoint"};
inline const Message<Ref<CGPath>()> CGPath_{"CGPath"};
inline const Message<double()> lineWidth{"lineWidth"};
inline const Message<void(double)> setLineWidth{"setLineWidth:"};
inline const Message<long()> lineJoinStyle{"lineJoinStyle"};
inline const Message<void(long)> setLineJoinStyle{"setLineJoinStyle:"};
inline const Message<long()> lineCapStyle{"lineCapStyle"};
inline const Message<void(long)> setLineCapStyle{"setLineCapStyle:"};

// NSAttributedString, NSMutableAttributedString (length is Foundation's).
inline const Message<Ref<NSAttributedString>(NSString*)> initWithString{"initWithString:"};
// The result is typed as the immutable class even when the message goes to
// NSMutableAttributedString, so a sender that wants to edit has to cast.
inline const Message<Ref<NSAttributedString>(NSString*, NSDictionary*)> initWithStringAttributes{"initWithString:attributes:"};
inline const Message<Ref<NSAttributedString>(NSAttributedString*)> initWithAttributedString{"initWithAttributedString:"};
// Sent to the class, unlike the other messages of this group.
inline const Message<Ref<NSAttributedString>(NSTextAttachment*)> attributedStringWithAttachment{
    "attributedStringWithAttachment:"};
inline const Message<Ref<NSString>()> string{"string"};
// The range is an out-parameter for the run that shares these attributes. To walk a string,
// continue at the end of the run: after location 0 and length 5, ask at index 5.
inline const Message<Ref<NSDictionary>(NSUInteger, NSRange*)> attributesAtIndexEffectiveRange{
    "attributesAtIndex:effectiveRange:"};
// Answers a plain object because an attribute's value may be a font, a colour or a paragraph
// style; the sender casts by attribute name.
inline const Message<Ref<objc::Object>(NSString*, NSUInteger, NSRange*)> attributeAtIndexEffectiveRange{
    "attribute:atIndex:effectiveRange:"};
inline const Message<bool(NSAttributedString*)> isEqualToAttributedString{"isEqualToAttributedString:"};
// The options are a bit mask, hence unsigned long where single enum values use long.
inline const Message<CGRect(CGSize, unsigned long, objc::id)> boundingRectWithSizeOptionsContext{
    "boundingRectWithSize:options:context:"};
inline const Message<void(CGRect, unsigned long, objc::id)> drawWithRectOptionsContext{"drawWithRect:options:context:"};
inline const Message<void(NSString*, objc::id, NSRange)> addAttributeValueRange{"addAttribute:value:range:"};
// Merges into the attributes already on the range, whereas setAttributes:range: replaces them.
inline const Message<void(NSDictionary*, NSRange)> addAttributesRange{"addAttributes:range:"};
inline const Message<void(NSDictionary*, NSRange)> setAttributesRange{"setAttributes:range:"};
inline const Message<void(NSString*, NSRange)> removeAttributeRange{"removeAttribute:range:"};
// The range counts in the string before the edit, and later indexes shift: replacing 3 characters
// by 1 moves the rest back by 2. Several edits are easiest from the end towards the start.
inline const Message<void(NSRange, NSString*)> replaceCharactersInRangeWithString{"replaceCharactersInRange:withString:"};
inline const Message<void(NSRange, NSAttributedString*)> replaceCharactersInRangeWithAttributedString{
    "replaceCharactersInRange:withAttributedString:"};
inline const Message<void(NSAttributedString*)> appendAttributedString{"appendAttributedString:"};

// NSString drawing, added to Foundation's string class.
inline const Message<CGRect(CGSize, unsigned long, NSDictionary*, objc::id)> boundingRectWithSizeOptionsAttributesContext{
    "boundingRectWithSize:options:attributes:context:"};
inline const Message<CGSize(NSDictionary*)> sizeWithAttributes{"sizeWithAttributes:"};
// A plain string carries no attributes, so they come as an argument, and the selector differs from
// drawInRect: above.
inline const Message<void(CGRect, NSDictionary*)> drawInRectWithAttributes{"drawInRect:withAttributes:"};
inline const Message<void(CGPoint, NSDictionary*)> drawAtPointWithAttributes{"drawAtPoint:withAttributes:"};

// NSParagraphStyle, NSMutableParagraphStyle (lineBreakMode and
// setLineBreakMode: are the label constants).
inline const Message<Ref<NSParagraphStyle>()> defaultParagraphStyle{"defaultParagraphStyle"};
inline const Message<long()> alignment{"alignment"};
// For the mutable style only, like setLineSpacing:.
inline const Message<void(long)> setAlignment{"setAlignment:"};
inline const Message<double()> lineSpacing{"lineSpacing"};
inline const Message<void(double)> setLineSpacing{"setLineSpacing:"};

// NSTextAttachment: image, setImage:, bounds and setBounds: are the view
// constants.

} // namespace sdk
