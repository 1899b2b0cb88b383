#pragma once
// What the dashboard's presented controllers ask of the lock screen's
// look: an appearance collects components (for example "hide the date
// view's subtitle"), and the dashboard applies what it collected.

#include "simhost/media/MediaMessages.h"

#include "foundation/NSArray.h"

#include <string>

class SBDashBoardComponent : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<SBDashBoardComponent> with(std::string identifier, bool hidden, double alpha);

    const std::string& identifier() const { return identifier_; }
    bool hidden() const { return hidden_; }
    double alpha() const { return alpha_; }

private:
    std::string identifier_;
    bool hidden_ = false;
    double alpha_ = 1;
};

class SBDashBoardAppearance : public objc::Object {
public:
    static objc::Class* staticClass();

    void addComponent(objc::id component);
    objc::Ref<NSArray> components() const { return components_; }

    SBDashBoardAppearance();

private:
    objc::Ref<NSMutableArray> components_;
};
