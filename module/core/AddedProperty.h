#pragma once
// Per-object properties added to host classes: a value attached to each
// host object under a key unique to the property (the address of the
// property's own one-byte marker), retained and non-atomic, read and
// written through an added getter and setter. Setting absent removes the
// value; it goes away with its host object.
//
//     static const char kBatteryViewKey = 0;
//     core::objectProperty<&kBatteryViewKey>("SBFLockScreenDateView", qvl_batteryView, setQvl_batteryView)

#include "core/HookRow.h"
#include "foundation/NSValue.h"
#include "quartz/CGGeometry.h"

namespace core {

using ObjectGetter = objc::Message<objc::Ref<objc::Object>()>;
using ObjectSetter = objc::Message<void(objc::Object*)>;
using PointGetter = objc::Message<CGPoint()>;
using PointSetter = objc::Message<void(CGPoint)>;

template <const char* Key>
struct PropertyStorage {
    static objc::Ref<objc::Object> getObject(objc::id self, objc::SEL) { return objc::objc_getAssociatedObject(self, Key); }
    static void setObject(objc::id self, objc::SEL, objc::Object* value) {
        objc::objc_setAssociatedObject(self, Key, value, objc::AssociationPolicy::RetainNonatomic);
    }
    static CGPoint getPoint(objc::id self, objc::SEL) {
        objc::Ref<NSValue> boxed = objc::dynamic_ref_cast<NSValue>(objc::objc_getAssociatedObject(self, Key));
        return boxed ? boxed->get<CGPoint>() : CGPointZero;
    }
    static void setPoint(objc::id self, objc::SEL, CGPoint value) {
        objc::objc_setAssociatedObject(self, Key, NSValue::with(value), objc::AssociationPolicy::RetainNonatomic);
    }
};

// The getter and setter rows of an object property.
template <const char* Key>
HookRows objectProperty(const char* className, const ObjectGetter& getter, const ObjectSetter& setter) {
    return {HookRow::add(className, getter, &PropertyStorage<Key>::getObject).storedUnder(Key),
            HookRow::add(className, setter, &PropertyStorage<Key>::setObject)};
}

// The getter and setter rows of a point property, stored boxed; the getter
// answers the zero point while nothing is set.
template <const char* Key>
HookRows pointProperty(const char* className, const PointGetter& getter, const PointSetter& setter) {
    return {HookRow::add(className, getter, &PropertyStorage<Key>::getPoint).storedUnder(Key),
            HookRow::add(className, setter, &PropertyStorage<Key>::setPoint)};
}

} // namespace core
