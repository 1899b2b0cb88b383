#pragma once
// UIButton: an image and a title per control state; a state without its
// own value shows the normal state's.

#include "foundation/NSString.h"
#include "uikit/UIControl.h"
#include "uikit/UIImage.h"

#include <map>

enum UIButtonType : long {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
};

class UIButton : public UIControl {
public:
    static objc::Class* staticClass();

    long buttonType() const { return buttonType_; }
    void setButtonType(long type) { buttonType_ = type; }

    void setImage(UIImage* image, unsigned long state);
    objc::Ref<UIImage> imageForState(unsigned long state) const;
    void setTitle(NSString* title, unsigned long state);
    objc::Ref<NSString> titleForState(unsigned long state) const;
    void setTitleColor(UIColor* color, unsigned long state);
    objc::Ref<UIColor> titleColorForState(unsigned long state) const;

    objc::Ref<UIImage> currentImage() const { return imageForState(state()); }
    // The current image at its size, centred; template images take the
    // tint colour.
    void drawRect(CGRect rect);
    objc::Ref<NSString> currentTitle() const { return titleForState(state()); }

private:
    template <class T>
    static objc::Ref<T> lookup(const std::map<unsigned long, objc::Ref<T>>& values, unsigned long state);

    long buttonType_ = UIButtonTypeCustom;
    std::map<unsigned long, objc::Ref<UIImage>> images_;
    std::map<unsigned long, objc::Ref<NSString>> titles_;
    std::map<unsigned long, objc::Ref<UIColor>> titleColors_;
};
