// A send on a ValueSubject reaching 1 and 8 subscribers, against a plain loop over
// std::function callbacks doing the same work.
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"
#include "RatioReporter.h"

#include <functional>
#include <vector>

namespace {

// Measures the cost of handing one value to N receivers, first through a ValueSubject with N
// sinks, then through a vector of N std::function callbacks. Both sides run the same body: store
// the value in a shared sum and pass it to DoNotOptimize, so the stores cannot be dropped. Sent
// values rise from 1, so none repeats the one before it or the initial 0. The ratios pair runs by
// name and argument, so both benchmarks must be registered with the same arguments.
void ValueSubjectSend(benchmark::State& state) {
    zuvo::ValueSubject<long> subject(0);
    long sum = 0;
    std::vector<zuvo::AnyCancellable> handles;
    for (long i = 0; i < state.range(0); ++i) handles.push_back(subject.wrappedValue().sink([&](long v) {
        sum = v;
        benchmark::DoNotOptimize(sum);
    }));
    long next = 1;
    for (auto _ : state) {
        subject.send(next++);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}

// Built out of line so the compiler cannot see through the callbacks.
[[gnu::noipa]] std::vector<std::function<void(const long&)>> makeCallbacks(long count, long& sum) {
    std::vector<std::function<void(const long&)>> callbacks;
    // Each callback keeps a reference to the caller's sum, so that variable must outlive the
    // returned vector.
    for (long i = 0; i < count; ++i) callbacks.emplace_back([&sum](const long& v) {
        sum = v;
        benchmark::DoNotOptimize(sum);
    });
    return callbacks;
}

void CallbackLoop(benchmark::State& state) {
    long sum = 0;
    auto callbacks = makeCallbacks(state.range(0), sum);
    long next = 1;
    for (auto _ : state) {
        long value = next++;
        for (auto& callback : callbacks) callback(value);
        benchmark::ClobberMemory();
    }
    state.counters["callbacks"] = static_cast<double>(callbacks.size());
}

BENCHMARK(ValueSubjectSend)->Arg(1)->Arg(8);
BENCHMARK(CallbackLoop)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
    using zuvo::bench::Goal;
    return zuvo::bench::runWithRatios(argc, argv, {
        {.label = "ValueSubject send, 1 subscriber", .subject = "ValueSubjectSend/1", .baseline = "CallbackLoop/1",
         .goal = Goal::ratioAtMost(2), .baselineName = "std::function loop"},
        {.label = "ValueSubject send, 8 subscribers", .subject = "ValueSubjectSend/8", .baseline = "CallbackLoop/8",
         .goal = Goal::ratioAtMost(2), .baselineName = "std::function loop"},
    });
}
