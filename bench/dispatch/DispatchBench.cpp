// A cached message send beside a C++ virtual call and a direct call, and a
// hooked method that calls its saved slot, in one run, so the ratios are
// measured on the same machine at the same moment.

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

void BM_CachedSend(benchmark::State& state) {
    auto counter = make<Counter>();
    Counter* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    send(raw, addMessage, 1);  // fills the cache
    for (auto _ : state) benchmark::DoNotOptimize(send(raw, addMessage, 1));
}

// One site, receivers of two classes: the site's own cache gives way to the
// class caches.
void BM_PolymorphicSend(benchmark::State& state) {
    static Class* other = Class::define("BenchOtherCounter", Counter::staticClass());
    Ref<Object> first = make<Counter>();
    Ref<Object> second = allocInit(other);
    Object* receivers[2] = {first.get(), second.get()};
    benchmark::DoNotOptimize(receivers);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(send(receivers[i++ & 1], addMessage, 1));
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
BENCHMARK(BM_PolymorphicSend);
BENCHMARK(BM_NilSend);
BENCHMARK(BM_HookedSendCallingSlot);
BENCHMARK(BM_HookedSendCallingInheritedSlot);
BENCHMARK_MAIN();
