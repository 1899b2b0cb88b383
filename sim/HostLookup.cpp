#include "sim/HostLookup.h"

#include "objc/KeyValue.h"
#include "simhost/Host.h"
#include "uikit/UIView.h"

#include <functional>
#include <string_view>

namespace sim {

namespace {

// The host's classes, by the names its dump shows.
constexpr std::string_view kNotificationCell = "NCNotificationListCell";
constexpr std::string_view kWidgetCard = "WGWidgetShortLookView";
constexpr std::string_view kKeypad = "SBUIPasscodeLockViewSimpleFixedDigitKeypad";
constexpr std::string_view kDigitButton = "TPNumberPadButton";

void forEachView(UIView* view, const std::function<void(UIView*)>& visit) {
    if (!view) return;
    visit(view);
    for (const auto& subview : view->subviews()) forEachView(subview.get(), visit);
}

int countOf(const simhost::Host& host, std::string_view className,
            const std::function<bool(UIView*)>& matches = [](UIView*) { return true; }) {
    int count = 0;
    forEachView(host.window(), [&](UIView* view) {
        if (view->isa()->name() == className && matches(view)) ++count;
    });
    return count;
}

} // namespace

int listedNotificationCount(const simhost::Host& host) { return countOf(host, kNotificationCell); }

int widgetCardCount(const simhost::Host& host) { return countOf(host, kWidgetCard); }

bool passcodeKeypadShown(const simhost::Host& host) { return countOf(host, kKeypad) > 0; }

bool digitHeld(const simhost::Host& host, int digit) {
    return countOf(host, kDigitButton, [digit](UIView* button) {
               return objc::object_getIvar<int>(button, "_digit") == digit &&
                      objc::object_getIvar<bool>(button, "_highlighted") == true;
           }) > 0;
}

} // namespace sim
