#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/new_application.h"
#include "preview/preview_script.h"
#include "simulate/simulated_app.h"

namespace {

using namespace lumora;

// An application compiled with the bridges, as the simulator tests use it.
std::vector<std::uint8_t> CommittedImage(const char* name = "new_application") {
    std::ifstream in(std::string(LUMORA_FIXTURES_DIR) + "/simulator/" + name + ".binary",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Simulated seconds per host second (wall clock, so a busy machine shows): 1.0 runs as fast
// as the chip at its clock.
void ReportChipSpeed(benchmark::State& state, std::uint64_t cycles, std::uint32_t frequency) {
    state.counters["x_chip"] =
        benchmark::Counter(static_cast<double>(cycles) / frequency, benchmark::Counter::kIsRate);
    state.counters["sim_ms_per_run"] = benchmark::Counter(
        1000.0 * static_cast<double>(cycles) / frequency, benchmark::Counter::kAvgIterations);
}

void BM_NewApplicationStartUp(benchmark::State& state) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    const std::vector<std::uint8_t> image = CommittedImage();
    std::uint64_t cycles = 0;
    std::uint32_t frequency = 1;
    for (auto _ : state) {
        SimulatedApp app(doc, MakePropellerChip());
        if (!app.Start(image).empty() || !app.RunUntilIdle().empty()) {
            state.SkipWithError("the new application did not start");
            return;
        }
        cycles += app.SimulatedCycles();
        frequency = app.ClockFrequency();
    }
    ReportChipSpeed(state, cycles, frequency);
}
BENCHMARK(BM_NewApplicationStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// One click on the check box, from the button going down to the program waiting again.
void BM_CheckBoxClickLoop(benchmark::State& state) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    SimulatedApp app(doc, MakePropellerChip());
    if (!app.Start(CommittedImage()).empty() || !app.RunUntilIdle().empty()) {
        state.SkipWithError("the new application did not start");
        return;
    }
    const std::vector<PreviewEvent> click = ParsePreviewScript("move 16 21; down; up").events;
    const std::uint64_t before = app.SimulatedCycles();
    for (auto _ : state) {
        for (const PreviewEvent& event : click) {
            app.Deliver(event);
        }
        if (!app.RunUntilIdle().empty()) {
            state.SkipWithError("the click did not finish");
            return;
        }
    }
    ReportChipSpeed(state, app.SimulatedCycles() - before, app.ClockFrequency());
}
BENCHMARK(BM_CheckBoxClickLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the designer's run view while the program waits for input and a user object's PASM
// cog counts in a tight loop beside it (the screen reader sees the new application's bitmaps,
// which this image shares).
void BM_FramesBesideABusyPasmCog(benchmark::State& state) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    SimulatedApp app(doc, MakePropellerChip());
    if (!app.Start(CommittedImage("handler_application")).empty() || !app.RunUntilIdle().empty()) {
        state.SkipWithError("the application did not start");
        return;
    }
    const std::uint64_t before = app.SimulatedCycles();
    for (auto _ : state) {
        if (!app.RunFor(1000.0 / 60).empty()) {
            state.SkipWithError("the program stopped");
            return;
        }
        benchmark::DoNotOptimize(app.Screen());
    }
    ReportChipSpeed(state, app.SimulatedCycles() - before, app.ClockFrequency());
}
BENCHMARK(BM_FramesBesideABusyPasmCog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
