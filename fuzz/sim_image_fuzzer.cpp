// Boots arbitrary bytes as a Propeller image and, whatever the check says, runs the same bytes
// as PASM on every cog; each run is bounded by its step budget and must return.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "chip.h"

namespace {

constexpr uint64_t kBudget = 20'000;

void Expect(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckRun(const propeller_sim::RunResult& run) {
    Expect(run.steps <= kBudget);
    Expect(run.stop == propeller_sim::RunStop::kReachedTime || !run.message.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace propeller_sim;
    static Chip chip;
    const std::span<const uint8_t> bytes(data, size);

    const ImageCheck check = chip.LoadImage(bytes);
    if (check.ok) {
        Expect(check.header.pbase < check.header.vbase &&
               check.header.vbase + 8u <= check.header.dbase &&
               check.header.dcurr < HubMemory::kRamSize);
        CheckRun(chip.RunCycles(uint64_t{1} << 32, kBudget));
    } else {
        Expect(!check.message.empty());
        Expect(chip.RunningCogs() == 0);
    }

    chip.Reset();
    auto ram = chip.Hub().Ram();
    for (size_t i = 0; i < size && i < ram.size(); ++i) {
        ram[i] = data[i];
    }
    for (int cog = 0; cog < 8; ++cog) {
        chip.StartCog(cog, static_cast<uint32_t>(cog) * 64, static_cast<uint32_t>(cog) * 4);
    }
    CheckRun(chip.RunCycles(uint64_t{1} << 32, kBudget));
    return 0;
}
