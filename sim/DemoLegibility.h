#pragma once
// Why a text of the demo reads poorly when the shipped defaults are not
// the cause: the module's own rules for colours (the legible colour it
// picks for a cell's text, ColorFlow's colours, the tinted header strip,
// the faded key). A text that falls under its threshold for no rule here
// is the defaults' fault, and the index flags it as such.

#include "sim/Session.h"

#include <string>
#include <vector>

namespace sim {

// The rule behind the text's figure, or empty when none accounts for it.
std::string moduleRuleBehind(const TextContrast& text, const Picture& picture);

// Fills in the reason of every text that falls under its threshold.
void explainLowContrast(std::vector<Picture>& pictures);

} // namespace sim
