#pragma once
// The views that show one notification: the header strip (icon, application
// name, time), the text area with its six labels, the short look that a
// list cell shows (NCShortLookView, shared with widget cards, and its
// notification form) and the expanded long look.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIView.h"

#include "foundation/NSString.h"
#include "uikit/UIImage.h"
#include "uikit/UILabel.h"

#include <string>

class UIImageView;

// Icon, title and the relative time along the top of a look.
class NCLookHeaderContentView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    void setIcon(UIImage* icon);
    void setTitle(NSString* title);
    void layoutSubviews();

private:
    objc::Ref<UIImageView> iconView_;
    objc::Ref<UILabel> titleLabel_;
    objc::Ref<UILabel> dateLabel_;
};

// The notification's texts. The outgoing labels carry the previous texts
// while a cell cross-fades to new content; at rest they are empty.
class NCNotificationContentView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<UIView> initWithFrame(CGRect frame);
    void setTexts(const std::string& primary, const std::string& subtitle, const std::string& secondary);
    UIEdgeInsets contentInsetsForShortLook() { return UIEdgeInsetsMake(8, 12, 10, 12); }
    void layoutSubviews();

    objc::Ref<objc::Object> primaryLabel() { return primaryLabel_; }
    objc::Ref<objc::Object> outgoingPrimaryLabel() { return outgoingPrimaryLabel_; }
    objc::Ref<objc::Object> primarySubtitleLabel() { return primarySubtitleLabel_; }
    objc::Ref<objc::Object> outgoingPrimarySubtitleLabel() { return outgoingPrimarySubtitleLabel_; }
    objc::Ref<objc::Object> secondaryLabel() { return secondaryLabel_; }
    objc::Ref<objc::Object> outgoingSecondaryLabel() { return outgoingSecondaryLabel_; }

private:
    objc::Ref<UILabel> primaryLabel_;
    objc::Ref<UILabel> outgoingPrimaryLabel_;
    objc::Ref<UILabel> primarySubtitleLabel_;
    objc::Ref<UILabel> outgoingPrimarySubtitleLabel_;
    objc::Ref<UILabel> secondaryLabel_;
    objc::Ref<UILabel> outgoingSecondaryLabel_;
};

// A card with a header strip over a body: the background at the back, the
// header and main overlays that tint them, the header's content on top.
// Each piece is made by its configure pass when the card lays out.
class NCShortLookView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> initWithMaterialSettings(objc::id settings);
    objc::Ref<objc::Object> icon() { return icon_; }
    void setIcon(UIImage* icon);
    objc::Ref<objc::Object> title() { return title_; }
    void setTitle(objc::id title);
    objc::Ref<objc::Object> backgroundView() { return backgroundView_; }
    void setBackgroundView(UIView* view);
    void configureHeaderOverlayViewIfNecessary();
    void configureMainOverlayViewIfNecessary();
    void configureBackgroundViewIfNecessary();
    bool isHeaderHidden() { return false; }
    void willMoveToSuperview() {}
    void layoutSubviews();

    static constexpr double kHeaderHeight = 36;

protected:
    // The body's frame below the header (all of the card when the header
    // is hidden).
    CGRect bodyFrame();
    // What a kind of look holds in its body from its initialisation on,
    // before it is given its icon.
    virtual void addBodyViews() {}

private:
    objc::Ref<objc::Object> materialSettings_;
    objc::Ref<UIImage> icon_;
    objc::Ref<NSString> title_;
    objc::Ref<UIView> backgroundView_;
    objc::Ref<UIView> headerOverlayView_;
    objc::Ref<UIView> mainOverlayView_;
    objc::Ref<NCLookHeaderContentView> headerContentView_;
    bool headerHidden_ = false;  // what the card last answered when laid out
};

// A notification's short look: the card with the notification's texts.
class NCNotificationShortLookView : public NCShortLookView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> notificationContentView() { return notificationContentView_; }
    void configureNotificationContentViewIfNecessary();
    void layoutSubviews();

    // The request's texts, shown at the next configure pass.
    void setTexts(const std::string& primary, const std::string& secondary);

protected:
    void addBodyViews() override;

private:
    objc::Ref<NCNotificationContentView> notificationContentView_;
    std::string primaryText_, secondaryText_;
};

// A notification expanded to its long look, over the lock screen.
class NCNotificationLongLookView : public UIView {
public:
    static objc::Class* staticClass();

    objc::Ref<objc::Object> icon() { return icon_; }
    void setIcon(UIImage* icon);
    objc::Ref<objc::Object> title() { return title_; }
    void setTitle(objc::id title);
    void setTexts(const std::string& primary, const std::string& secondary);
    void configureHeaderClippingViewIfNecessary();
    void configureHeaderContentViewIfNecessary();
    void configureNotificationContentViewIfNecessary();
    void layoutSubviews();

private:
    objc::Ref<UIImage> icon_;
    objc::Ref<NSString> title_;
    objc::Ref<UIView> headerClippingView_;
    objc::Ref<NCLookHeaderContentView> headerContentView_;
    objc::Ref<NCNotificationContentView> notificationContentView_;
    std::string primaryText_, secondaryText_;
};
