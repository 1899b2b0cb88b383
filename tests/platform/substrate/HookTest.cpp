/*
 * Checks that replacing a method takes effect on the next send, and that the code it replaced can
 * still be reached. The Hooking tests install a function with MSHookMessageEx and call the earlier
 * behaviour through a Slot, which the hook fills before the replacement runs. The MessageSites
 * tests send one Message constant to many runtime-made classes and ask it which of them it holds a
 * dispatch record for. Implementations return distinct strings, so a wrong or stale dispatch shows
 * up as a wrong answer.
 */
#include "substrate/Hook.h"

#include "../objc/Fixtures.h"
#include "../objc/FreshClass.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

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

// At namespace scope because the replacement is a plain function pointer and cannot capture its
// slot.
Slot<std::string()> inheritedSlot;
std::string hookedGreet(id self, SEL cmd) { return "[" + inheritedSlot(self, cmd) + "]"; }

// For a class that has the method itself. hookedOwnSpeak also serves the refused hooks below,
// where it must not get installed.
Slot<std::string()> ownSlot;
std::string hookedOwnSpeak(id self, SEL cmd) { return ownSlot(self, cmd) + "!"; }
} // namespace

TEST(Hooking, InheritedMethodSlotCallsTheSuperclassEveryTime) {
    Class* base = freshGreeterBase();
    Class* child = freshClass("TestGreeterChild", base);
    // The child has no greet of its own, so there is no implementation of the child's to save; the
    // slot has to reach the superclass.
    ASSERT_TRUE(MSHookMessageEx(child, greet, &hookedGreet, &inheritedSlot));
    EXPECT_EQ(send(allocInit(child), greet), "[hello]");
    // The superclass is untouched and later changes to it are followed.
    EXPECT_EQ(send(allocInit(base), greet), "hello");
    // The slot was filled while the base still said "hello". The answer "[hi]" shows that it looks
    // the superclass method up on each call instead of keeping a pointer from hooking time.
    base->replaceMethod(greet.sel(), reinterpret_cast<IMP>(&otherBaseGreet), greet.signature());
    EXPECT_EQ(send(allocInit(child), greet), "[hi]");
}

TEST(Hooking, OwnMethodSlotReceivesTheOldImplementation) {
    Class* cls = freshClass("TestHookedDog", Dog::staticClass());
    // Added before the hook, so that the slot gets "arf" and not the "woof" inherited from Dog.
    // The unary plus turns the lambda into a function pointer.
    addMethod(cls, speak, +[](id, SEL) { return std::string("arf"); });
    ASSERT_TRUE(MSHookMessageEx(cls, speak, &hookedOwnSpeak, &ownSlot));
    EXPECT_EQ(send(allocInit(cls), speak), "arf!");
}

TEST(Hooking, MissingClassOrSelectorIsALoggedNoOpAndTheSlotAnswersZero) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so the previous one has to be put back before the test
    // returns. The checks in between are EXPECTs, which do not leave the test early.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Slot<std::string()> slot;
    EXPECT_FALSE(MSHookMessageEx(objc_getClass("NoSuchHostClass"), speak, &hookedOwnSpeak, &slot));
    const Message<std::string()> absent{"testAbsentSelector"};
    // Here the class exists and the selector is what is missing; the call above fails on the
    // class. Each refusal logs one line, hence two.
    EXPECT_FALSE(MSHookMessageEx(Dog::staticClass(), absent, &hookedOwnSpeak, &slot));
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(slot.isSet());
    // An unset slot returns an empty value of its return type, here an empty string, instead of
    // calling through nothing.
    EXPECT_EQ(slot(nullptr, absent.sel()), "");
}

TEST(Hooking, AReplacementOfAnotherSignatureIsRefused) {
    const Message<double()> wrongSpeak{"speak"};
    // The death test runs the call in a child process, so Dog keeps its speak in this one. The
    // pattern wants the message to name the selector and, after it, a std:: type.
    EXPECT_DEATH(MSHookMessageEx(Dog::staticClass(), wrongSpeak, +[](id, SEL) { return 1.0; }, static_cast<Slot<double()>*>(nullptr)),
                 "speak.*std::");
}

