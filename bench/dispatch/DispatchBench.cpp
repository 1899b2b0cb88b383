// A cached message send beside a C++ virtual call and a direct call, in
// each state a site can be in (the message constant met other classes
// first, a method table changed after the site had cached), and a hooked
// method that calls its saved slot, in one run, so the ratios are measured
// on the same machine at the same moment. Each state has a message constant
// of its own, so the order the benchmarks run in cannot change the state.

#include "objc/Runtime.h"
#include "substrate/Hook.h"

#include <benchmark/benchmark.h>

namespace {

using namespace objc;

class Counter : public Object {
public:
    static Class* staticClass();
    int value = 0;
};

const Message<int(int)> addMessage{"add:"};

int addImp(id self, SEL, int amount) { return static_cast<Counter*>(self)->value += amount; }

Class* Counter::staticClass() {
    static Class* cls = defineClass<Counter>("BenchCounter", Object::staticClass(), [](Class* c) {
        addMethod(c, addMessage, &addImp);
        // Enough other selectors that the cache is a real table.
        for (int i = 0; i < 40; ++i) {
            const Message<int(int)> filler{"filler" + std::to_string(i) + ":"};
            addMethod(c, filler, &addImp);
        }
    });
    return cls;
}

struct VirtualBase {
    virtual ~VirtualBase() = default;
    virtual int add(int amount) = 0;
};
// Not inlined, like the implementation a send reaches, so both sides pay
// for a real call. Two implementations and a factory the optimiser cannot
// see through keep the call virtual: an optimising build otherwise knows
// the object's type and calls add directly.
struct VirtualCounter : VirtualBase {
    int value = 0;
    [[gnu::noinline]] int add(int amount) override;
};
int VirtualCounter::add(int amount) { return value += amount; }
struct OtherVirtualCounter : VirtualBase {
    int value = 0;
    [[gnu::noinline]] int add(int amount) override;
};
int OtherVirtualCounter::add(int amount) { return value -= amount; }
[[gnu::noipa]] std::unique_ptr<VirtualBase> makeVirtualCounter(bool other) {
    if (other) return std::make_unique<OtherVirtualCounter>();
    return std::make_unique<VirtualCounter>();
}

__attribute__((noinline)) int directAdd(Counter* counter, int amount) { return counter->value += amount; }

void BM_DirectCall(benchmark::State& state) {
    auto counter = make<Counter>();
    Counter* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    for (auto _ : state) benchmark::DoNotOptimize(directAdd(raw, 1));
}

void BM_VirtualCall(benchmark::State& state) {
    std::unique_ptr<VirtualBase> counter = makeVirtualCounter(state.range(0) != 0);
    VirtualBase* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    for (auto _ : state) benchmark::DoNotOptimize(raw->add(1));
}

// Runtime-only subclasses of the counter: receivers of other classes.
Class* counterKind(int index) {
    return Class::define("BenchCounterKind" + std::to_string(index), Counter::staticClass());
}

void sendInLoop(benchmark::State& state, const Message<int(int)>& message) {
    auto counter = make<Counter>();
    Counter* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    send(raw, message, 1);  // fills the site's record
    if (!message.dispatchesFromRecord(Counter::staticClass())) state.SkipWithError("the site keeps no record for its class");
    for (auto _ : state) benchmark::DoNotOptimize(send(raw, message, 1));
}

void BM_CachedSend(benchmark::State& state) {
    static const Message<int(int)> message{"add:"};
    sendInLoop(state, message);
}

// A one-class site whose message constant met receivers of other classes
// first, elsewhere: its class's record is not the first the site keeps.
void BM_CachedSendAfterOtherClasses(benchmark::State& state) {
    static const Message<int(int)> afterOne{"add:"};
    static const Message<int(int)> afterThree{"add:"};
    const Message<int(int)>& message = state.range(0) == 1 ? afterOne : afterThree;
    for (int i = 0; i < state.range(0); ++i) send(allocInit(counterKind(i)), message, 1);
    sendInLoop(state, message);
}

// A method table changed after the site had cached: the site's own method
// replaced, as hooking after first use does, by an implementation that
// alternates from run to run, so half the runs refill a new record and
// half revalidate the one they hold.
int addAgainImp(id self, SEL, int amount) { return static_cast<Counter*>(self)->value += amount; }
void BM_CachedSendAfterMethodChange(benchmark::State& state) {
    static const Message<int(int)> message{"add:"};
    static bool again = false;
    send(make<Counter>(), message, 1);  // the site caches before the change
    again = !again;
    Counter::staticClass()->replaceMethod(message.sel(), reinterpret_cast<IMP>(again ? &addAgainImp : &addImp),
                                          message.signature());
    sendInLoop(state, message);
}

// One site, receivers of two classes taking turns.
void BM_PolymorphicSend(benchmark::State& state) {
    static const Message<int(int)> message{"add:"};
    Ref<Object> first = make<Counter>();
    Ref<Object> second = allocInit(counterKind(0));
    Object* receivers[2] = {first.get(), second.get()};
    benchmark::DoNotOptimize(receivers);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(send(receivers[i++ & 1], message, 1));
}

// One site, receivers of more classes than a site keeps records for: the
// classes without a record go through their class caches.
void BM_MegamorphicSend(benchmark::State& state) {
    static const Message<int(int)> message{"add:"};
    constexpr int kinds = 8;
    std::vector<Ref<Object>> receivers;
    for (int i = 0; i < kinds; ++i) receivers.push_back(allocInit(counterKind(i)));
    benchmark::DoNotOptimize(receivers.data());
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(send(receivers[i++ % kinds], message, 1));
}

void BM_NilSend(benchmark::State& state) {
    Counter* nobody = nullptr;
    benchmark::DoNotOptimize(nobody);
    for (auto _ : state) benchmark::DoNotOptimize(send(nobody, addMessage, 1));
}

// A replaced method that calls the implementation it replaced, the way
// every hook of the module does: one send reaches the replacement, which
// calls the saved slot. The class owns the method, so the slot holds the
// implementation itself.
class HookedCounter : public Counter {
public:
    static Class* staticClass();
};
const Message<int(int)> hookedAdd{"hookedAdd:"};
substrate::Slot<int(int)> savedAdd;
int replacedAdd(id self, SEL cmd, int amount) { return savedAdd(self, cmd, amount) + 1; }

Class* HookedCounter::staticClass() {
    static Class* cls = defineClass<HookedCounter>("BenchHookedCounter", Counter::staticClass(),
                                                   [](Class* c) { addMethod(c, hookedAdd, &addImp); });
    return cls;
}

void BM_HookedSendCallingSlot(benchmark::State& state) {
    static bool hooked = substrate::MSHookMessageEx(HookedCounter::staticClass(), hookedAdd, &replacedAdd, &savedAdd);
    benchmark::DoNotOptimize(hooked);
    auto counter = make<HookedCounter>();
    HookedCounter* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    send(raw, hookedAdd, 1);
    for (auto _ : state) benchmark::DoNotOptimize(send(raw, hookedAdd, 1));
}

// The same over an inherited method: the replacement is added to the
// subclass and its slot looks the superclass's implementation up at every
// call, so that later changes to the superclass are followed.
class HookedHeir : public Counter {
public:
    static Class* staticClass();
};
substrate::Slot<int(int)> inheritedAdd;
int replacedInheritedAdd(id self, SEL cmd, int amount) { return inheritedAdd(self, cmd, amount) + 1; }

Class* HookedHeir::staticClass() {
    static Class* cls = defineClass<HookedHeir>("BenchHookedHeir", Counter::staticClass(), [](Class*) {});
    return cls;
}

void BM_HookedSendCallingInheritedSlot(benchmark::State& state) {
    static bool hooked = substrate::MSHookMessageEx(HookedHeir::staticClass(), addMessage, &replacedInheritedAdd, &inheritedAdd);
    benchmark::DoNotOptimize(hooked);
    auto counter = make<HookedHeir>();
    HookedHeir* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    send(raw, addMessage, 1);
    for (auto _ : state) benchmark::DoNotOptimize(send(raw, addMessage, 1));
}

} // namespace

BENCHMARK(BM_DirectCall);
BENCHMARK(BM_VirtualCall)->Arg(0);
BENCHMARK(BM_CachedSend);
BENCHMARK(BM_CachedSendAfterOtherClasses)->Arg(1)->Arg(3);
BENCHMARK(BM_CachedSendAfterMethodChange);
BENCHMARK(BM_PolymorphicSend);
BENCHMARK(BM_MegamorphicSend);
BENCHMARK(BM_NilSend);
BENCHMARK(BM_HookedSendCallingSlot);
BENCHMARK(BM_HookedSendCallingInheritedSlot);
BENCHMARK_MAIN();
