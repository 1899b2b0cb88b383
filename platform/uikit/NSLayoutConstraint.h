#pragma once
// NSLayoutConstraint: item1.attribute1 = multiplier x item2.attribute2 +
// constant. A constraint is held by the view it was added to and holds its
// items weakly (the view it is added to is usually one of them). The layout
// pass solves the equalities whose first item is a subview of the view
// being laid out (LayoutSolver.h).

#include "objc/Runtime.h"

class UIView;

enum NSLayoutAttribute : long {
    NSLayoutAttributeNotAnAttribute = 0,
    NSLayoutAttributeLeft = 1,
    NSLayoutAttributeRight = 2,
    NSLayoutAttributeTop = 3,
    NSLayoutAttributeBottom = 4,
    NSLayoutAttributeLeading = 5,
    NSLayoutAttributeTrailing = 6,
    NSLayoutAttributeWidth = 7,
    NSLayoutAttributeHeight = 8,
    NSLayoutAttributeCenterX = 9,
    NSLayoutAttributeCenterY = 10,
    NSLayoutAttributeLastBaseline = 11,
    NSLayoutAttributeFirstBaseline = 12,
};

enum NSLayoutRelation : long {
    NSLayoutRelationLessThanOrEqual = -1,
    NSLayoutRelationEqual = 0,
    NSLayoutRelationGreaterThanOrEqual = 1,
};

inline constexpr float UILayoutPriorityRequired = 1000;

class NSLayoutConstraint : public objc::Object {
public:
    static objc::Class* staticClass();

    // What constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant: builds.
    static objc::Ref<NSLayoutConstraint> make(UIView* first, long firstAttribute, long relation, UIView* second,
                                              long secondAttribute, double multiplier, double constant);

    objc::Ref<UIView> firstItem() const { return first_.lock(); }
    objc::Ref<UIView> secondItem() const { return second_.lock(); }
    long firstAttribute() const { return firstAttribute_; }
    long secondAttribute() const { return secondAttribute_; }
    long relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    // Changing the constant asks the views it places for a new layout.
    void setConstant(double constant);
    float priority() const { return priority_; }
    void setPriority(float priority) { priority_ = priority; }
    bool isActive() const { return active_; }
    // Activating adds it to its first item's superview (or the item itself
    // when it has no second item); deactivating removes it.
    void setActive(bool active);

    // The view it was added to.
    objc::Ref<UIView> owner() const { return owner_.lock(); }
    void setOwner(UIView* view);

    NSLayoutConstraint() = default;

private:
    void invalidateLayout();

    objc::Weak<UIView> first_;
    objc::Weak<UIView> second_;
    objc::Weak<UIView> owner_;
    long firstAttribute_ = NSLayoutAttributeNotAnAttribute;
    long secondAttribute_ = NSLayoutAttributeNotAnAttribute;
    long relation_ = NSLayoutRelationEqual;
    double multiplier_ = 1;
    double constant_ = 0;
    float priority_ = UILayoutPriorityRequired;
    bool active_ = false;
};