TEST(Hooking, HookingFlushesCachedDispatch) {
    Class* cls = freshClass("TestCachedDog", Dog::staticClass());
    Ref<Object> dog = allocInit(cls);
    EXPECT_EQ(send(dog, speak), "woof");  // now cached
    // Static so that the lambda can use it without a capture; with a capture it would not convert
    // to a function pointer. The send before the hook matters: without it nothing would be cached
    // to go stale.
    static Slot<std::string()> slot;
    MSHookMessageEx(cls, speak, +[](id self, SEL cmd) { return "<" + slot(self, cmd) + ">"; }, &slot);
    EXPECT_EQ(send(dog, speak), "<woof>");
}

namespace {
// Classes that each answer with an implementation of their own, so a send
// that reached another class's implementation gives another answer.
template <int N>
std::string answerKind(id, SEL) { return "kind" + std::to_string(N); }
template <int... N>
constexpr std::array<Message<std::string()>::Imp, sizeof...(N)> kindAnswers(std::integer_sequence<int, N...>) {
    // Expands to the addresses of answerKind<0>, answerKind<1> and so on, one for each number in
    // the sequence.
    return {&answerKind<N>...};
}
// Eight entries, so kinds() can be asked for at most 8 classes; it indexes this table without a
// check.
constexpr auto kindAnswer = kindAnswers(std::make_integer_sequence<int, 8>());

std::string answerOne(id, SEL) { return "one"; }
std::string answerTwo(id, SEL) { return "two"; }
std::string answerThree(id, SEL) { return "three"; }

// Runtime-only subclasses of Animal, the i-th answering "kind<i>".
std::vector<Class*> kinds(const std::string& prefix, const Message<std::string()>& message, int count) {
    // Entry i of the result answers "kind<i>", which lets tests compare with kindName(i). Each
    // test passes its own prefix, so class names do not clash between tests.
    std::vector<Class*> classes;
    for (int i = 0; i < count; ++i) {
        classes.push_back(Class::define(prefix + std::to_string(i), Animal::staticClass()));
        addMethod(classes.back(), message, kindAnswer[i]);
    }
    return classes;
}
std::string kindName(int i) { return "kind" + std::to_string(i); }
} // namespace

// A literal message constant stays constant-initialised, records and all:
// a load-time constructor in any library may send through one.
constinit const Message<std::string()> speakAtLoadTime{"speak"};

TEST(MessageSites, ALiteralConstantSendsBeforeAnythingResolvedIt) {
    // The constant is used nowhere else, so this is the first send through it.
    EXPECT_EQ(send(allocInit(Dog::staticClass()), speakAtLoadTime), "woof");
}

TEST(MessageSites, ASiteAnswersEveryClassItMeetsInAnyOrder) {
    const Message<std::string()> name{std::string_view("testKindName")};
    std::vector<Class*> classes = kinds("TestKind", name, 7);
    std::vector<Ref<Object>> objects;
    for (Class* kind : classes) objects.push_back(allocInit(kind));
    // More classes than the site keeps records for, met in a shuffled,
    // repeating order: the ones past its records go through their class
    // caches and still answer right.
    const int order[] = {3, 0, 3, 6, 1, 0, 5, 2, 4, 6, 3, 1, 0, 2, 5, 4};
    // Every class occurs at least twice in the order, and the rounds repeat it, so both first
    // meetings and later sends are checked.
    for (int round = 0; round < 3; ++round)
        for (int index : order) EXPECT_EQ(send(objects[index], name), kindName(index));
    int withRecords = 0;
    // Adds 1 for each class that holds a record. With 7 classes met, the total must equal the
    // site's capacity: full, and not beyond it.
    for (Class* kind : classes) withRecords += name.dispatchesFromRecord(kind);
    EXPECT_EQ(withRecords, static_cast<int>(Message<std::string()>::kSiteClasses));
    EXPECT_TRUE(name.dispatchesFromRecord(classes[3]));  // the first it met
    // This message was not sent to a Dog, so no record can exist for it.
    EXPECT_FALSE(name.dispatchesFromRecord(Dog::staticClass()));
}

