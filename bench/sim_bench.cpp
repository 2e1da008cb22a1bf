#include <benchmark/benchmark.h>

#include <cstdint>

#include "chip.h"

namespace {

using namespace propeller_sim;

constexpr double kChipHz = 80e6;
constexpr uint64_t kSliceCycles = 8'000'000;  // 100 ms of an 80 MHz chip per iteration

constexpr uint32_t Ins(uint32_t opcode, uint32_t effects, uint32_t d, uint32_t s) {
    return opcode << 26 | effects | 0xFu << 18 | d << 9 | s;
}
constexpr uint32_t kWr = 1u << 23;
constexpr uint32_t kImm = 1u << 22;
constexpr uint32_t kWz = 1u << 25;

// A cog's busy loop as drivers and user objects write them: arithmetic, a test, a hub read
// and write through PAR, and a DJNZ.
const uint32_t kWorkLoop[] = {
    Ins(0x28, kWr | kImm, 20, 100),  // 0: mov count, #100
    Ins(0x20, kWr | kImm, 21, 3),    // 1: add value, #3
    Ins(0x0B, kWr | kImm, 22, 1),    // 2: shl other, #1
    Ins(0x1B, kWr, 22, 21),          // 3: xor other, value
    Ins(0x18, kWz | kImm, 22, 1),    // 4: test other, #1 wz
    Ins(0x02, kWr, 23, 0x1F0),       // 5: rdlong mail, par
    Ins(0x02, 0, 21, 0x1F0),         // 6: wrlong value, par
    Ins(0x39, kWr | kImm, 20, 1),    // 7: djnz count, #1
    Ins(0x17, kImm, 0, 0),           // 8: jmp #0
};

void ReportSpeed(benchmark::State& state, uint64_t cycles) {
    state.counters["chip_speed"] =
        benchmark::Counter(static_cast<double>(cycles) / kChipHz, benchmark::Counter::kIsRate);
}

// The ratio to the chip's own speed: simulated seconds per host second ("chip_speed" 1/s
// means real time) with 1, 4 or 8 cogs running PASM flat out.
void BM_PasmBusyCogs(benchmark::State& state) {
    Chip chip;
    for (size_t i = 0; i < std::size(kWorkLoop); ++i) {
        chip.Hub().WriteLong(0x100 + 4 * static_cast<uint32_t>(i), kWorkLoop[i]);
    }
    const int cogs = static_cast<int>(state.range(0));
    for (int cog = 0; cog < cogs; ++cog) {
        chip.StartCog(cog, 0x100, 0x1000 + 4 * static_cast<uint32_t>(cog));
    }
    uint64_t cycles = 0;
    for (auto _ : state) {
        const RunResult run = chip.RunCycles(kSliceCycles, ~uint64_t{0});
        benchmark::DoNotOptimize(run.steps);
        cycles += kSliceCycles;
    }
    ReportSpeed(state, cycles);
}
BENCHMARK(BM_PasmBusyCogs)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// A GUI at rest: cogs waiting in WAITCNT for the next poll, which costs the host nothing.
void BM_PasmPollingCogs(benchmark::State& state) {
    const uint32_t poll[] = {
        Ins(0x28, kWr, 20, 0x1F1),  // 0: mov t, cnt
        Ins(0x20, kWr, 20, 21),     // 1: add t, period
        Ins(0x3E, kWr, 20, 21),     // 2: waitcnt t, period
        Ins(0x02, kWr, 23, 0x1F0),  // 3: rdlong mail, par
        Ins(0x17, kImm, 0, 2),      // 4: jmp #2
    };
    Chip chip;
    for (size_t i = 0; i < std::size(poll); ++i) {
        chip.Hub().WriteLong(0x100 + 4 * static_cast<uint32_t>(i), poll[i]);
    }
    for (int cog = 0; cog < 8; ++cog) {
        chip.StartCog(cog, 0x100, 0x1000);
        chip.Registers(cog)[21] = 80'000;  // a poll every millisecond
    }
    uint64_t cycles = 0;
    for (auto _ : state) {
        chip.RunCycles(kSliceCycles, ~uint64_t{0});
        cycles += kSliceCycles;
    }
    ReportSpeed(state, cycles);
}
BENCHMARK(BM_PasmPollingCogs)->Unit(benchmark::kMillisecond);

// OpenSpin's image of a busy Spin loop on cog 0:
//   PUB main | i, x
//     repeat
//       repeat i from 0 to 999
//         x += i * 3
//         if x & 1
//           x ^= $55
//       long[$7000] := x
const uint8_t kSpinLoopImage[] = {
    0x00, 0xB4, 0xC4, 0x04, 0x6F, 0x9A, 0x10, 0x00, 0x38, 0x00, 0x40, 0x00, 0x18, 0x00,
    0x4C, 0x00, 0x28, 0x00, 0x02, 0x00, 0x08, 0x00, 0x08, 0x00, 0x35, 0x65, 0x64, 0x37,
    0x21, 0xF4, 0x6A, 0x4C, 0x68, 0x36, 0xE8, 0x0A, 0x04, 0x38, 0x55, 0x6A, 0x4B, 0x35,
    0x39, 0x03, 0xE7, 0x66, 0x02, 0x6A, 0x68, 0x39, 0x70, 0x00, 0xC1, 0x04, 0x61, 0x32,
};

// The Spin interpreter flat out on cog 0, alone or beside PASM cogs working the hub.
void BM_SpinLoop(benchmark::State& state) {
    Chip chip;
    if (!chip.LoadImage(kSpinLoopImage).ok) {
        state.SkipWithError("the Spin loop image was refused");
        return;
    }
    for (size_t i = 0; i < std::size(kWorkLoop); ++i) {
        chip.Hub().WriteLong(0x6000 + 4 * static_cast<uint32_t>(i), kWorkLoop[i]);
    }
    for (int cog = 1; cog <= state.range(0); ++cog) {
        chip.StartCog(cog, 0x6000, 0x7100 + 4 * static_cast<uint32_t>(cog));
    }
    uint64_t cycles = 0;
    for (auto _ : state) {
        const RunResult run = chip.RunCycles(kSliceCycles, ~uint64_t{0});
        if (run.stop != RunStop::kReachedTime) {
            state.SkipWithError(run.message.c_str());
            return;
        }
        cycles += kSliceCycles;
    }
    ReportSpeed(state, cycles);
}
BENCHMARK(BM_SpinLoop)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
