#pragma once
// The lock screen's notification list: the dashboard's list controller, the
// priority list that holds one cell per notification, the cells with their
// short looks and swipe actions, and the requests they show.

#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/UIViewController.h"

#include <string>
#include <vector>

class NCNotificationShortLookView;
class NSString;
class UIImage;
class UILabel;

// One delivered notification.
class NCNotificationRequest : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<NCNotificationRequest> create(const std::string& app, const std::string& title,
                                                   const std::string& message, UIImage* icon);

    const std::string& app() const;
    const std::string& title() const;
    const std::string& message() const;
    UIImage* icon() const { return icon_.get(); }

private:
    objc::Ref<NSString> sectionIdentifier_;
    objc::Ref<NSString> title_;
    objc::Ref<NSString> message_;
    objc::Ref<UIImage> icon_;
    std::string app_, titleText_, messageText_;
};

// A button a swiped cell reveals beside its short look.
class NCNotificationListCellActionButton : public UIView {
public:
    static objc::Class* staticClass();

    static objc::Ref<NCNotificationListCellActionButton> create(const std::string& title);
    objc::Ref<objc::Object> backgroundView() { return backgroundView_; }
    void setBackgroundView(UIView* view);
    objc::Ref<objc::Object> customBackgroundView() { return customBackgroundView_; }
    void setCustomBackgroundView(UIView* view);
    void configureBackgroundViewIfNecessary();
    void willMoveToSuperview() {}
    void layoutSubviews();

private:
    void installBackground(objc::Ref<UIView>& slot, UIView* view, long index);

    objc::Ref<UILabel> titleLabel_;
    objc::Ref<UIView> backgroundView_;
    objc::Ref<UIView> customBackgroundView_;
};

// The controller of one notification's short look.
class NCNotificationShortLookViewController : public UIViewController {
public:
    static objc::Class* staticClass();
    NCNotificationRequest* request() const { return request_.get(); }
    void setRequest(NCNotificationRequest* request) { request_ = request; }

private:
    objc::Ref<NCNotificationRequest> request_;
};

// A row of the list: the short look, the hint line under it, and the
// action buttons once the row was swiped.
class NCNotificationListCell : public UIView {
public:
    static objc::Class* staticClass();

    void setContent(NCNotificationShortLookViewController* controller, bool hint);
    NCNotificationShortLookView* shortLookView() const;
    NCNotificationShortLookViewController* contentViewController() const { return contentViewController_.get(); }
    void revealActions();
    void layoutSubviews();

    static constexpr double kShortLookHeight = 96;
    static constexpr double kHintHeight = 18;
    double preferredHeight() const { return kShortLookHeight + (hintLabel_ ? kHintHeight : 0); }

private:
    objc::Ref<NCNotificationShortLookViewController> contentViewController_;
    objc::Ref<UILabel> hintLabel_;
    std::vector<objc::Ref<NCNotificationListCellActionButton>> actionButtons_;
    bool actionsRevealed_ = false;
};

// The list itself: cells stacked in arrival order in its collection view.
class NCNotificationPriorityListViewController : public UIViewController {
public:
    static objc::Class* staticClass();

    void loadView();
    bool shouldAddHintTextForNotificationViewController(objc::id controller) { return true; }

    void insertRequest(NCNotificationRequest* request);
    void removeAllRequests();
    const std::vector<objc::Ref<NCNotificationListCell>>& cells() const { return cells_; }
    void layoutCells();

private:
    std::vector<objc::Ref<NCNotificationListCell>> cells_;
    long hintAnswers_ = 0;  // how many cells were given a hint line
};

// The dashboard's page content for notifications: hosts the list, places
// it, shows it only while it has content and ranks itself among the main
// page's contents.
class SBDashBoardNotificationListViewController : public UIViewController {
public:
    static objc::Class* staticClass();

    void loadView();
    void viewDidLoad();
    objc::Ref<objc::Object> notificationListScrollView();
    bool hasContent() { return hasContent_; }
    void setListHasContent(bool hasContent);
    void updatePresentation();
    long presentationPriority() { return 3; }
    CGRect suggestedListViewFrame();

    NCNotificationPriorityListViewController* listViewController() const { return listViewController_.get(); }
    // The host's flows: a notification arrives, all are cleared.
    void postNotificationRequest(NCNotificationRequest* request);
    void removeAllNotificationRequests();
    // Places the list where the controller suggests (the dashboard calls it
    // whenever it lays out the main page).
    void layoutListView();

private:
    objc::Ref<NCNotificationPriorityListViewController> listViewController_;
    bool hasContent_ = false;
    long presentationPriority_ = 0;            // what the controller last answered
    CGRect suggestedListViewFrame_ = CGRectZero;  // and the frame it last suggested
};
