#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "chip.h"

namespace {

using namespace propeller_sim;

std::vector<uint8_t> ReadImage(const std::string& name) {
    std::ifstream in(std::string(LUMORA_FIXTURES_DIR) + "/propeller_sim/spin/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t FindLong(const HubMemory& hub, uint32_t value) {
    for (uint32_t a = 0; a < HubMemory::kRamSize; a += 4) {
        if (hub.ReadLong(a) == value) {
            return a;
        }
    }
    return HubMemory::kRamSize;
}

// chip_boot.spin: Spin on cog 0 starts PASM and Spin cogs through the chip, uses a lock, waits
// 100 ms and waits for a pin another Spin cog drives; the values follow from the language (cognew
// gives the cog started, lockset the previous state as TRUE = -1 or FALSE = 0).
TEST(ChipBoot, CompiledProgramRunsItsCogsToTheEnd) {
    const std::vector<uint8_t> image = ReadImage("chip_boot.binary");
    Chip chip;
    const ImageCheck check = chip.LoadImage(image);
    ASSERT_TRUE(check.ok) << check.message;

    const RunResult run = chip.RunMilliseconds(1000, 2'000'000);

    EXPECT_EQ(run.stop, RunStop::kAllStopped) << run.message;
    const uint32_t marker = FindLong(chip.Hub(), 0xC41B0070);
    ASSERT_LT(marker, HubMemory::kRamSize);
    const struct {
        const char* what;
        uint32_t value;
    } expected[] = {
        {"cognew of PASM", 1},
        {"the PASM cog doubled the mailbox", 40},
        {"cognew of Spin", 2},
        {"the Spin cog squared 7", 49},
        {"locknew", 0},
        {"lockset of a clear lock", 0},
        {"lockset of a set lock", 0xFFFFFFFF},
        {"waitcnt waited 100 ms", 0xFFFFFFFF},
        {"waitpeq returned with the pin high", 1},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(chip.Hub().ReadLong(marker + 4 + 4 * static_cast<uint32_t>(i)), expected[i].value)
            << expected[i].what;
    }
    // The 100 ms passed in simulated time, waiting at no cost.
    EXPECT_GE(chip.Now(), 8'000'000u);
    EXPECT_LT(chip.Now(), 9'000'000u);
    EXPECT_LT(run.steps, 200'000u);
}

// A reboot loads the same image again: the program runs from the start.
TEST(ChipBoot, RebootStartsTheImageAgain) {
    Chip chip;
    ASSERT_TRUE(chip.LoadImage(ReadImage("chip_boot.binary")).ok);
    chip.RunMilliseconds(1000, 2'000'000);
    const uint32_t marker = FindLong(chip.Hub(), 0xC41B0070);
    ASSERT_LT(marker, HubMemory::kRamSize);
    chip.Reboot();
    EXPECT_EQ(chip.Hub().ReadLong(marker + 8), 0u);
    EXPECT_EQ(chip.Cog(0).kind, CogKind::kSpin);
    EXPECT_EQ(chip.RunMilliseconds(1000, 2'000'000).stop, RunStop::kAllStopped);
    EXPECT_EQ(chip.Hub().ReadLong(marker + 8), 40u);
}

// The Spin engine's cog and lock program (cogs.spin) on the whole chip, run in short slices as
// the designer runs it: cogs started by cognew and coginit, all eight in use, locks, waitpeq
// and waitpne on a pin another Spin cog drives, a PASM cognew, and the reboot at its end,
// which runs the program again.
TEST(ChipBoot, CogProgramRunsOnTheChipAndReboots) {
    Chip chip;
    ASSERT_TRUE(chip.LoadImage(ReadImage("cogs.binary")).ok);
    const uint32_t marker = FindLong(chip.Hub(), 0x5EA7C0DE);
    ASSERT_LT(marker, HubMemory::kRamSize);
    const auto result = [&](uint32_t i) { return chip.Hub().ReadLong(marker + 4 + 4 * i); };
    constexpr uint32_t kLast = 23;  // the count of results, stored last

    int completed = 0;
    bool cleared = false;
    for (int slice = 0; slice < 2000 && completed < 2; ++slice) {
        const RunResult run = chip.RunCycles(2000, 100'000);
        ASSERT_EQ(run.stop, RunStop::kReachedTime) << run.message;
        if (completed == 1 && result(kLast) == 0) {
            cleared = true;
        }
        if (result(kLast) != kLast) {
            continue;
        }
        if (completed == 0 || cleared) {
            ++completed;
            const struct {
                uint32_t index;
                uint32_t value;
                const char* what;
            } expected[] = {
                {1, 1, "cognew of a Spin method"},
                {2, 135, "worker(5, 7) on cog 1"},
                {3, 512, "worker(3, 4) on cog 5"},
                {6, 7, "seven cogs beside cog 0"},
                {7, 0xFFFFFFFF, "none free"},
                {8, 0, "locknew"},
                {11, 0xFFFFFFFF, "lockset of a set lock"},
                {16, 1, "waitpeq returned with the pin high"},
                {17, 0, "waitpne returned with the pin low"},
                {18, 1, "cognew of PASM"},
            };
            for (const auto& e : expected) {
                EXPECT_EQ(result(e.index), e.value) << e.what << " (run " << completed << ")";
            }
        }
    }
    EXPECT_EQ(completed, 2) << "the reboot ran the program again";
}

}  // namespace
