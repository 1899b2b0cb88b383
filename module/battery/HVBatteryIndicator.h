#pragma once
// The module's battery gauge: an upright battery (a body with an optional
// contact tip on top) that fills from the bottom with the charge level,
// writes the charge as a whole percentage in its lower quarter and pulses
// a lightning bolt while the device is on external power. Four stacked
// subviews (background, fill, percentage, bolt) are placed by constraints
// and cut to the battery's silhouette by a mask image the gauge draws.
//
// The date view creates it, places it with setFrame:, forwards the device's
// battery notifications to batteryLevelDidChange, batteryStateDidChange and
// lpmDidChange, and ends it with teardown. Views are main-thread objects: a
// handler or refresh called on another thread (the low-power notification
// may arrive on one) moves itself to the main queue, and the fill and label
// changes are always submitted to the main queue as short transitions.
//
// Colour overrides start empty; every colour not overridden comes from the
// settings, read afresh at each refresh.

#include "objc/Runtime.h"
#include "uikit/UIView.h"

class CALayer;
class CGImage;
class NSArray;
class NSLayoutConstraint;
class UIBezierPath;
class UIImage;
class UIImageView;
class UILabel;

namespace battery {

class HVBatteryIndicator : public UIView {
public:
    static objc::Class* staticClass();

    HVBatteryIndicator();
    ~HVBatteryIndicator() override;

    // UIView:
    objc::Ref<UIView> initWithFrame(CGRect frame);
    void updateConstraints();
    void setBounds(CGRect bounds);
    void setFrame(CGRect frame);

    // The device.
    void reload();
    void batteryLevelDidChange();
    void batteryStateDidChange();
    void lpmDidChange();

    // State.
    float level() const { return level_; }
    void setLevel(float level);
    bool isCharging() const { return charging_; }
    void setCharging(bool charging);
    bool isLowPowerMode() const { return lpmMode_; }
    void setLpmMode(bool on);
    bool maskTip() const { return maskTip_; }
    void setMaskTip(bool on);
    float maskRadius() const { return maskRadius_; }
    // `fraction` of a third of the gauge's width.
    void setMaskRadius(float fraction);

    // Resolved colours: the override when set, else the settings.
    objc::Ref<UIColor> textColor();
    objc::Ref<UIColor> maskColor();
    objc::Ref<UIColor> fillColor();
    void setMaskColor(UIColor* color) { maskColorOverride_ = color; }
    void setFillColor(UIColor* color) { fillColorOverride_ = color; }
    objc::Ref<UIColor> fillColorLPM() const { return fillColorLPM_; }
    void setFillColorLPM(UIColor* color) { fillColorLPM_ = color; }
    objc::Ref<UIColor> labelColor() const { return labelColor_; }
    void setLabelColor(UIColor* color) { labelColor_ = color; }
    objc::Ref<UIColor> labelColorLPM() const { return labelColorLPM_; }
    void setLabelColorLPM(UIColor* color) { labelColorLPM_ = color; }

    // Drawing.
    void setupSubviews();
    void updateBatteryLabel();
    void updateBackground();
    objc::Ref<UIImage> backgroundMask();
    float radius();
    bool tip();
    void updateFill();
    double fillValue();
    void updateBolt();
    objc::Ref<UIImage> boltImage();

    // Stops observing and lets go of the four subviews; the owner removes
    // the gauge from its superview next.
    void teardown();

private:
    // Hides the gauge while its size is empty, shows it otherwise; answers
    // whether it shows.
    bool showUnlessEmpty();
    // The mask layer takes the bounds, fill and label follow the new size.
    void refitMaskFillAndLabel();
    // Sends `work` to the main queue when called on another thread; true
    // when it did (the caller then stops).
    bool movedToMainQueue(void (HVBatteryIndicator::*work)());

