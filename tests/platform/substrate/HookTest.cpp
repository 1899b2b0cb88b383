#include "substrate/Hook.h"

#include "../objc/Fixtures.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

namespace fixtures {

using substrate::MSHookMessageEx;
using substrate::Slot;

namespace {
const Message<std::string()> greet{"testGreet"};
std::string baseGreet(id, SEL) { return "hello"; }
std::string otherBaseGreet(id, SEL) { return "hi"; }

// A base greeting "hello", fresh for each run: the test replaces its method.
Class* freshGreeterBase() {
    Class* cls = freshClass("TestGreeterBase", Object::staticClass());
    addMethod(cls, greet, &baseGreet);
    return cls;
}

Slot<std::string()> inheritedSlot;
std::string hookedGreet(id self, SEL cmd) { return "[" + inheritedSlot(self, cmd) + "]"; }

Slot<std::string()> ownSlot;
std::string hookedOwnSpeak(id self, SEL cmd) { return ownSlot(self, cmd) + "!"; }
} // namespace

TEST(Hooking, InheritedMethodSlotCallsTheSuperclassEveryTime) {
    Class* base = freshGreeterBase();
    Class* child = freshClass("TestGreeterChild", base);
    ASSERT_TRUE(MSHookMessageEx(child, greet, &hookedGreet, &inheritedSlot));
    EXPECT_EQ(send(allocInit(child), greet), "[hello]");
    // The superclass is untouched and later changes to it are followed.
    EXPECT_EQ(send(allocInit(base), greet), "hello");
    base->replaceMethod(greet.sel(), reinterpret_cast<IMP>(&otherBaseGreet), greet.signature());
    EXPECT_EQ(send(allocInit(child), greet), "[hi]");
}

TEST(Hooking, OwnMethodSlotReceivesTheOldImplementation) {
    Class* cls = freshClass("TestHookedDog", Dog::staticClass());
    addMethod(cls, speak, +[](id, SEL) { return std::string("arf"); });
    ASSERT_TRUE(MSHookMessageEx(cls, speak, &hookedOwnSpeak, &ownSlot));
    EXPECT_EQ(send(allocInit(cls), speak), "arf!");
}

TEST(Hooking, MissingClassOrSelectorIsALoggedNoOpAndTheSlotAnswersZero) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Slot<std::string()> slot;
    EXPECT_FALSE(MSHookMessageEx(objc_getClass("NoSuchHostClass"), speak, &hookedOwnSpeak, &slot));
    const Message<std::string()> absent{"testAbsentSelector"};
    EXPECT_FALSE(MSHookMessageEx(Dog::staticClass(), absent, &hookedOwnSpeak, &slot));
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(slot.isSet());
    EXPECT_EQ(slot(nullptr, absent.sel()), "");
}

TEST(Hooking, AReplacementOfAnotherSignatureIsRefused) {
    const Message<double()> wrongSpeak{"speak"};
    EXPECT_DEATH(MSHookMessageEx(Dog::staticClass(), wrongSpeak, +[](id, SEL) { return 1.0; }, static_cast<Slot<double()>*>(nullptr)),
                 "speak.*std::");
}

TEST(Hooking, HookingFlushesCachedDispatch) {
    Class* cls = freshClass("TestCachedDog", Dog::staticClass());
    Ref<Object> dog = allocInit(cls);
    EXPECT_EQ(send(dog, speak), "woof");  // now cached
    static Slot<std::string()> slot;
    MSHookMessageEx(cls, speak, +[](id self, SEL cmd) { return "<" + slot(self, cmd) + ">"; }, &slot);
    EXPECT_EQ(send(dog, speak), "<woof>");
}

} // namespace fixtures
