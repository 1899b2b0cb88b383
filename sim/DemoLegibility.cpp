/*
 * Gives a reason to the texts whose contrast fails. explainLowContrast walks the texts of the
 * pictures and passes the failing ones, with their picture, to moduleRuleBehind, which tries
 * kRules from the top and returns the first match. The rules look at the view classes around the
 * text, its opacity and the picture's ColorFlow flags.
 */
#include "sim/DemoLegibility.h"

#include <algorithm>

namespace sim {

namespace {

bool within(const TextContrast& text, const char* viewClass) {
    return std::find(text.classes.begin(), text.classes.end(), viewClass) != text.classes.end();
}

// The test is a plain function pointer, so the lambdas in the table must not capture anything.
struct Rule {
    bool (*applies)(const TextContrast&, const Picture&);
    const char* reason;
};

// In the order they are tried: the first that applies is the reason.
const Rule kRules[] = {
    {[](const TextContrast& t, const Picture& p) {
         // Stands before the next rule because both can match the media controls: with both flags
         // set, this reason wins.
         return p.colorFlowColours && (within(t, "SBFLockScreenDateView") || within(t, "MPULockScreenMediaControlsView"));
     },
     "ColorFlow's colours: the module's labels take the colours ColorFlow announced for the artwork"},
    {[](const TextContrast& t, const Picture& p) { return p.colorFlowActive && within(t, "MPULockScreenMediaControlsView"); },
     "ColorFlow is active, so the module leaves the media controls' colours to it: these are the host's own"},
    {[](const TextContrast& t, const Picture&) { return within(t, "TPNumberPadButton") && t.opacity < 0.5; },
     "the module's keypad styling fades a held key to a quarter"},
    {[](const TextContrast& t, const Picture&) {
         return within(t, "NCLookHeaderContentView") &&
                (within(t, "NCNotificationShortLookView") || within(t, "WGWidgetShortLookView"));
     },
     "the module tints the header strip with the icon's colour and leaves the host's header texts, grey for its light frost, as they are"},
    {[](const TextContrast& t, const Picture&) {
         // Also matches the header class, so it must follow the narrower header rule above. A
         // header in a long look falls through to here.
         return within(t, "NCNotificationContentView") || within(t, "NCNotificationLongLookView") ||
                within(t, "NCLookHeaderContentView");
     },
     "the legible colour rule: the module picks dark or light text by the brightness of the icon's colour alone, "
     "not by what the cell shows behind the text"},
};

} // namespace

std::string moduleRuleBehind(const TextContrast& text, const Picture& picture) {
    for (const Rule& rule : kRules)
        if (rule.applies(text, picture)) return rule.reason;
    return {};
}

// Overwrites the reason of a failing text even when no rule matches, leaving it empty.
void explainLowContrast(std::vector<Picture>& pictures) {
    for (Picture& picture : pictures)
        for (TextContrast& text : picture.texts)
            if (!text.inMotion && !text.passes()) text.reason = moduleRuleBehind(text, picture);
}

} // namespace sim