    float level_ = 0;
    bool charging_ = false;
    bool lpmMode_ = false;
    bool maskTip_ = false;
    float maskRadius_ = 0;
    objc::Ref<UIColor> maskColorOverride_;
    objc::Ref<UIColor> fillColorOverride_;
    objc::Ref<UIColor> fillColorLPM_;
    objc::Ref<UIColor> labelColor_;
    objc::Ref<UIColor> labelColorLPM_;

    objc::Ref<NSLayoutConstraint> fillHeightConstraint_;
    objc::Ref<NSLayoutConstraint> labelHeightConstraint_;
    objc::Ref<NSArray> installedConstraints_;
    objc::Ref<CGImage> maskRef_;
    objc::Ref<UIBezierPath> bodyPath_;
    objc::Ref<UIBezierPath> tipPath_;
    objc::Ref<UIView> fillView_;
    objc::Ref<UIView> chargingView_;
    objc::Ref<UIImageView> boltView_;
    objc::Ref<UILabel> valueLabel_;
};

// batteryLevel and textColor are the platform's selectors (the device's and
// the label's), answered here with the stored level and the resolved colour.
namespace msg {
using objc::Message;
using objc::Ref;
inline const Message<void()> reload{"reload"};
inline const Message<void()> batteryLevelDidChange{"batteryLevelDidChange"};
inline const Message<void()> batteryStateDidChange{"batteryStateDidChange"};
inline const Message<void()> lpmDidChange{"lpmDidChange"};
inline const Message<float()> level{"level"};
inline const Message<void(float)> setLevel{"setLevel:"};
inline const Message<bool()> charging{"charging"};
inline const Message<bool()> isCharging{"isCharging"};
inline const Message<void(bool)> setCharging{"setCharging:"};
inline const Message<bool()> lpmMode{"lpmMode"};
inline const Message<bool()> isLowPowerMode{"isLowPowerMode"};
inline const Message<void(bool)> setLpmMode{"setLpmMode:"};
inline const Message<bool()> maskTip{"maskTip"};
inline const Message<void(bool)> setMaskTip{"setMaskTip:"};
inline const Message<float()> maskRadius{"maskRadius"};
inline const Message<void(float)> setMaskRadius{"setMaskRadius:"};
inline const Message<Ref<UIColor>()> maskColor{"maskColor"};
inline const Message<void(UIColor*)> setMaskColor{"setMaskColor:"};
inline const Message<Ref<UIColor>()> fillColor{"fillColor"};
inline const Message<void(UIColor*)> setFillColor{"setFillColor:"};
inline const Message<Ref<UIColor>()> fillColorLPM{"fillColorLPM"};
inline const Message<void(UIColor*)> setFillColorLPM{"setFillColorLPM:"};
inline const Message<Ref<UIColor>()> labelColor{"labelColor"};
inline const Message<void(UIColor*)> setLabelColor{"setLabelColor:"};
inline const Message<Ref<UIColor>()> labelColorLPM{"labelColorLPM"};
inline const Message<void(UIColor*)> setLabelColorLPM{"setLabelColorLPM:"};
inline const Message<Ref<UIColor>()> boltColor{"boltColor"};
inline const Message<Ref<UIColor>()> strokeColor{"strokeColor"};
inline const Message<void()> setupSubviews{"setupSubviews"};
inline const Message<void()> updateBatteryLabel{"updateBatteryLabel"};
inline const Message<void()> updateBackground{"updateBackground"};
inline const Message<Ref<UIImage>()> backgroundMask{"backgroundMask"};
inline const Message<float()> radius{"radius"};
inline const Message<bool()> tip{"tip"};
inline const Message<void()> updateFill{"updateFill"};
inline const Message<double()> fillValue{"fillValue"};
inline const Message<void()> updateBolt{"updateBolt"};
inline const Message<Ref<UIImage>()> boltImage{"boltImage"};
inline const Message<void()> teardown{"teardown"};
} // namespace msg

} // namespace battery
