/*
 * Exercises the object runtime: message dispatch, the class registry, allocation, deallocation,
 * weak references, associated values, and instance variables reached by name. The Animal and Dog
 * fixtures supply the inherited and overridden methods. Tests that add methods do so on a class
 * from freshClass, because classes last for the whole process and a changed fixture would affect
 * later tests. Lifetime tests put their objects in an inner block and check what remains after it
 * closes.
 */
#include "Fixtures.h"
#include "FreshClass.h"

#include <gtest/gtest.h>

#include <thread>

namespace fixtures {

// The pointer has a static type but no object, so the answer can come only from the message's
// return type: zero, an empty string, a null reference, or a struct with its four fields at zero.
TEST(Runtime, NilMessagingAnswersZeroOfEveryKind) {
    Animal* nobody = nullptr;
    EXPECT_EQ(send(nobody, legs), 0);
    EXPECT_EQ(send(nobody, speak), "");
    EXPECT_EQ(send(nobody, weight), 0.0);
    EXPECT_FALSE(send(nobody, isLoud));
    EXPECT_EQ(send(nobody, friendAccessor), nullptr);
    CGRectLike rect = send(nobody, frame);
    EXPECT_EQ(rect.x + rect.y + rect.w + rect.h, 0.0);
    send(nobody, setLegs, 3);  // no effect, no crash
    EXPECT_FALSE(respondsTo(nobody, speak));
}

TEST(Runtime, ClassRegistryAndClassTests) {
    Ref<Dog> dog = make<Dog>();
    EXPECT_EQ(objc_getClass("TestDog"), Dog::staticClass());
    EXPECT_EQ(NSClassFromString("NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(send(dog, msg::class_), Dog::staticClass());
    // A class object answers the class message with itself, so the same call works on an instance
    // and on its class.
    EXPECT_EQ(send(Dog::staticClass(), msg::class_), Dog::staticClass());
    EXPECT_TRUE(send(dog, msg::isKindOfClass, Animal::staticClass()));
    EXPECT_FALSE(send(dog, msg::isMemberOfClass, Animal::staticClass()));
    EXPECT_TRUE(send(dog, msg::isMemberOfClass, Dog::staticClass()));
    EXPECT_TRUE(send(dog, msg::respondsToSelector, legs.sel()));
    EXPECT_FALSE(send(dog, msg::respondsToSelector, weight.sel()));
    EXPECT_EQ(send(dog, speak), "woof");
    // The class argument names where the search starts from, and the search begins above it.
    // Passing Dog therefore skips "woof" and finds Animal's "...".
    EXPECT_EQ(sendSuper(dog, Dog::staticClass(), speak), "...");
}

// Only a class object is passed in, so the dynamic_cast is what proves that a real Dog was
// constructed and not a bare Object.
TEST(Runtime, AllocThroughTheClassBuildsTheRightObject) {
    Ref<Object> obj = allocInit(Dog::staticClass());
    ASSERT_NE(dynamic_cast<Dog*>(obj.get()), nullptr);
    EXPECT_EQ(obj->isa(), Dog::staticClass());
    // A runtime-only subclass is backed by its ancestor's C++ type.
    Class* puppy = freshClass("TestPuppy", Dog::staticClass());
    Ref<Object> pup = allocInit(puppy);
    EXPECT_NE(dynamic_cast<Dog*>(pup.get()), nullptr);
    EXPECT_EQ(object_getClass(pup), puppy);
    EXPECT_EQ(send(pup, speak), "woof");
}

// The counts a leak check reads: per class, and per class with its
// subclasses, back where they were once the objects are gone, whether
// made in C++ or through the class.
TEST(Runtime, LiveInstancesAreCountedPerClassAndKind) {
    // Counts are compared with a starting value, since other objects may already be alive. One
    // Animal and two Dogs add 1 and 2 to the exact counts and 3 to Animal's count with subclasses.
    // The last check in the block starts from Dog's exact count, so it also needs no instance of a
    // Dog subclass to be alive at that point.
    long animals = Animal::staticClass()->liveInstances(), dogs = Dog::staticClass()->liveInstances();
    long kind = Animal::staticClass()->liveInstancesOfKind();
    {
        Ref<Animal> animal = make<Animal>();
        Ref<Object> dog = Dog::staticClass()->createInstance();
        Ref<Dog> another = make<Dog>();
        EXPECT_EQ(Animal::staticClass()->liveInstances(), animals + 1);
        EXPECT_EQ(Dog::staticClass()->liveInstances(), dogs + 2);
        EXPECT_EQ(Animal::staticClass()->liveInstancesOfKind(), kind + 3);
        EXPECT_EQ(Dog::staticClass()->liveInstancesOfKind(), dogs + 2);
    }
    EXPECT_EQ(Animal::staticClass()->liveInstances(), animals);
    EXPECT_EQ(Animal::staticClass()->liveInstancesOfKind(), kind);
}

// A class may gain a selector once. The second attempt for testPaws is refused and the first
// implementation stays, so the message still answers 4. The unary plus turns the lambda into a
// plain function pointer.
TEST(Runtime, AddMethodOnlyWhereTheClassItselfLacksIt) {
    Class* cls = freshClass("TestAddRules", Dog::staticClass());
    const Message<int()> paws{"testPaws"};
    EXPECT_TRUE(addMethod(cls, paws, +[](id, SEL) { return 4; }));
    EXPECT_FALSE(addMethod(cls, paws, +[](id, SEL) { return 5; }));
    // Overriding an inherited method is allowed and only affects this class.
    EXPECT_TRUE(addMethod(cls, speak, +[](id, SEL) { return std::string("yip"); }));
    EXPECT_EQ(send(allocInit(cls), speak), "yip");
    EXPECT_EQ(send(make<Dog>(), speak), "woof");
    EXPECT_EQ(send(allocInit(cls), paws), 4);
}

// The wrong message shares the selector name legs but claims a double result. Calling an int
// function through that type would be undefined, so dispatch has to stop first. The pattern also
// fixes the order of the report: class, selector, the method's signature, then the caller's.
TEST(Runtime, SignatureMismatchStopsNamingClassSelectorAndSignatures) {
    Ref<Dog> dog = make<Dog>();
    const Message<double()> wrongLegs{"legs"};
    EXPECT_DEATH(send(dog, wrongLegs), "TestDog legs.*int\\(\\).*double\\(\\)");
    const Message<void()> unknown{"neverImplemented"};
    EXPECT_DEATH(send(dog, unknown), "unrecognized selector");
}

// Signatures treat object pointers and references of different classes alike, so a method taking
// an Animal can be called by code that knows only Object. Number types stay distinct: float and
// double must not match.
TEST(Runtime, ObjectPointersOfAnyClassShareTheIdSignature) {
    const Message<void(Animal*)> typed{"testTakeAnimal"};
    const Message<void(Object*)> untyped{"testTakeAnimal"};
    EXPECT_EQ(typed.signature(), untyped.signature());
    EXPECT_EQ(signatureOf<Ref<Dog>()>(), signatureOf<Ref<Object>()>());
    EXPECT_NE(signatureOf<void(float)>(), signatureOf<void(double)>());
}

// A weak reference does not keep the dog alive, so lock gives null once the block has released the
// only strong reference.
TEST(Runtime, WeakReferencesZeroWhenTheObjectGoes) {
    Weak<Dog> weak;
    {
        Ref<Dog> dog = make<Dog>();
        weak = dog;
        EXPECT_EQ(weak.lock().get(), dog.get());
    }
    EXPECT_EQ(weak.lock(), nullptr);
}

TEST(Runtime, DeallocRunsThroughDispatchAndMayMessageItself) {
    std::vector<std::string> journal;
    // The dealloc lambda has to become a plain function pointer and so cannot capture anything.
    // Static locals can be used without capture, which is why sink and cls are static and set
    // again on each run.
    static std::vector<std::string>* sink;
    sink = &journal;
    static Class* cls;
    cls = freshClass("TestNoisyDog", Dog::staticClass());
    addMethod(cls, msg::dealloc, +[](id self, SEL) {
        {
            // Messaging and retaining oneself during dealloc is allowed, as
            // long as the reference is gone before the root frees the object.
            Ref<Object> again(self);
            sink->push_back("noisy dealloc legs=" + std::to_string(send(again, legs)));
        }
        // Passing cls moves the search above the noisy class to Animal's dealloc. The journal
        // therefore holds the subclass entry first and "animal dealloc" second.
        sendSuper(self, cls, msg::dealloc);
    });
    Weak<Object> weak;
    {
        Ref<Object> dog = allocInit(cls);
        static_cast<Animal*>(dog.get())->journal = &journal;
        weak = dog;
    }
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "noisy dealloc legs=4");
    EXPECT_EQ(journal[1], "animal dealloc");
    EXPECT_EQ(weak.lock(), nullptr);
}

TEST(Runtime, AssociatedValuesAreReleasedWithTheirHost) {
    static const char key = 0;
    Weak<Object> weakValue;
    {
        Ref<Dog> host = make<Dog>();
        Ref<Object> value = make<Dog>();
        weakValue = value;
        objc_setAssociatedObject(host, &key, value, AssociationPolicy::RetainNonatomic);
        // Dropping the local reference leaves the association as the only owner. The value must
        // live on until the host goes at the end of the block.
        value = nullptr;
        EXPECT_NE(weakValue.lock(), nullptr);
        EXPECT_NE(objc_getAssociatedObject(host, &key), nullptr);
    }
    EXPECT_EQ(weakValue.lock(), nullptr);

    Ref<Dog> host = make<Dog>();
    Ref<Object> first = make<Dog>();
    objc_setAssociatedObject(host, &key, first, AssociationPolicy::RetainNonatomic);
    // Setting null removes the association and gives up its reference, so the count returns to the
    // 1 held by first.
    objc_setAssociatedObject(host, &key, nullptr, AssociationPolicy::RetainNonatomic);
    EXPECT_EQ(objc_getAssociatedObject(host, &key), nullptr);
    EXPECT_EQ(first->retainCount(), 1u);
}

// Access by name checks the type as well as the name. Reading the int _legs as a double gives no
// value instead of reinterpreted bytes, and a missing name or a null object is reported by an
// empty or false result.
TEST(Runtime, IvarsByNameWithMissingNamesDoingNothing) {
    Ref<Dog> dog = make<Dog>();
    EXPECT_EQ(object_getIvar<int>(dog, "_legs"), 4);
    EXPECT_TRUE(object_setIvar<int>(dog, "_legs", 3));
    EXPECT_EQ(send(dog, legs), 3);
    EXPECT_FALSE(object_getIvar<double>(dog, "_legs").has_value());  // wrong type
    EXPECT_FALSE(object_setIvar<int>(dog, "_tail", 1));
    EXPECT_FALSE(object_getIvar<int>(nullptr, "_legs").has_value());

    Ref<Object> pal = make<Animal>();
    EXPECT_TRUE(object_setIvarObject(dog, "_friend", pal));
    EXPECT_EQ(object_getIvarObject(dog, "_friend"), pal);
    EXPECT_EQ(object_getIvarObject(dog, "_enemy"), nullptr);
    EXPECT_FALSE(object_setIvarObject(dog, "_enemy", pal));
    // The _owner variable is a weak reference, set through the same call as the strong _friend. It
    // reads back because pal is still alive.
    EXPECT_TRUE(object_setIvarObject(dog, "_owner", pal));
    EXPECT_EQ(object_getIvarObject(dog, "_owner"), pal);
}

TEST(Runtime, KeyValueTriesTheAccessorThenTheIvar) {
    Ref<Dog> dog = make<Dog>();
    Ref<Object> pal = make<Animal>();
    dog->friend_ = pal;
    // "_friend" finds the ivar at the third ivar step; "friend" at the first.
    EXPECT_EQ(valueForKey(dog, "_friend"), pal);
    EXPECT_EQ(valueForKey(dog, "friend"), pal);
    Ref<Object> other = make<Animal>();
    Class* cls = freshClass("TestAccessorDog", Dog::staticClass());
    // The accessor returns the object itself while the ivar holds other, so the result shows which
    // of the two was used.
    addMethod(cls, friendAccessor, +[](id self, SEL) { return Ref<Object>(self); });
    Ref<Object> accessorDog = allocInit(cls);
    static_cast<Dog*>(accessorDog.get())->friend_ = other;
    EXPECT_EQ(valueForKey(accessorDog, "friend"), accessorDog);
    EXPECT_EQ(valueForKey(dog, "missing"), nullptr);
    // The fixtures define no setter method for this key, so the value is written to the _friend
    // ivar.
    EXPECT_TRUE(setValueForKey(dog, other, "friend"));
    EXPECT_EQ(dog->friend_, other);
    EXPECT_FALSE(setValueForKey(dog, other, "missing"));
}

// Four threads look up methods, build messages with the same fifty names and create weak
// references to one dog, so that they meet in the runtime's shared tables. The main thread's
// reference keeps the dog alive throughout.
TEST(Runtime, ConcurrentLookupsAndWeakReadsAreSafe) {
    Ref<Dog> dog = make<Dog>();
    std::vector<std::thread> threads;
    std::atomic<int> total{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                total += send(dog, legs);
                const Message<int()> fresh{"testFresh" + std::to_string(i % 50)};
                (void)respondsTo(dog, fresh);
                Weak<Dog> weak(dog);
                (void)weak.lock();
            }
        });
    // The threads use dog and total by reference, so they must finish before either goes away. The
    // sum is then 4 threads times 2000 rounds times 4 legs, 32000.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total.load(), 4 * 2000 * 4);
}

} // namespace fixtures
