#pragma once
// The settings catalogue: every key the module reads, each bound to the one
// accessor it is always read with, so a key cannot be read as another kind.
// Per-state families append the lock-screen state with "%@%i".

#include "core/SettingKey.h"

namespace core::keys {


// Master switch.
inline constexpr BoolKey kQVLEnabled{"kQVLEnabled"};

// Labels.
inline constexpr FloatKey kQVLWeatherIconScale{"kQVLWeatherIconScale"};
inline constexpr StringKey kQVLWeatherIconStyle{"kQVLWeatherIconStyle"};
inline constexpr IntKey kQVLWeatherUpdateInterval{"kQVLWeatherUpdateInterval"};

// Spring animation shared by labels, media controls and artwork.
inline constexpr FloatKey kQVLAnimationDuration{"kQVLAnimationDuration"};
inline constexpr FloatKey kQVLAnimationDelay{"kQVLAnimationDelay"};
inline constexpr FloatKey kQVLAnimationDamping{"kQVLAnimationDamping"};
inline constexpr FloatKey kQVLAnimationVelocity{"kQVLAnimationVelocity"};

// Date view.
inline constexpr BoolKey kQVLDateViewHideWithDefault{"kQVLDateViewHideWithDefault"};
inline constexpr BoolKey kQVLDateViewHideWithNotifications{"kQVLDateViewHideWithNotifications"};
inline constexpr BoolKey kQVLHideDateViewWithMedia{"kQVLHideDateViewWithMedia"};
inline constexpr ColorKey kQVLPrimaryLegibilityColor{"kQVLPrimaryLegibilityColor"};

// Battery gauge.
inline constexpr ColorKey kQVLBatteryBackgroundColor{"kQVLBatteryBackgroundColor"};
inline constexpr ColorKey kQVLBatteryFillColorNormal{"kQVLBatteryFillColorNormal"};
inline constexpr ColorKey kQVLBatteryFillColorLow{"kQVLBatteryFillColorLow"};
inline constexpr ColorKey kQVLBatteryLabelColor{"kQVLBatteryLabelColor"};

// Battery gauge (the tip switch is read as a float; non-zero is on).
inline constexpr FloatKey kQVLBatteryCornerRadius{"kQVLBatteryCornerRadius"};
inline constexpr FloatKey kQVLBatteryTipEnabled{"kQVLBatteryTipEnabled"};

// Notification list.
inline constexpr BoolKey kQVLNotificationHintText{"kQVLNotificationHintText"};
inline constexpr FloatKey kQVLNotificationOriginY{"kQVLNotificationOriginY"};
inline constexpr FloatKey kQVLNotificationHeight{"kQVLNotificationHeight"};
inline constexpr FloatKey kQVLNotificationWithMediaOriginY{"kQVLNotificationWithMediaOriginY"};
inline constexpr FloatKey kQVLNotificationWithMediaHeight{"kQVLNotificationWithMediaHeight"};

// Dashboard chrome.
inline constexpr BoolKey kQVLCallToActionLabelDisabled{"kQVLCallToActionLabelDisabled"};
inline constexpr BoolKey kQVLStatusBarTimeDisabled{"kQVLStatusBarTimeDisabled"};
inline constexpr BoolKey kQVLStatusBarTimeForced{"kQVLStatusBarTimeForced"};
inline constexpr DoubleKey kQVLScrollSensitivity{"kQVLScrollSensitivity"};

// Screen and idle.
inline constexpr DoubleKey kQVLDimDelay{"kQVLDimDelay"};
inline constexpr BoolKey kQVLLookLater{"kQVLLookLater"};

// Passcode keypad.
inline constexpr BoolKey kQVLPasscodeEnabled{"kQVLPasscodeEnabled"};

// Media controls layout.
inline constexpr FloatKey kQVLMediaControlsTransformScale{"kQVLMediaControlsTransformScale"};
inline constexpr FloatKey kQVLMediaControlsTransformScaleWithNotifications{"kQVLMediaControlsTransformScaleWithNotifications"};
inline constexpr FloatKey kQVLMediaControlsOriginX{"kQVLMediaControlsOriginX"};
inline constexpr FloatKey kQVLMediaControlsOriginY{"kQVLMediaControlsOriginY"};
inline constexpr FloatKey kQVLMediaControlsScaleX{"kQVLMediaControlsScaleX"};
inline constexpr FloatKey kQVLMediaControlsScaleY{"kQVLMediaControlsScaleY"};
inline constexpr FloatKey kQVLMediaControlsOriginXWithNotifications{"kQVLMediaControlsOriginXWithNotifications"};
inline constexpr FloatKey kQVLMediaControlsOriginYWithNotifications{"kQVLMediaControlsOriginYWithNotifications"};
inline constexpr FloatKey kQVLMediaControlsScaleXWithNotifications{"kQVLMediaControlsScaleXWithNotifications"};
inline constexpr FloatKey kQVLMediaControlsScaleYWithNotifications{"kQVLMediaControlsScaleYWithNotifications"};
inline constexpr FloatKey kQVLMediaControlsTimeOriginX{"kQVLMediaControlsTimeOriginX"};
inline constexpr FloatKey kQVLMediaControlsTimeOriginY{"kQVLMediaControlsTimeOriginY"};
inline constexpr FloatKey kQVLMediaControlsTimeScaleX{"kQVLMediaControlsTimeScaleX"};
inline constexpr FloatKey kQVLMediaControlsTitlesOriginX{"kQVLMediaControlsTitlesOriginX"};
inline constexpr FloatKey kQVLMediaControlsTitlesOriginY{"kQVLMediaControlsTitlesOriginY"};
inline constexpr FloatKey kQVLMediaControlsTitlesScaleX{"kQVLMediaControlsTitlesScaleX"};
inline constexpr FloatKey kQVLMediaControlsTransportOriginX{"kQVLMediaControlsTransportOriginX"};
inline constexpr FloatKey kQVLMediaControlsTransportOriginY{"kQVLMediaControlsTransportOriginY"};
inline constexpr FloatKey kQVLMediaControlsTransportScaleX{"kQVLMediaControlsTransportScaleX"};
inline constexpr FloatKey kQVLMediaControlsVolumeOriginX{"kQVLMediaControlsVolumeOriginX"};
inline constexpr FloatKey kQVLMediaControlsVolumeOriginY{"kQVLMediaControlsVolumeOriginY"};
inline constexpr FloatKey kQVLMediaControlsVolumeScaleX{"kQVLMediaControlsVolumeScaleX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTimeOriginX{"kQVLMediaControlsWithNotificationsTimeOriginX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTimeOriginY{"kQVLMediaControlsWithNotificationsTimeOriginY"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTimeScaleX{"kQVLMediaControlsWithNotificationsTimeScaleX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTitlesOriginX{"kQVLMediaControlsWithNotificationsTitlesOriginX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTitlesOriginY{"kQVLMediaControlsWithNotificationsTitlesOriginY"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTitlesScaleX{"kQVLMediaControlsWithNotificationsTitlesScaleX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTransportOriginX{"kQVLMediaControlsWithNotificationsTransportOriginX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTransportOriginY{"kQVLMediaControlsWithNotificationsTransportOriginY"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsTransportScaleX{"kQVLMediaControlsWithNotificationsTransportScaleX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsVolumeOriginX{"kQVLMediaControlsWithNotificationsVolumeOriginX"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsVolumeOriginY{"kQVLMediaControlsWithNotificationsVolumeOriginY"};
inline constexpr FloatKey kQVLMediaControlsWithNotificationsVolumeScaleX{"kQVLMediaControlsWithNotificationsVolumeScaleX"};
inline constexpr BoolKey kQVLRemoveVolumeSlider{"kQVLRemoveVolumeSlider"};

// Transport controls.
inline constexpr BoolKey kQVLShuffleRepeat{"kQVLShuffleRepeat"};
inline constexpr ColorKey kQVLMediaControlsPrimaryColor{"kQVLMediaControlsPrimaryColor"};
inline constexpr ColorKey kQVLMediaControlsSecondaryColor{"kQVLMediaControlsSecondaryColor"};

// Artwork capture.
inline constexpr FloatKey kQVLArtworkOriginX{"kQVLArtworkOriginX"};
inline constexpr FloatKey kQVLArtworkOriginY{"kQVLArtworkOriginY"};
inline constexpr FloatKey kQVLArtworkScale{"kQVLArtworkScale"};
inline constexpr FloatKey kQVLArtworkOriginXWithNotifications{"kQVLArtworkOriginXWithNotifications"};
inline constexpr FloatKey kQVLArtworkOriginYWithNotifications{"kQVLArtworkOriginYWithNotifications"};
inline constexpr FloatKey kQVLArtworkScaleWithNotifications{"kQVLArtworkScaleWithNotifications"};
inline constexpr FloatKey kQVLArtworkBlurTransitionLength{"kQVLArtworkBlurTransitionLength"};
inline constexpr IntKey kQVLArtworkAnimationOption{"kQVLArtworkAnimationOption"};
inline constexpr BoolKey kQVLForceArtworkVisible{"kQVLForceArtworkVisible"};

// Artwork background.
inline constexpr BoolKey kQVLArtworkBlurEnabled{"kQVLArtworkBlurEnabled"};
inline constexpr BoolKey kQVLArtworkBlurUseDominantColor{"kQVLArtworkBlurUseDominantColor"};
inline constexpr BoolKey kQVLArtworkAnimationDisabled{"kQVLArtworkAnimationDisabled"};
inline constexpr FloatKey kQVLArtworkBlurRadius{"kQVLArtworkBlurRadius"};
inline constexpr FloatKey kQVLArtworkBlurSaturation{"kQVLArtworkBlurSaturation"};
inline constexpr FloatKey kQVLArtworkBlurBrightness{"kQVLArtworkBlurBrightness"};
inline constexpr FloatKey kQVLArtworkBlurContrast{"kQVLArtworkBlurContrast"};
inline constexpr FloatKey kQVLArtworkBlurDominantSaturation{"kQVLArtworkBlurDominantSaturation"};
inline constexpr FloatKey kQVLArtworkBlurPanningSpeed{"kQVLArtworkBlurPanningSpeed"};
inline constexpr ColorKey kQVLArtworkBlurTintColor{"kQVLArtworkBlurTintColor"};

// Notification cells and widgets.
inline constexpr BoolKey kQVLCellBackgroundDisabled{"kQVLCellBackgroundDisabled"};
inline constexpr BoolKey kQVLCellBackgroundColored{"kQVLCellBackgroundColored"};
inline constexpr BoolKey kQVLCellBackgroundBlurDisabled{"kQVLCellBackgroundBlurDisabled"};
inline constexpr BoolKey kQVLCellHeadersDisabled{"kQVLCellHeadersDisabled"};
inline constexpr BoolKey kQVLCellHeadersColored{"kQVLCellHeadersColored"};
inline constexpr BoolKey kQVLCellHeadersRemoved{"kQVLCellHeadersRemoved"};
inline constexpr BoolKey kQVLNotificationCellLegibleTextColor{"kQVLNotificationCellLegibleTextColor"};
inline constexpr BoolKey kQVLNotificationCellLongLookBackgroundColored{"kQVLNotificationCellLongLookBackgroundColored"};
inline constexpr BoolKey kQVLNotificationCellLongLookHeadersColored{"kQVLNotificationCellLongLookHeadersColored"};
inline constexpr BoolKey kQVLNotificationCellLongLookLegibleLabels{"kQVLNotificationCellLongLookLegibleLabels"};
inline constexpr FloatKey kQVLCellBackgroundAlpha{"kQVLCellBackgroundAlpha"};
inline constexpr FloatKey kQVLCellHeadersAlpha{"kQVLCellHeadersAlpha"};
inline constexpr ColorKey kQVLCellBlurCustomColor{"kQVLCellBlurCustomColor"};
inline constexpr ColorKey kQVLNotificationCellTextColor{"kQVLNotificationCellTextColor"};
inline constexpr ColorKey kQVLNotificationCellLongLookTextColor{"kQVLNotificationCellLongLookTextColor"};

// Format labels: per-state families "kQVL" + type + field, each read with
// the state digit appended, through the label's key set (labels/LabelKeySets.h).
inline constexpr StringFamily kQVLTimeFormat{"kQVLTimeFormat"};
inline constexpr StringFamily kQVLTimeFontFamily{"kQVLTimeFontFamily"};
inline constexpr FloatFamily kQVLTimeFontSize{"kQVLTimeFontSize"};
inline constexpr IntFamily kQVLTimeStringAlignment{"kQVLTimeStringAlignment"};
inline constexpr ColorFamily kQVLTimeTextColor{"kQVLTimeTextColor"};
inline constexpr FloatFamily kQVLTimeViewAlignmentX{"kQVLTimeViewAlignmentX"};
inline constexpr FloatFamily kQVLTimeViewAlignmentY{"kQVLTimeViewAlignmentY"};
inline constexpr BoolFamily kQVLTimeLegibilityShadows{"kQVLTimeLegibilityShadows"};
inline constexpr BoolFamily kQVLTimeLabelEnabled{"kQVLTimeLabelEnabled"};
inline constexpr BoolFamily kQVLTimeUseSystemFont{"kQVLTimeUseSystemFont"};
inline constexpr FloatFamily kQVLTimeSystemFontWeight{"kQVLTimeSystemFontWeight"};
inline constexpr StringFamily kQVLDateFormat{"kQVLDateFormat"};
inline constexpr StringFamily kQVLDateFontFamily{"kQVLDateFontFamily"};
inline constexpr FloatFamily kQVLDateFontSize{"kQVLDateFontSize"};
inline constexpr IntFamily kQVLDateStringAlignment{"kQVLDateStringAlignment"};
inline constexpr ColorFamily kQVLDateTextColor{"kQVLDateTextColor"};
inline constexpr FloatFamily kQVLDateViewAlignmentX{"kQVLDateViewAlignmentX"};
inline constexpr FloatFamily kQVLDateViewAlignmentY{"kQVLDateViewAlignmentY"};
inline constexpr BoolFamily kQVLDateLegibilityShadows{"kQVLDateLegibilityShadows"};
inline constexpr BoolFamily kQVLDateLabelEnabled{"kQVLDateLabelEnabled"};
inline constexpr BoolFamily kQVLDateUseSystemFont{"kQVLDateUseSystemFont"};
inline constexpr FloatFamily kQVLDateSystemFontWeight{"kQVLDateSystemFontWeight"};
inline constexpr StringFamily kQVLWeatherFormat{"kQVLWeatherFormat"};
inline constexpr StringFamily kQVLWeatherFontFamily{"kQVLWeatherFontFamily"};
inline constexpr FloatFamily kQVLWeatherFontSize{"kQVLWeatherFontSize"};
inline constexpr IntFamily kQVLWeatherStringAlignment{"kQVLWeatherStringAlignment"};
inline constexpr ColorFamily kQVLWeatherTextColor{"kQVLWeatherTextColor"};
inline constexpr FloatFamily kQVLWeatherViewAlignmentX{"kQVLWeatherViewAlignmentX"};
inline constexpr FloatFamily kQVLWeatherViewAlignmentY{"kQVLWeatherViewAlignmentY"};
inline constexpr BoolFamily kQVLWeatherLegibilityShadows{"kQVLWeatherLegibilityShadows"};
inline constexpr BoolFamily kQVLWeatherLabelEnabled{"kQVLWeatherLabelEnabled"};
inline constexpr BoolFamily kQVLWeatherUseSystemFont{"kQVLWeatherUseSystemFont"};
inline constexpr FloatFamily kQVLWeatherSystemFontWeight{"kQVLWeatherSystemFontWeight"};

// Battery gauge of the date view, per state.
inline constexpr BoolFamily kQVLDateViewBatteryEnabled{"kQVLDateViewBatteryEnabled"};
inline constexpr FloatFamily kQVLBatteryOriginX{"kQVLBatteryOriginX"};
inline constexpr FloatFamily kQVLBatteryOriginY{"kQVLBatteryOriginY"};
inline constexpr FloatFamily kQVLBatteryWidth{"kQVLBatteryWidth"};
inline constexpr FloatFamily kQVLBatteryHeight{"kQVLBatteryHeight"};

} // namespace core::keys
