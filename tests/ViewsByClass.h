#pragma once
// Views found by their exact class in a view tree, as the tests reach into
// the host's lock screen without naming its C++ types.

#include "uikit/UIView.h"

#include <string_view>
#include <vector>

namespace views_by_class {

// `root` and every view below it, depth first, in subview order.
inline std::vector<UIView*> viewsBelow(UIView* root) {
    std::vector<UIView*> views;
    if (!root) return views;
    views.push_back(root);
    for (const objc::Ref<UIView>& sub : root->subviews())
        for (UIView* view : viewsBelow(sub.get())) views.push_back(view);
    return views;
}

// The `index`-th view of exactly `className` below `root`, itself
// included, depth first; null when there is none.
inline UIView* viewOfClass(UIView* root, std::string_view className, int index = 0) {
    for (UIView* view : viewsBelow(root))
        if (view->isa()->name() == className && index-- == 0) return view;
    return nullptr;
}

} // namespace views_by_class
