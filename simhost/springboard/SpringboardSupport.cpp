/*
 * Gives the springboard views ready-made parts through free functions that do not call one
 * another. State that outlasts a call sits in two places: the icon cache inside applicationIcon,
 * and the slot a caller lends to replaceBackgroundView. Views are set up by runtime messages,
 * while the date formatters are called as plain C++ objects.
 */
#include "simhost/springboard/SpringboardSupport.h"

#include "foundation/DeviceRoot.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSString.h"
#include "quartz/CGImage.h"
#include "foundation/NSDictionary.h"
#include "uikit/NSAttributedString.h"
#include "uikit/NSParagraphStyle.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphics.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"
#include "uikit/UIImageView.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>

using namespace objc;

namespace springboard {

Ref<UILabel> makeLabel(std::string_view text, double pointSize, UIColor* color, double weight) {
    Ref<UILabel> label = UIView::create<UILabel>();
    send(label, sdk::setFont, UIFont::systemFont(pointSize, weight).get());
    send(label, sdk::setText, NSString::from(text).get());
    if (color) send(label, sdk::setTextColor, color);
    return label;
}

Ref<UIView> makeWallpaperView() {
    std::filesystem::path file = foundation::resolveDevicePath(kWallpaperPath);
    std::error_code error;
    // The error_code overload makes a failed lookup count as no file instead of throwing. A null
    // image from either branch ends in the plain fill below.
    Ref<UIImage> image = std::filesystem::exists(file, error) ? UIImage::fromFile(file) : nullptr;
    Ref<UIImageView> view = UIView::create<UIImageView>();
    send(view, sdk::setContentMode, static_cast<long>(UIViewContentModeScaleAspectFill));
    // Aspect fill can carry the picture past the view's edges, so the overflow has to be clipped.
    send(view, sdk::setClipsToBounds, true);
    if (image) send(view, sdk::setImage, image.get());
    else send(view, sdk::setBackgroundColor, UIColor::rgb(0.11, 0.14, 0.22, 1).get());
    return view;
}

std::string formatNow(std::string_view pattern) {
    auto formatter = objc::make<NSDateFormatter>();
    formatter->setDateFormat(std::string(pattern));
    return formatter->format(*NSDate::now()).value_or("");
}

std::optional<double> parseLocalTime(std::string_view text, std::string_view timeZone) {
    auto parser = objc::make<NSDateFormatter>();
    // The fixed POSIX locale keeps regional and clock settings from changing how the pattern is
    // read.
    parser->setLocale("en_US_POSIX");
    parser->setTimeZone(std::string(timeZone));
    parser->setLenient(false);
    parser->setDateFormat("yyyy-MM-dd HH:mm:ss");
    Ref<NSDate> date = parser->date(text);
    if (!date) return std::nullopt;
    return date->timeIntervalSince1970();
}

Ref<UIImage> applicationIcon(std::string_view applicationName) {
    // An application's icon is a square in a colour taken from its name, so
    // the same application always looks the same, with the name's first
    // letter on it in white. The letter keeps clear of the corners, where
    // the icon's colour is read.
    static std::map<std::string, Ref<UIImage>, std::less<>> icons;
    if (auto found = icons.find(applicationName); found != icons.end()) return found->second;
    unsigned hash = 2166136261u;
    // Bytes are taken as unsigned so that those above 127 do not sign-extend, and the product
    // wraps on overflow. The low three bytes become red, green and blue: an empty name keeps the
    // start value 0x811C9DC5, which gives 28, 157 and 197.
    for (unsigned char ch : applicationName) hash = (hash ^ ch) * 16777619u;
    constexpr double kSide = 20;  // points, at scale 2
    // The fill and the text below are drawn into this context, so the image must be taken before
    // the context is ended. Twenty points at scale 2 make a bitmap of 40 by 40 pixels.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(kSide, kSide), true, 2);
    send(UIColor::rgb(((hash >> 16) & 0xff) / 255.0, ((hash >> 8) & 0xff) / 255.0, (hash & 0xff) / 255.0, 1), sdk::setFill);
    UIRectFill(CGRectMake(0, 0, kSide, kSide));
    if (!applicationName.empty() && std::isalnum(static_cast<unsigned char>(applicationName.front()))) {
        Ref<NSMutableParagraphStyle> centred = make<NSMutableParagraphStyle>();
        centred->setAlignment(NSTextAlignmentCenter);
        std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(applicationName.front()))));
        Ref<NSAttributedString> glyph = NSAttributedString::with(
            NSString::from(letter).get(),
            NSDictionary::with({{NSFontAttributeName.c_str(), Ref<Object>(UIFont::systemFont(13, UIFontWeightSemibold))},
                                {NSForegroundColorAttributeName.c_str(), Ref<Object>(UIColor::white(1, 1))},
                                {NSParagraphStyleAttributeName.c_str(), Ref<Object>(centred)}})
                .get());
        double height = glyph->size().height;
        glyph->drawInRect(CGRectMake(0, (kSide - height) / 2, kSide, height));
    }
    Ref<UIImage> icon = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    icons.emplace(std::string(applicationName), icon);
    return icon;
}

void replaceBackgroundView(UIView* owner, Ref<UIView>& slot, UIView* view) {
    // Setting the same view again, or null on an empty slot, leaves the tree untouched.
    if (slot.get() == view) return;
    send(slot, sdk::removeFromSuperview);
    slot = view;
    if (!view) return;
    // The frame is fitted once, here; an owner that changes size later has to fit the view again
    // in its own layout.
    send(view, sdk::setFrame, send(owner, sdk::bounds));
    send(owner, sdk::insertSubviewAtIndex, view, 0L);
}

} // namespace springboard
