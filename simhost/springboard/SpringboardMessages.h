/*
 * Pairs each selector string with a C++ function type, so a sender's arguments and result are
 * typed at compile time while the string decides which method runs. A class passes a constant to
 * addMethod to register its implementation and callers pass the same constant to send, which keeps
 * both ends on one selector. Changing a signature therefore means changing the implementation and
 * the senders too. The constants are inline, so all sources that include them share one
 * definition. Code inside namespace springboard must write ::msg for UIKit's messages, because
 * plain msg would find this namespace first.
 */
#pragma once
// The messages of the home-screen process's own classes: the lock screen,
// the dashboard and its pages, the clock, screen and idle handling, the
// notification list and its cells, the widgets and the passcode keypad.
// Everything the host calls on these classes goes through these constants,
// so that a loaded library that replaces one of them sees the call. Messages
// the platform already declares (setFrame:, layoutSubviews, setHidden:,
// didMoveToSuperview, sizeThatFits:, viewDidLoad...) come from UIKit's own
// message header.

#include "objc/Runtime.h"
#include "quartz/CGGeometry.h"

// Forward declarations are enough here, since these types appear only as pointers in the
// signatures; a source that uses the objects includes their own headers.
class UIColor;
class UIImage;
class UIView;

namespace springboard::msg {

using objc::id;
using objc::Message;
using objc::Ref;
using objc::Object;

// Shared singletons (class methods).
inline const Message<Ref<Object>()> sharedInstance{"sharedInstance"};

// SBLockScreenManager
inline const Message<bool()> isLockScreenVisible{"isLockScreenVisible"};
// Comes back as a plain Object reference, so callers cast it. The backlight code casts to
// SBLockScreenViewControllerBase and takes null to mean there is no lock screen to inform.
inline const Message<Ref<Object>()> lockScreenViewController{"lockScreenViewController"};

// SBLockScreenViewControllerBase
inline const Message<void(bool)> setInScreenOffMode{"setInScreenOffMode:"};
// The reading side of the pair. The backlight controller sends the setter with true when the
// display goes dark and with false when it lights.
inline const Message<bool()> isInScreenOffMode{"isInScreenOffMode"};

// SBDashBoardViewController
inline const Message<long()> lastSettledPageIndex{"lastSettledPageIndex"};
// The selector begins with an underscore that the constant's name leaves out. Lookup goes by the
// string, so the underscore must be kept there.
inline const Message<long()> indexOfTodayPage{"_indexOfTodayPage"};
inline const Message<long()> indexOfMainPage{"_indexOfMainPage"};
inline const Message<void()> updatePageControl{"_updatePageControl"};
inline const Message<void(bool, bool, bool)> transitionChargingViewToVisible{
    "_transitionChargingViewToVisible:showBattery:animated:"};
inline const Message<bool()> wantsTimeInStatusBar{"wantsTimeInStatusBar"};
inline const Message<bool()> shouldShowLockStatusBarTime{"shouldShowLockStatusBarTime"};

// SBDashBoardView
inline const Message<void(bool)> setDateViewIsVibrant{"setDateViewIsVibrant:"};

// SBDashBoardBackgroundView
inline const Message<void(long)> setBackgroundStyle{"setBackgroundStyle:"};
// The style is an argument, so a value can be asked for a given style without setting that style
// first.
inline const Message<double(long)> tintValueForBackgroundStyle{"_tintValueForBackgroundStyle:"};
inline const Message<double(long)> darkenValueForBackgroundStyle{"_darkenValueForBackgroundStyle:"};

// SBPagedScrollView
inline const Message<bool()> delaysContentTouches{"delaysContentTouches"};
// Two colons in the selector match two parameters: the page index first, then whether to animate.
// The number of colons and of parameters must stay equal.
inline const Message<void(long, bool)> scrollToPageAtIndex{"scrollToPageAtIndex:animated:"};
inline const Message<long()> currentPageIndex{"currentPageIndex"};

// SBDashBoardMainPageView
inline const Message<Ref<Object>()> callToActionLabel{"callToActionLabel"};
inline const Message<void()> layoutCallToActionLabel{"_layoutCallToActionLabel"};

// SBDashBoardMainPageContentViewController
inline const Message<void()> updateMediaControlsVisibility{"_updateMediaControlsVisibility"};
// Sent from the media listener that showLockScreen installs, with the now-playing controller first
// and its state second.
inline const Message<void(id, long)> nowPlayingControllerDidChangeToState{"nowPlayingController:didChangeToState:"};
inline const Message<bool()> isShowingMediaControls{"isShowingMediaControls"};

// SBDashBoardScrollModifierSettings
inline const Message<void(double)> setMaxScrollDistance{"setMaxScrollDistance:"};
// Getter and setter use the same type, double here and bool for the cancel flag below; a mismatch
// between the two would convert the value on its way through.
inline const Message<double()> maxScrollDistance{"maxScrollDistance"};
inline const Message<void(bool)> setCancelScrollingIfTooMuchDrag{"setCancelScrollingIfTooMuchDrag:"};
inline const Message<bool()> cancelScrollingIfTooMuchDrag{"cancelScrollingIfTooMuchDrag"};
inline const Message<void(double)> setAccumulatedDragThresholdPercentage{"setAccumulatedDragThresholdPercentage:"};
inline const Message<double()> accumulatedDragThresholdPercentage{"accumulatedDragThresholdPercentage"};

// SBFLockScreenDateView and its legibility settings (_UILegibilitySettings)
inline const Message<void(double, bool)> setContentAlphaWithSubtitleVisible{"setContentAlpha:withSubtitleVisible:"};
// Has no setter of its own: the value changes through setContentAlpha:withSubtitleVisible:, which
// also decides whether the date shows.
inline const Message<double()> contentAlpha{"contentAlpha"};
// The opposite sense of the setter's flag: after subtitleVisible true is sent, this returns false.
inline const Message<bool()> isSubtitleHidden{"isSubtitleHidden"};
inline const Message<Ref<Object>()> legibilitySettings{"legibilitySettings"};
// Takes any object, so the type check falls to the receiver: the date view accepts null or
// _UILegibilitySettings and ignores other classes.
inline const Message<void(id)> setLegibilitySettings{"setLegibilitySettings:"};
// The setter takes a UIColor while the getter below returns a plain Object, so a reader has to
// cast, as the date view does before colouring its labels.
inline const Message<void(UIColor*)> setPrimaryColor{"setPrimaryColor:"};
inline const Message<Ref<Object>()> primaryColor{"primaryColor"};
// Stored with the settings, but the date view colours its two labels from the primary colour
// alone.
inline const Message<void(UIColor*)> setSecondaryColor{"setSecondaryColor:"};
inline const Message<Ref<Object>()> secondaryColor{"secondaryColor"};

// SBBacklightController
inline const Message<void(long)> turnOnScreenFullyWithBacklightSource{"turnOnScreenFullyWithBacklightSource:"};
// Read before a notification wakes the display: a result of true means no wake request is made.
inline const Message<bool()> screenIsOn{"screenIsOn"};

// SBManualIdleTimer
inline const Message<Ref<Object>(double)> initWithInterval{"initWithInterval:"};
// Returns what initWithInterval: was given, so the lock screen's timer answers 8. It is the whole
// length of the countdown, not the time left.
inline const Message<double()> interval{"interval"};

// SBNCScreenController
inline const Message<void(id)> turnOnScreenForNotificationRequest{"turnOnScreenForNotificationRequest:"};

// SBDashBoardNotificationListViewController
inline const Message<Ref<Object>()> notificationListScrollView{"notificationListScrollView"};
inline const Message<bool()> hasContent{"hasContent"};
// Unlike hasContent, this selector has a leading underscore, so the two are not spelled as an
// ordinary getter and setter pair.
inline const Message<void(bool)> setListHasContent{"_setListHasContent:"};
inline const Message<void()> updatePresentation{"_updatePresentation"};
inline const Message<long()> presentationPriority{"presentationPriority"};
// Returns the rectangle by value, so senders need the full CGRect type that the geometry header
// brings in.
inline const Message<CGRect()> suggestedListViewFrame{"_suggestedListViewFrame"};

// NCNotificationPriorityListViewController
inline const Message<bool(id)> shouldAddHintTextForNotificationViewController{
    "shouldAddHintTextForNotificationViewController:"};

// NCShortLookView, NCNotificationShortLookView, WGWidgetShortLookView
inline const Message<Ref<Object>(id)> initWithMaterialSettings{"initWithMaterialSettings:"};
inline const Message<Ref<Object>()> icon{"icon"};
// Also sent to the long look view when a notification is expanded, with the icon taken from its
// request.
inline const Message<void(UIImage*)> setIcon{"setIcon:"};
inline const Message<Ref<Object>()> title{"title"};
// Takes an object rather than a C++ string, so senders wrap the text first, as expand does with
// NSString::from.
inline const Message<void(id)> setTitle{"setTitle:"};
inline const Message<Ref<Object>()> backgroundView{"backgroundView"};
inline const Message<void(UIView*)> setBackgroundView{"setBackgroundView:"};
inline const Message<void()> configureHeaderOverlayViewIfNecessary{"_configureHeaderOverlayViewIfNecessary"};
inline const Message<void()> configureMainOverlayViewIfNecessary{"_configureMainOverlayViewIfNecessary"};
inline const Message<void()> configureBackgroundViewIfNecessary{"_configureBackgroundViewIfNecessary"};
inline const Message<void()> configureNotificationContentViewIfNecessary{"_configureNotificationContentViewIfNecessary"};
// The underscore belongs to the selector alone; the similar name without it would be a different
// message.
inline const Message<Ref<Object>()> notificationContentView{"_notificationContentView"};
inline const Message<bool()> isHeaderHidden{"isHeaderHidden"};
// Sent by the host to a cell or button just before it adds it to its
// superview; a different selector from UIView's willMoveToSuperview:.
inline const Message<void()> willMoveToSuperview{"willMoveToSuperview"};

// NCNotificationContentView: the six text labels and the insets
inline const Message<Ref<Object>()> primaryLabel{"_primaryLabel"};
// All six label selectors start with an underscore and return plain Objects, so a caller casts the
// result before using it as a label.
inline const Message<Ref<Object>()> outgoingPrimaryLabel{"_outgoingPrimaryLabel"};
inline const Message<Ref<Object>()> primarySubtitleLabel{"_primarySubtitleLabel"};
inline const Message<Ref<Object>()> outgoingPrimarySubtitleLabel{"_outgoingPrimarySubtitleLabel"};
inline const Message<Ref<Object>()> secondaryLabel{"_secondaryLabel"};
inline const Message<Ref<Object>()> outgoingSecondaryLabel{"_outgoingSecondaryLabel"};
// The four insets come back together as one struct by value.
inline const Message<UIEdgeInsets()> contentInsetsForShortLook{"_contentInsetsForShortLook"};

// NCNotificationLongLookView
inline const Message<void()> configureHeaderClippingViewIfNecessary{"_configureHeaderClippingViewIfNecessary"};
inline const Message<void()> configureHeaderContentViewIfNecessary{"_configureHeaderContentViewIfNecessary"};

// NCNotificationListCellActionButton
inline const Message<void(UIView*)> setCustomBackgroundView{"setCustomBackgroundView:"};
// Returns a plain Object while the setter takes a UIView, so handing one button's view to another
// needs a cast in between.
inline const Message<Ref<Object>()> customBackgroundView{"customBackgroundView"};

// NCMaterialView (class method) and _UIBackdropView
inline const Message<Ref<Object>(unsigned long)> materialViewWithStyleOptions{"materialViewWithStyleOptions:"};
inline const Message<Ref<Object>()> colorTintView{"colorTintView"};

// WGWidgetShortLookView
inline const Message<Ref<Object>()> widget{"widget"};
inline const Message<bool()> isShowingMoreContent{"isShowingMoreContent"};
// One Boolean message covers both directions: true to show more, false to show less.
// isShowingMoreContent reads the state.
inline const Message<void(bool)> setShowingMoreContent{"setShowingMoreContent:"};

// WGShortLookStyleButton
inline const Message<void()> layoutTitleLabel{"_layoutTitleLabel"};
// The radius is a double, and the selector keeps its leading underscore before set.
inline const Message<void(double)> setBackgroundViewCornerRadius{"_setBackgroundViewCornerRadius:"};
inline const Message<void()> configureMaskIfNecessary{"_configureMaskIfNecessary"};

// WGWidgetAttributionView
inline const Message<Ref<Object>(id)> initWithWidgetAttributedString{"initWithWidgetAttributedString:"};

// Passcode: entry field, keypad, number pad, ring views and buttons
inline const Message<Ref<Object>(bool, long)> initWithDefaultSizeAndLightStyleNumberOfDigits{
    "initWithDefaultSizeAndLightStyle:numberOfDigits:"};
// Sent to a freshly allocated object, and the returned reference is the one to keep. The first
// argument is the light style flag and the second the digit count: showPasscode sends false and 4.
inline const Message<Ref<Object>(bool, long)> initWithLightStyleNumberOfDigits{"initWithLightStyle:numberOfDigits:"};
// The variant without a digit count, hence one colon and one parameter; the longer selectors above
// are separate messages, not overloads of it.
inline const Message<Ref<Object>(bool)> initWithDefaultSizeAndLightStyle{"initWithDefaultSizeAndLightStyle:"};
inline const Message<void(UIColor*)> setCustomBackgroundColor{"setCustomBackgroundColor:"};
// Both arguments are structs passed by value, the frame first and the padding second, in the order
// of the selector's two parts.
inline const Message<Ref<Object>(CGRect, UIEdgeInsets)> initWithFramePaddingOutsideRing{"initWithFrame:paddingOutsideRing:"};
inline const Message<void(double)> setDefaultRingStrokeWidth{"setDefaultRingStrokeWidth:"};
// Reads back a double, matching the setter above, so fractional widths such as 1.5 are kept.
inline const Message<double()> defaultRingStrokeWidth{"defaultRingStrokeWidth"};
inline const Message<void(bool)> setBlursBackground{"setBlursBackground:"};
inline const Message<void(bool)> setUsesOverlayBlendingForContents{"setUsesOverlayBlendingForContents:"};

} // namespace springboard::msg
