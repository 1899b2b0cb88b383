// Format strings as users write them, through the whole rendering of a
// lock-screen label: the date pattern with its quoting, the line marks,
// the weather and battery tokens, the attributed text with the weather
// icon, the layout of the text and its drawing. The first byte picks the
// label (date, time or weather) and whether the label is drawn at a
// moment of its animations; the rest is the format string, stored as the
// settings bundle stores it.

#include "LoadedHost.h"

#include "foundation/NSString.h"
#include "objc/Runtime.h"
#include "render/Snapshot.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

using objc::Message;
using objc::Ref;

const Message<Ref<UILabel>(CGRect, CGSize, CGPoint, unsigned long, int)> initLabel{"initWithFrame:maxSize:superOffset:type:state:"};
const Message<void()> forceUpdate{"forceUpdate"};

// The label types in their order, with the format key of state 0.
constexpr std::array<const char*, 3> kFormatKeys = {"kQVLDateFormat0", "kQVLTimeFormat0", "kQVLWeatherFormat0"};

UIView* find(UIView* view, std::string_view className) {
    if (!view) return nullptr;
    if (view->isa()->name() == className) return view;
    for (const auto& child : view->subviews())
        if (UIView* found = find(child.get(), className)) return found;
    return nullptr;
}

// One label of each type in the host's date view, made as the date view
// makes them, kept for the whole run.
UILabel* label(unsigned long type) {
    static std::array<UILabel*, 3> labels = [] {
        std::array<UILabel*, 3> made{};
        UIView* dateView = find(fuzz::loadedHost().window(), "SBFLockScreenDateView");
        CGSize screen = objc::send(objc::send(UIScreen::staticClass(), sdk::mainScreen), sdk::bounds).size;
        for (unsigned long kind = 0; kind < made.size(); ++kind) {
            Ref<UILabel> made_ = objc::send(objc::send(objc::objc_getClass("HVFormatLabel"), objc::msg::alloc), initLabel,
                                            CGRectZero, screen, CGPointZero, kind, 0);
            objc::send(dateView, sdk::addSubview, static_cast<UIView*>(made_.get()));
            made[kind] = made_.get();
        }
        return made;
    }();
    return labels[type];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    simhost::Host& host = fuzz::loadedHost();
    if (size == 0) return 0;
    unsigned long type = data[0] % 3;
    UILabel* shown = label(type);
    host.setSetting(kFormatKeys[type], std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    objc::send(shown, forceUpdate);
    render::renderLayerTree(shown, 1, data[0] & 4 ? std::optional<double>(0.1) : std::nullopt);
    fuzz::settle();
    return 0;
}
