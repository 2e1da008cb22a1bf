// Cog and lock calls: Spin methods started by cognew and coginit with their parameters,
// cogid, cogstop of another cog and of itself, a first method returning, running out of cogs,
// the locks, waitcnt, waitpeq and waitpne on a pin another cog drives, a PASM cognew, clkset
// and reboot.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinCogs, CogLockAndWaitCallsFollowTheLanguage) {
    const std::vector<Expected> table = {
        {"cogid of the boot cog", 0},
        {"cognew of a Spin method takes the first free cog", 1},
        {"worker(5, 7) on cog 1: 35 + 100", 135},
        {"coginit(5, worker(3, 4)): 12 + 500", 512},
        {"a stopped cog counts no more", 0xFFFFFFFF},
        {"a cog that stopped itself is free again", 0xFFFFFFFF},
        {"seven cogs start beside the boot cog", 7},
        {"the eighth cognew finds none free", 0xFFFFFFFF},
        {"locknew gives the lowest free lock", 0},
        {"locknew again", 1},
        {"lockset of a clear lock", 0},
        {"lockset of a set lock", 0xFFFFFFFF},
        {"lockclr of a set lock", 0xFFFFFFFF},
        {"lockclr of a clear lock", 0},
        {"lockret(0) frees lock 0 for locknew", 0},
        {"waitcnt(t + 10000) returns at or after t + 10000, soon", 0xFFFFFFFF},
        {"waitpeq returns with the pin high", 1},
        {"waitpne returns with the pin low", 0},
        // The driver cog returned from its method and freed cog 1 before this cognew.
        {"cognew of PASM", 1},
    };
    SpinTestChip chip;
    const std::vector<uint32_t> results = ExpectResults(chip, "cogs.binary", table, 24);
    ASSERT_EQ(results.size(), 24u);
    ASSERT_EQ(chip.PasmStarts().size(), 1u);
    EXPECT_EQ(chip.PasmStarts()[0].cog, 1);
    EXPECT_EQ(chip.PasmStarts()[0].code, results[19]) << "the PASM code at @pasm";
    EXPECT_EQ(chip.PasmStarts()[0].par, results[20]) << "PAR is @parblk";
    EXPECT_EQ(results[21], 0x6Fu) << "clkset wrote the mode byte";
    EXPECT_EQ(results[22], 80'000'000u) << "clkset wrote the frequency";
    EXPECT_EQ(results[23], 23u) << "n counts the results";
    EXPECT_EQ(chip.ClockModes(), std::vector<uint8_t>{0x6F});
    EXPECT_TRUE(chip.Rebooted());
}

}  // namespace
}  // namespace propeller_sim::test
