#pragma once
// The last lock-screen colours ColorFlow 3 announced, kept for the format
// labels, and each change announced again under the module's own names.

#include "objc/Runtime.h"

class NSNotification;
class UIColor;

namespace colorflow {

class CFWDataProvider : public objc::Object {
public:
    static objc::Class* staticClass();
    // The one shared instance, created on first use and never released.
    static objc::Ref<CFWDataProvider> sharedProvider();

    // Registers for ColorFlow's reversion and colorization notifications,
    // once however often it is called.
    void initialize();
    // New colours from the user info (an absent entry clears its colour),
    // then kQVLCFWColorize.
    void colorize(NSNotification* notification);
    // Clears the colours, keeps isBackgroundDark, then kQVLCFWRevert.
    void revert(NSNotification* notification);

    UIColor* primaryColor() const { return primaryColor_.get(); }
    UIColor* secondaryColor() const { return secondaryColor_.get(); }
    UIColor* backgroundColor() const { return backgroundColor_.get(); }
    bool isBackgroundDark() const { return isBackgroundDark_; }
    bool initialized() const { return initialized_; }

    CFWDataProvider();
    ~CFWDataProvider() override;

private:
    objc::Ref<UIColor> primaryColor_;
    objc::Ref<UIColor> secondaryColor_;
    objc::Ref<UIColor> backgroundColor_;
    bool isBackgroundDark_ = false;
    bool initialized_ = false;
};

namespace msg {
inline const objc::Message<objc::Ref<CFWDataProvider>()> sharedProvider{"sharedProvider"};  // class side
inline const objc::Message<void()> initialize{"initialize"};
inline const objc::Message<void(NSNotification*)> colorize{"colorize:"};
inline const objc::Message<void(NSNotification*)> revert{"revert:"};
inline const objc::Message<objc::Ref<UIColor>()> primaryColor{"primaryColor"};
inline const objc::Message<objc::Ref<UIColor>()> secondaryColor{"secondaryColor"};
inline const objc::Message<objc::Ref<UIColor>()> backgroundColor{"backgroundColor"};
inline const objc::Message<bool()> isBackgroundDark{"isBackgroundDark"};
inline const objc::Message<bool()> initialized{"initialized"};
} // namespace msg

} // namespace colorflow
