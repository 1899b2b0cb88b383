// A cached message send beside a C++ virtual call and a direct call, in one
// run, so the ratios are measured on the same machine at the same moment.

#include "objc/Runtime.h"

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
// for a real call.
struct VirtualCounter final : VirtualBase {
    int value = 0;
    [[gnu::noinline]] int add(int amount) override;
};
int VirtualCounter::add(int amount) { return value += amount; }

__attribute__((noinline)) int directAdd(Counter* counter, int amount) { return counter->value += amount; }

void BM_DirectCall(benchmark::State& state) {
    auto counter = make<Counter>();
    Counter* raw = counter.get();
    benchmark::DoNotOptimize(raw);
    for (auto _ : state) benchmark::DoNotOptimize(directAdd(raw, 1));
}

void BM_VirtualCall(benchmark::State& state) {
    std::unique_ptr<VirtualBase> counter = std::make_unique<VirtualCounter>();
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

} // namespace

BENCHMARK(BM_DirectCall);
BENCHMARK(BM_VirtualCall);
BENCHMARK(BM_CachedSend);
BENCHMARK(BM_PolymorphicSend);
BENCHMARK(BM_NilSend);
BENCHMARK_MAIN();
