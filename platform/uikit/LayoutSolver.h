#pragma once
// Solving a view's constraints during the layout pass. The solver handles
// what views built in code use: equalities that place a subview against its
// superview (measured in the superview's own coordinates, so its Top and
// Left are the bounds origin and a multiplier on them has no effect), against
// a sibling, or with a constant size. Each axis takes two of an item's edge,
// centre and size attributes; a missing size comes from the item's intrinsic
// content size, else its current size. Later constraints on the same
// attribute win over earlier ones. The result is applied through
// setBounds: and setCenter:, so a transformed view keeps its transform
// around the solved rectangle.

class UIView;

namespace uikit {

void solveConstraints(UIView* view);

} // namespace uikit
