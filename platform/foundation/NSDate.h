#pragma once
// NSDate: a moment, held as seconds since 1970 UTC. "Now" is the process
// clock's wall time, so it moves with the main run loop's virtual time.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

class NSDate : public objc::Object {
public:
    // Seconds from 1970-01-01 to the platform's reference date 2001-01-01.
    static constexpr double kReferenceDateSince1970 = 978307200.0;

    NSDate() = default;
    explicit NSDate(double secondsSince1970) : since1970_(secondsSince1970) {}
    static objc::Class* staticClass();

    static objc::Ref<NSDate> now();
    static objc::Ref<NSDate> withTimeIntervalSince1970(double seconds) { return objc::make<NSDate>(seconds); }
    static objc::Ref<NSDate> withTimeIntervalSinceReferenceDate(double seconds) {
        return objc::make<NSDate>(seconds + kReferenceDateSince1970);
    }

    double timeIntervalSince1970() const { return since1970_; }
    double timeIntervalSinceReferenceDate() const { return since1970_ - kReferenceDateSince1970; }

private:
    double since1970_ = 0;
};
