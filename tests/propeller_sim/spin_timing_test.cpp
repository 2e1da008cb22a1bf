// The cycles a Step reports follow the ROM interpreter: CNT differences a program measures
// around loops of common statements stay close to those of the ROM interpreter itself, as run
// (its PASM, cycle by cycle) in the console simulator spinsim.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinTiming, LoopsTakeAboutAsLongAsOnTheRomInterpreter) {
    struct Reference {
        const char* what;
        uint32_t rom_cycles;
    };
    const Reference references[] = {
        {"t := cnt, d := cnt", 368},
        {"100 x := y + z in repeat from-to", 144656},
        {"100 calls of a one-line method", 149504},
        {"100 x := y * z", 147904},
        {"100 x := y / z", 147904},
        {"100 results[5]++", 83904},
        {"bytemove of 1000 bytes", 33664},
        {"100 lookupz of four values", 287056},
    };
    SpinTestChip chip;
    const std::vector<uint32_t> measured = RunProgram(chip, "timing.binary", std::size(references));
    ASSERT_EQ(measured.size(), std::size(references));
    for (size_t i = 0; i < std::size(references); ++i) {
        const double ratio = static_cast<double>(measured[i]) / references[i].rom_cycles;
        EXPECT_GT(ratio, 0.8) << references[i].what << ": " << measured[i];
        EXPECT_LT(ratio, 1.25) << references[i].what << ": " << measured[i];
    }
}

}  // namespace
}  // namespace propeller_sim::test