TEST(MessageSites, AChangeAfterFirstUseIsSeenAtOnceAndOnlyWhereItApplies) {
    // Each case: a parent and two children, one site that has cached all
    // three, one change, and what each then answers.
    struct Case {
        const char* what;
        // Decides what the child answers before the change: "child" with a method of its own,
        // "parent" when it inherits.
        bool childOwnsMethod;
        // A plain function pointer, so the cases' lambdas capture nothing and get all they need as
        // arguments.
        void (*change)(Class* parent, Class* child, SEL sel, const Signature* signature);
        const char* parentAnswer;
        const char* childAnswer;
    };
    const Case cases[] = {
        {"the child's own method replaced", true,
         [](Class*, Class* child, SEL sel, const Signature* sig) {
             child->replaceMethod(sel, reinterpret_cast<IMP>(&answerOne), sig);
         },
         "parent", "one"},
        {"the inherited method replaced on the parent", false,
         [](Class* parent, Class*, SEL sel, const Signature* sig) {
             parent->replaceMethod(sel, reinterpret_cast<IMP>(&answerTwo), sig);
         },
         "two", "two"},
        {"an override added to the child over the inherited one", false,
         [](Class*, Class* child, SEL sel, const Signature* sig) {
             child->addMethod(sel, reinterpret_cast<IMP>(&answerThree), sig);
         },
         "parent", "three"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string prefix = "TestChange" + std::to_string(index++);
        // Made anew for each case, so no record carries over from the one before.
        const Message<std::string()> site{std::string_view("testAnswer")};
        Class* parent = Class::define(prefix + "Parent", Animal::staticClass());
        addMethod(parent, site, +[](id, SEL) { return std::string("parent"); });
        Class* child = Class::define(prefix + "Child", parent);
        Class* sibling = Class::define(prefix + "Sibling", parent);
        addMethod(sibling, site, +[](id, SEL) { return std::string("sibling"); });
        if (c.childOwnsMethod) addMethod(child, site, +[](id, SEL) { return std::string("child"); });
        Ref<Object> p = allocInit(parent), k = allocInit(child), s = allocInit(sibling);
        // These three sends must come before the change. Without them the later sends would be
        // first lookups, and a stale record could not show.
        EXPECT_EQ(send(k, site), c.childOwnsMethod ? "child" : "parent");
        EXPECT_EQ(send(p, site), "parent");
        EXPECT_EQ(send(s, site), "sibling");
        c.change(parent, child, site.sel(), site.signature());
        EXPECT_EQ(send(k, site), c.childAnswer);
        EXPECT_EQ(send(p, site), c.parentAnswer);
        // The sibling has its own method, so even a replacement on the parent must leave its
        // answer alone.
        EXPECT_EQ(send(s, site), "sibling");
    }
}

TEST(MessageSites, RecordsRefillAfterAMethodTableChange) {
    const Message<std::string()> name{std::string_view("testRefillName")};
    // The qualification is needed because the local variable of the same name already hides the
    // function in its own initialiser.
    std::vector<Class*> kinds = fixtures::kinds("TestRefill", name, 8);
    Ref<Object> first = allocInit(kinds[0]), second = allocInit(kinds[1]);
    send(first, name);
    send(second, name);
    ASSERT_TRUE(name.dispatchesFromRecord(kinds[0]) && name.dispatchesFromRecord(kinds[1]));

    // A change anywhere makes every record doubtful; each refills on its
    // class's next send, answering as before.
    addMethod(Class::define("TestRefillElsewhere", Object::staticClass()), name, &answerOne);
    EXPECT_FALSE(name.dispatchesFromRecord(kinds[0]));
    EXPECT_FALSE(name.dispatchesFromRecord(kinds[1]));
    EXPECT_EQ(send(first, name), "kind0");
    EXPECT_TRUE(name.dispatchesFromRecord(kinds[0]));
    // Refilling is per class: the send to the first object renewed its record but not this one.
    EXPECT_FALSE(name.dispatchesFromRecord(kinds[1]));
    EXPECT_EQ(send(second, name), "kind1");
    EXPECT_TRUE(name.dispatchesFromRecord(kinds[1]));

    // Fill the site, change a method, then meet only new classes: records
    // left stale by classes that do not come back are taken over.
    for (int i = 2; i < 4; ++i) send(allocInit(kinds[i]), name);
    EXPECT_EQ(send(allocInit(kinds[5]), name), "kind5");  // one class too many: no record
    EXPECT_FALSE(name.dispatchesFromRecord(kinds[5]));
    // Makes the four records stale at once. Classes 4 to 7 then take them over one by one, and
    // class 7 answers "two" from its new method.
    kinds[7]->replaceMethod(name.sel(), reinterpret_cast<IMP>(&answerTwo), name.signature());
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(send(allocInit(kinds[i]), name), i == 7 ? "two" : kindName(i));
        EXPECT_TRUE(name.dispatchesFromRecord(kinds[i])) << i;
    }
    // Class 0 finds no stale record left to take, yet still gets the right answer without one.
    EXPECT_EQ(send(first, name), "kind0");
    EXPECT_FALSE(name.dispatchesFromRecord(kinds[0]));  // every record is taken by a current class
}

