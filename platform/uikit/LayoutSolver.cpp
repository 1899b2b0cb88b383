#include "uikit/LayoutSolver.h"

#include "uikit/UIKitMessages.h"

#include <optional>

using objc::Ref;

namespace uikit {

namespace {

// What the constraints say about one axis of one item.
struct AxisValues {
    std::optional<double> start, end, size, center;
    bool any() const { return start || end || size || center; }
};

std::optional<double>* slotFor(AxisValues& horizontal, AxisValues& vertical, long attribute) {
    switch (attribute) {
    case NSLayoutAttributeLeft: case NSLayoutAttributeLeading: return &horizontal.start;
    case NSLayoutAttributeRight: case NSLayoutAttributeTrailing: return &horizontal.end;
    case NSLayoutAttributeWidth: return &horizontal.size;
    case NSLayoutAttributeCenterX: return &horizontal.center;
    case NSLayoutAttributeTop: return &vertical.start;
    case NSLayoutAttributeBottom: return &vertical.end;
    case NSLayoutAttributeHeight: return &vertical.size;
    case NSLayoutAttributeCenterY: return &vertical.center;
    default: return nullptr;
    }
}

double attributeOf(CGRect r, long attribute) {
    switch (attribute) {
    case NSLayoutAttributeLeft: case NSLayoutAttributeLeading: return r.origin.x;
    case NSLayoutAttributeRight: case NSLayoutAttributeTrailing: return r.origin.x + r.size.width;
    case NSLayoutAttributeTop: return r.origin.y;
    case NSLayoutAttributeBottom: return r.origin.y + r.size.height;
    case NSLayoutAttributeWidth: return r.size.width;
    case NSLayoutAttributeHeight: return r.size.height;
    case NSLayoutAttributeCenterX: return r.origin.x + r.size.width / 2;
    case NSLayoutAttributeCenterY: return r.origin.y + r.size.height / 2;
    default: return 0;
    }
}

// The rectangle constraints speak about: the untransformed bounds around
// the centre, in the superview's space (a transform does not move it).
CGRect alignmentRect(UIView* view) {
    CGSize size = view->bounds().size;
    CGPoint center = view->center();
    return {{center.x - size.width / 2, center.y - size.height / 2}, size};
}

// Origin and length along one axis from two of its values; a missing
// length is `fallback`, a missing position keeps `current`.
std::pair<double, double> resolveAxis(const AxisValues& a, double currentOrigin, double fallback) {
    if (a.start && a.end) return {*a.start, *a.end - *a.start};
    if (a.start && a.size) return {*a.start, *a.size};
    if (a.end && a.size) return {*a.end - *a.size, *a.size};
    if (a.center && a.size) return {*a.center - *a.size / 2, *a.size};
    if (a.start && a.center) return {*a.start, 2 * (*a.center - *a.start)};
    if (a.end && a.center) return {2 * *a.center - *a.end, 2 * (*a.end - *a.center)};
    if (a.start) return {*a.start, fallback};
    if (a.end) return {*a.end - fallback, fallback};
    if (a.center) return {*a.center - fallback / 2, fallback};
    if (a.size) return {currentOrigin + (fallback - *a.size) / 2, *a.size};  // keeps the centre
    return {currentOrigin, fallback};
}

void logOnce(bool& logged, const char* line) {
    if (logged) return;
    logged = true;
    objc::platformLog(line);
}

// The equalities that place `item`, a subview of `view`, in the order
// they were added: those on the superview first, then the item's own.
std::vector<Ref<NSLayoutConstraint>> constraintsPlacing(UIView* view, UIView* item, bool& refersToSibling) {
    static bool loggedInequality = false;
    std::vector<Ref<NSLayoutConstraint>> found;
    for (const auto* list : {&view->constraints(), &item->constraints()})
        for (const auto& constraint : *list) {
            if (constraint->firstItem().get() != item) continue;
            Ref<UIView> second = constraint->secondItem();
            if (second && second.get() != view && second->superview().get() != view) continue;
            if (constraint->relation() != NSLayoutRelationEqual) {
                logOnce(loggedInequality, "NSLayoutConstraint: only equalities are solved; an inequality is ignored");
                continue;
            }
            if (second && second.get() != view) refersToSibling = true;
            found.push_back(constraint);
        }
    return found;
}

// Places one subview; answers whether it moved.
bool place(UIView* view, UIView* item, const std::vector<Ref<NSLayoutConstraint>>& constraints) {
    AxisValues horizontal, vertical;
    for (const auto& c : constraints) {
        std::optional<double>* slot = slotFor(horizontal, vertical, c->firstAttribute());
        if (!slot) continue;
        Ref<UIView> second = c->secondItem();
        double reference = 0;
        if (second && c->secondAttribute() != NSLayoutAttributeNotAnAttribute) {
            // The superview is measured in its own space, so its Left and
            // Top are the bounds origin (0 for a view that is not scrolled).
            CGRect rect = second.get() == view ? view->bounds() : alignmentRect(second);
            reference = attributeOf(rect, c->secondAttribute());
        }
        *slot = c->multiplier() * reference + c->constant();
    }
    if (!horizontal.any() && !vertical.any()) return false;

    CGRect current = alignmentRect(item);
    CGSize intrinsic = objc::send(item, sdk::intrinsicContentSize);
    double fallbackWidth = intrinsic.width >= 0 ? intrinsic.width : current.size.width;
    double fallbackHeight = intrinsic.height >= 0 ? intrinsic.height : current.size.height;
    auto [x, width] = resolveAxis(horizontal, current.origin.x, fallbackWidth);
    auto [y, height] = resolveAxis(vertical, current.origin.y, fallbackHeight);
    CGRect solved{{x, y}, {width, height}};
    if (solved == current) return false;

    // As the platform's engine does: bounds and centre, never the frame,
    // so a transformed view keeps its transform around the solved rect.
    CGRect bounds = item->bounds();
    if (bounds.size != solved.size) objc::send(item, sdk::setBounds, CGRect{bounds.origin, solved.size});
    CGPoint center{x + width / 2, y + height / 2};
    if (item->center() != center) objc::send(item, sdk::setCenter, center);
    return true;
}

} // namespace

void solveConstraints(UIView* view) {
    static bool loggedTranslating = false;
    // Most views hold no constraints on their subviews, nor do these.
    bool viewHasConstraints = !view->constraints().empty();
    if (!viewHasConstraints && !view->subviewsHoldConstraints()) return;
    Ref<UIView> keep(view);
    bool refersToSibling = false;
    std::vector<std::pair<Ref<UIView>, std::vector<Ref<NSLayoutConstraint>>>> work;
    // Collecting sends nothing, so the subviews cannot change under it; the
    // work list holds what it places.
    for (const auto& item : view->subviews()) {
        if (!viewHasConstraints && item->constraints().empty()) continue;
        auto constraints = constraintsPlacing(view, item.get(), refersToSibling);
        if (constraints.empty()) continue;
        if (item->translatesAutoresizingMaskIntoConstraints()) {
            logOnce(loggedTranslating,
                    "NSLayoutConstraint: a view that still translates its autoresizing mask into constraints keeps "
                    "its frame; turn translatesAutoresizingMaskIntoConstraints off to place it by constraints");
            continue;
        }
        work.emplace_back(item, std::move(constraints));
    }
    // Siblings placed against each other settle within one pass per item.
    size_t passes = refersToSibling ? work.size() + 1 : 1;
    for (size_t pass = 0; pass < passes; ++pass) {
        bool moved = false;
        for (const auto& [item, constraints] : work) moved = place(view, item, constraints) || moved;
        if (!moved) break;
    }
}

} // namespace uikit
