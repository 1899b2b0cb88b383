#pragma once
// One row of the installation table: a host method the module replaces, or
// a method it adds. A row knows how to install itself; the owning file
// declares its rows next to the code of their behaviour, and the
// installation assembles them group by group.

#include "objc/Runtime.h"
#include "substrate/Hook.h"

#include <functional>
#include <string>
#include <vector>

namespace core {

enum class RowKind { Replaced, Added };

class HookRow {
public:
    // A replacement whose slot receives the host's implementation.
    template <class R, class... A>
    static HookRow replace(const char* className, const objc::Message<R(A...)>& msg,
                           typename objc::Message<R(A...)>::Imp replacement, substrate::Slot<R(A...)>* slot) {
        return HookRow(className, msg.sel(), RowKind::Replaced, [className, &msg, replacement, slot] {
            return substrate::MSHookMessageEx(objc::objc_getClass(className), msg, replacement, slot);
        });
    }

    // A method added where the class itself lacks it.
    template <class R, class... A>
    static HookRow add(const char* className, const objc::Message<R(A...)>& msg,
                       typename objc::Message<R(A...)>::Imp implementation) {
        return HookRow(className, msg.sel(), RowKind::Added, [className, &msg, implementation] {
            return objc::addMethod(objc::objc_getClass(className), msg, implementation);
        });
    }

    const std::string& className() const { return className_; }
    const char* selector() const { return objc::sel_getName(sel_); }
    RowKind kind() const { return kind_; }

    // The getter of an added property names the key its value is attached
    // under, so a tool can read the value without sending the getter.
    HookRow& storedUnder(const void* associationKey) {
        associationKey_ = associationKey;
        return *this;
    }
    const void* associationKey() const { return associationKey_; }

    // Installs the row; false (logged once) when the class or method is
    // missing or the class already has an added method.
    bool install() const;

private:
    HookRow(std::string className, objc::SEL sel, RowKind kind, std::function<bool()> install)
        : className_(std::move(className)), sel_(sel), kind_(kind), install_(std::move(install)) {}

    std::string className_;
    objc::SEL sel_;
    RowKind kind_;
    std::function<bool()> install_;
    const void* associationKey_ = nullptr;
};

using HookRows = std::vector<HookRow>;

// Appends `more` to `rows`, keeping the order the owner listed them in.
inline void append(HookRows& rows, HookRows more) {
    for (auto& row : more) rows.push_back(std::move(row));
}

} // namespace core