TEST(MessageSites, AHookInstalledWhileOtherThreadsSendIsSeenByAllOfThem) {
    const Message<std::string()> name{std::string_view("testRacedName")};
    std::vector<Class*> classes = kinds("TestRaced", name, 2);
    Class* hooked = classes[0];
    Class* other = classes[1];
    constexpr int threadCount = 4;
    std::atomic<int> sendsSoFar{0};
    std::atomic<bool> finalInstalled{false};
    std::atomic<int> wrongAnswers{0};
    // Sized before the threads start. Each thread writes only its own element and the main thread
    // reads after joining, so no lock is needed.
    std::vector<std::string> lastAnswers(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            Ref<Object> mine = allocInit(hooked), theirs = allocInit(other);
            auto check = [&] {
                std::string answer = send(mine, name);
                // Any of these may be seen while changes are under way, "three" included, since it
                // is installed before the flag is set. Another string means a send reached a wrong
                // implementation.
                if (answer != "kind0" && answer != "one" && answer != "two" && answer != "three") ++wrongAnswers;
                // This class is not changed, so its answer must hold throughout.
                if (send(theirs, name) != "kind1") ++wrongAnswers;
                ++sendsSoFar;
            };
            while (!finalInstalled.load(std::memory_order_acquire)) check();
            // The acquire load that ended the loop pairs with the release store below, so the last
            // replacement comes before this send and "three" is the one right answer.
            lastAnswers[t] = send(mine, name);
        });
    // Every thread is sending before the first change, and changes keep
    // coming while they do.
    while (sendsSoFar.load() < threadCount * 100) std::this_thread::yield();
    // Even rounds install "two" and odd ones "one", so each round really changes the method. The
    // final "three" differs from both and cannot be mistaken for a leftover.
    for (int i = 0; i < 200; ++i)
        hooked->replaceMethod(name.sel(), reinterpret_cast<IMP>(i % 2 ? &answerOne : &answerTwo), name.signature());
    hooked->replaceMethod(name.sel(), reinterpret_cast<IMP>(&answerThree), name.signature());
    finalInstalled.store(true, std::memory_order_release);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrongAnswers.load(), 0);
    for (const std::string& answer : lastAnswers) EXPECT_EQ(answer, "three");
}

} // namespace fixtures
