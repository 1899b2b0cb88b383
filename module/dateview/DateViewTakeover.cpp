#include "dateview/DateViewTakeover.h"

#include "battery/HVBatteryIndicator.h"
#include "core/NotificationNames.h"
#include "core/Notify.h"
#include "core/QVLProvider.h"
#include "core/Settings.h"
#include "dateview/DateViewProperties.h"
#include "dispatch/Dispatch.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNotification.h"
#include "foundation/NSNumber.h"
#include "foundation/NSProcessInfo.h"
#include "host/SpringBoardFoundation.h"
#include "labels/FormatLabelMessages.h"
#include "labels/HVFormatLabel.h"
#include "labels/LabelKeySets.h"
#include "uikit/UIKitMessages.h"

namespace dateview {

using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {

constexpr int kTodayViewState = 4;
// In the today view the labels and the gauge are placed as if the view
// stood this far down the screen, wherever the host puts it.
constexpr double kTodayViewOffsetY = 64.0;
constexpr long kGaugeIndex = 1;

// Set while a date view tears its content down, cleared when one sets it
// up again: it gives the host's legibility colours back as white.
bool tearingDown = false;

core::QVLProvider* runtimeStore() { return core::QVLProvider::sharedRuntimeProvider().get(); }
bool runtimeFlag(const NSStringConstant& key) { return runtimeStore()->boolFor(key); }
CGSize screenSize() { return send(send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size; }
int stateOf(id view) { return send(view, msg::state); }

// The three labels in the order the view always treats them.
struct LabelSlot {
    const core::ObjectGetter& get;
    const core::ObjectSetter& set;
    const core::StringFamily& formats;
    labels::LabelType type;
    long index;
};
const LabelSlot kLabelSlots[] = {
    {msg::qvl_timeLabel, msg::setQvl_timeLabel, core::keys::kQVLTimeFormat, labels::TimeLabel, 2},
    {msg::qvl_dateLabel, msg::setQvl_dateLabel, core::keys::kQVLDateFormat, labels::DateLabel, 3},
    {msg::qvl_weatherLabel, msg::setQvl_weatherLabel, core::keys::kQVLWeatherFormat, labels::WeatherLabel, 4},
};

// A label of a type exists when any state has a format for it, so that it
// is there to show text in the states that do.
bool hasFormatInAnyState(const core::StringFamily& formats) {
    for (int state = 0; state <= kTodayViewState; ++state)
        if (send(core::setting(formats, state), sdk::length) > 0) return true;
    return false;
}

template <class Each>
void forEachLabel(id view, Each each) {
    for (const LabelSlot& slot : kLabelSlots)
        if (Ref<objc::Object> label = send(view, slot.get)) each(label.get());
}

void removeContent(id view, const core::ObjectSetter& setter, objc::Object* content) {
    send(content, sdk::removeFromSuperview);
    send(view, setter, nullptr);
}

bool gaugeEnabled(id view) { return core::setting(core::keys::kQVLDateViewBatteryEnabled, stateOf(view)); }

void insertNewGauge(id view) {
    CGRect rect = send(view, msg::qvl_batteryIndicatorRect);
    Ref<UIView> gauge = UIView::createOfClass(battery::HVBatteryIndicator::staticClass(), rect);
    send(view, msg::setQvl_batteryView, gauge.get());
    send(view, sdk::insertSubviewAtIndex, gauge.get(), kGaugeIndex);
}

void insertNewLabel(id view, const LabelSlot& slot, CGSize screen) {
    Ref<objc::Object> allocated = send(labels::HVFormatLabel::staticClass(), objc::msg::alloc);
    Ref<labels::HVFormatLabel> label = send(allocated, labels::msg::initWithFrameMaxSizeSuperOffsetTypeState, CGRectZero,
                                            screen, send(view, msg::offset), static_cast<unsigned long>(slot.type),
                                            stateOf(view));
    send(view, slot.set, label.get());
    send(view, sdk::insertSubviewAtIndex, static_cast<UIView*>(label.get()), slot.index);
}

// Off the main thread, queues `handler` on the main queue (it runs there if
// the view still exists by then) and answers true; on the main thread
// answers false, and the caller goes on.
bool movedToMainQueue(id self, void (*handler)(id, SEL), SEL cmd) {
    dispatch_queue_t main = dispatch_get_main_queue();
    if (main->isCurrent()) return false;
    dispatch_async(main, [weak = objc::Weak<objc::Object>(self), handler, cmd] {
        if (Ref<objc::Object> view = weak.lock()) handler(view.get(), cmd);
    });
    return true;
}

// The replacements.

substrate::Slot<void()> originalDealloc;
substrate::Slot<void(CGRect)> originalSetFrame;
substrate::Slot<void(double, bool)> originalSetContentAlpha;
substrate::Slot<void(id)> originalSetLegibilitySettings;
substrate::Slot<void()> originalDidMoveToSuperview;

void dealloc(id self, SEL cmd) {
    send(self, msg::teardown);
    originalDealloc(self, cmd);
}

void setFrame(id self, SEL cmd, CGRect frame) {
    originalSetFrame(self, cmd, frame);
    if (!core::moduleEnabled()) return;
    CGPoint offset = frame.origin;
    if (stateOf(self) == kTodayViewState) offset.y = kTodayViewOffsetY;
    send(self, msg::setOffset, offset);
    send(self, msg::updateOffsetForLabels);
    send(self, msg::updateBatteryFrame);
}

// The view's own alpha from the lock-screen state and the hide settings.
double viewAlpha(double hostAlpha) {
    if (runtimeFlag(core::runtime::kQVLTodayViewVisible)) return hostAlpha;
    bool notifications = runtimeFlag(core::runtime::kQVLHasNotifications);
    bool media = runtimeFlag(core::runtime::kQVLIsShowingMediaControls);
    if (media && core::setting(core::keys::kQVLHideDateViewWithMedia)) return 0;
    if (notifications || media || !core::setting(core::keys::kQVLDateViewHideWithDefault))
        return notifications && !media && core::setting(core::keys::kQVLDateViewHideWithNotifications) ? 0 : 1;
    return 0;
}

void setContentAlpha(id self, SEL cmd, double alpha, bool subtitleVisible) {
    if (!core::moduleEnabled()) return originalSetContentAlpha(self, cmd, alpha, subtitleVisible);
    double viewAlphaNow = viewAlpha(alpha);
    // The host's own clock and date stay invisible; the module's content,
    // being made of subviews, follows the view's alpha.
    originalSetContentAlpha(self, cmd, 0, subtitleVisible);
    send(self, sdk::setAlpha, viewAlphaNow);
}

// While torn down, and whenever the setting holds no colour, the host's
// text is white (departs: see docs/DEPARTURES.md).
void setLegibilitySettings(id self, SEL cmd, id settings) {
    if (core::moduleEnabled()) {
        Ref<UIColor> white = UIColor::white(1, 1);
        Ref<UIColor> color = tearingDown ? white : core::setting(core::keys::kQVLPrimaryLegibilityColor);
        if (!color) color = white;
        send(settings, host::msg::setPrimaryColor, color.get());
        send(settings, host::msg::setSecondaryColor, color.get());
    }
    originalSetLegibilitySettings(self, cmd, settings);
}

void didMoveToSuperview(id self, SEL cmd) {
    originalDidMoveToSuperview(self, cmd);
    if (!core::moduleEnabled()) return;
    send(self, sdk::setAutoresizesSubviews, true);
    send(self, msg::setupQVL);
}

// The added methods.

void setupQVL(id self, SEL) {
    send(self, msg::teardown);
    tearingDown = false;
    CGSize screen = screenSize();
    send(self, msg::setOffset, send(self, sdk::frame).origin);

    core::observe(self, msg::updateForStateChanged.sel(), core::notes::kQVLMediaVisibilityChanged);
    core::observe(self, msg::updateForStateChanged.sel(), core::notes::kQVLHasNotificationsChanged);
    core::observe(self, msg::updateBatteryFrame.sel(), core::notes::kQVLStateChanged);
    core::observe(self, msg::updateBatteryFrame.sel(), core::notes::kQVLPrefsChanged);
    core::observe(self, msg::updateAlpha.sel(), core::notes::kQVLTodayViewVisibleChanged);

    Ref<UIDevice> device = send(UIDevice::staticClass(), sdk::currentDevice);
    if (!send(device, sdk::isBatteryMonitoringEnabled)) send(device, sdk::setBatteryMonitoringEnabled, true);
    core::observe(self, battery::msg::batteryLevelDidChange.sel(), UIDeviceBatteryLevelDidChangeNotification);
    core::observe(self, battery::msg::batteryStateDidChange.sel(), UIDeviceBatteryStateDidChangeNotification);
    core::observe(self, battery::msg::lpmDidChange.sel(), NSProcessInfoPowerStateDidChangeNotification);

    // The teardown above left no gauge: this creates one when the state
    // wants it.
    send(self, msg::updateBatteryFrame);

    for (const LabelSlot& slot : kLabelSlots) {
        Ref<objc::Object> label = send(self, slot.get);
        bool wanted = hasFormatInAnyState(slot.formats);
        if (wanted && !label) {
            insertNewLabel(self, slot, screen);
        } else if (!wanted && label) {
            removeContent(self, slot.set, label.get());
        }
    }
}

void teardown(id self, SEL) {
    tearingDown = true;
    core::stopObserving(self);
    // Gives the host's text its white back.
    send(self, host::msg::setLegibilitySettings, send(self, host::msg::legibilitySettings).get());

    Ref<objc::Object> gauge = send(self, msg::qvl_batteryView);
    send(gauge, battery::msg::teardown);
    forEachLabel(self, [](objc::Object* label) { send(label, labels::msg::teardown); });
    if (gauge) removeContent(self, msg::setQvl_batteryView, gauge.get());
    for (const LabelSlot& slot : kLabelSlots)
        if (Ref<objc::Object> label = send(self, slot.get)) removeContent(self, slot.set, label.get());
}

int state(id, SEL) { return runtimeStore()->intFor(core::runtime::kQVLState); }

void updateForStateChanged(id self, SEL, NSNotification* notification) {
    NSString* name = notification ? notification->name() : nullptr;
    bool show = name && name->equals(core::notes::kQVLMediaVisibilityChanged.c_str());
    if (name && name->equals(core::notes::kQVLHasNotificationsChanged.c_str())) {
        NSDictionary* info = notification->userInfo();
        show = info && foundation::boolOf(info->get(core::runtime::kQVLHasNotifications.c_str()));
    }
    if (show) send(self, sdk::setAlpha, 1.0);
}

void updateBatteryFrame(id self, SEL) {
    Ref<objc::Object> gauge = send(self, msg::qvl_batteryView);
    if (!gaugeEnabled(self)) {
        if (gauge) removeContent(self, msg::setQvl_batteryView, gauge.get());
    } else if (gauge) {
        send(gauge, sdk::setFrame, send(self, msg::qvl_batteryIndicatorRect));
    } else {
        insertNewGauge(self);
    }
}

// The gauge's point at fraction (ox, oy) of its size sits at the same
// fraction of the screen, in the view's own coordinates.
CGRect batteryIndicatorRect(id self, SEL) {
    int state = stateOf(self);
    CGSize screen = screenSize();
    CGPoint offset = send(self, msg::offset);
    double ox = core::setting(core::keys::kQVLBatteryOriginX, state);
    double oy = core::setting(core::keys::kQVLBatteryOriginY, state);
    double width = core::setting(core::keys::kQVLBatteryWidth, state) * screen.width;
    double height = core::setting(core::keys::kQVLBatteryHeight, state) * screen.height;
    return CGRectMake(ox * screen.width - (width * ox + offset.x), oy * screen.height - (height * oy + offset.y), width,
                      height);
}

void updateAlpha(id self, SEL) {
    if (runtimeFlag(core::runtime::kQVLTodayViewVisible)) return;
    send(self, host::msg::setContentAlphaWithSubtitleVisible, send(self, host::msg::contentAlpha),
         !send(self, host::msg::isSubtitleHidden));
}

void updateOffsetForLabels(id self, SEL) {
    CGPoint offset = send(self, msg::offset);
    forEachLabel(self, [offset](objc::Object* label) { send(label, labels::msg::updateOffset, offset); });
}

void prefsDidChange(id self, SEL) {
    send(self, msg::updateBatteryFrame);
    forEachLabel(self, [](objc::Object* label) { send(label, labels::msg::update); });
}

// The labels refresh (their texts may show the battery), then the gauge.
template <const objc::Message<void()>& GaugeHandler>
void forwardDeviceChange(id self, SEL cmd) {
    if (movedToMainQueue(self, &forwardDeviceChange<GaugeHandler>, cmd)) return;
    forEachLabel(self, [](objc::Object* label) { send(label, labels::msg::update); });
    send(send(self, msg::qvl_batteryView), GaugeHandler);
}

} // namespace

core::HookRows takeoverRows() {
    const char* view = host::kSBFLockScreenDateView;
    using core::HookRow;
    return {
        HookRow::replace(view, objc::msg::dealloc, &dealloc, &originalDealloc),
        HookRow::replace(view, sdk::setFrame, &setFrame, &originalSetFrame),
        HookRow::replace(view, host::msg::setContentAlphaWithSubtitleVisible, &setContentAlpha, &originalSetContentAlpha),
        HookRow::replace(view, host::msg::setLegibilitySettings, &setLegibilitySettings, &originalSetLegibilitySettings),
        HookRow::replace(view, sdk::didMoveToSuperview, &didMoveToSuperview, &originalDidMoveToSuperview),
        HookRow::add(view, msg::teardown, &teardown),
        HookRow::add(view, msg::setupQVL, &setupQVL),
        HookRow::add(view, msg::updateForStateChanged, &updateForStateChanged),
        HookRow::add(view, msg::state, &state),
        HookRow::add(view, msg::updateBatteryFrame, &updateBatteryFrame),
        HookRow::add(view, msg::qvl_batteryIndicatorRect, &batteryIndicatorRect),
        HookRow::add(view, msg::updateAlpha, &updateAlpha),
        HookRow::add(view, msg::prefsDidChange, &prefsDidChange),
        HookRow::add(view, battery::msg::batteryLevelDidChange, &forwardDeviceChange<battery::msg::batteryLevelDidChange>),
        HookRow::add(view, battery::msg::batteryStateDidChange, &forwardDeviceChange<battery::msg::batteryStateDidChange>),
        HookRow::add(view, battery::msg::lpmDidChange, &forwardDeviceChange<battery::msg::lpmDidChange>),
        HookRow::add(view, msg::updateOffsetForLabels, &updateOffsetForLabels),
    };
}

} // namespace dateview
