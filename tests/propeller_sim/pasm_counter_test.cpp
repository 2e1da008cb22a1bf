#include <gtest/gtest.h>

#include "chip.h"
#include "pasm_encoding.h"

namespace {

using namespace propeller_sim;
using namespace pasm_test;

// Pin 3 as the counter's A pin, driven by the cog itself; FRQA = 3; PHSA read twice, 4 clocks
// apart.
TEST(PasmCounters, PhaseAddsFrqOnClocksTheModeCounts) {
    struct Case {
        const char* name;
        uint32_t ctr;
        uint32_t outa;
        uint32_t added;  // between the two reads
    };
    const Case cases[] = {
        {"off", 0, 8, 0},
        {"nco", 0x10000000, 0, 12},
        {"duty", 0x18000000, 0, 12},
        {"pos detector, pin high", 0x20000003, 8, 12},
        {"pos detector, pin low", 0x20000003, 0, 0},
        {"neg detector, pin low", 0x30000003, 0, 12},
        {"pos edge without edges", 0x28000003, 8, 0},
        {"logic always", 0x7C000000, 0, 12},
        {"logic never", 0x40000000, 8, 0},
        {"logic A", 0x68000003, 8, 12},
    };
    Chip chip;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        chip.Reset();
        const uint32_t code[] = {Ins(kOr, kWr | kImm, kDira, 8),  Ins(kOr, kWr, kOuta, 21),
                                 Ins(kMov, kWr | kImm, kFrqa, 3), Ins(kMov, kWr, kCtra, 20),
                                 Ins(kMov, kWr, 10, kPhsa),       Ins(kMov, kWr, 11, kPhsa)};
        StartPasm(chip, 0, 0x100, code);
        chip.Registers(0)[20] = test.ctr;
        chip.Registers(0)[21] = test.outa;
        for (size_t i = 0; i < std::size(code); ++i) {
            StepOnce(chip);
        }
        EXPECT_EQ(chip.Registers(0)[11] - chip.Registers(0)[10], test.added);
        // Counting starts with the CTRA write, read 4 clocks later.
        EXPECT_EQ(chip.Registers(0)[10], test.added);
    }
}

// Writing PHSA sets the phase; as a destination PHSA reads the register RAM behind it.
TEST(PasmCounters, PhaseWritesAndTheShadowRegister) {
    Chip chip;
    const uint32_t code[] = {Ins(kMov, kWr | kImm, kFrqa, 1),   Ins(kMov, kWr, kCtra, 20),
                             Ins(kMov, kWr | kImm, kPhsa, 100), Ins(kMov, kWr, 10, kPhsa),
                             Ins(kAdd, kWr | kImm, kPhsa, 1),   Ins(kMov, kWr, 11, kPhsa)};
    StartPasm(chip, 0, 0x100, code);
    chip.Registers(0)[20] = 0x10000000;
    for (size_t i = 0; i < std::size(code); ++i) {
        StepOnce(chip);
    }
    EXPECT_EQ(chip.Registers(0)[10], 104u);
    // ADD read 100 from the shadow (not the running 108) and wrote 101 at its own clock.
    EXPECT_EQ(chip.Registers(0)[kPhsa], 101u);
    EXPECT_EQ(chip.Registers(0)[11], 105u);
}

}  // namespace
