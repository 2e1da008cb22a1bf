/*
 * Checks PASM hub instructions on the simulated chip: the hub reads and their write forms (WR
 * picks the read), the hub-window wait before a hub access, the lock operations, COGINIT, COGSTOP
 * and CLKSET. Each test places hand-assembled longs with StartPasm and seeds cog registers once
 * the cog is started. It then advances one instruction at a time with StepOnce, or further with
 * RunUntil or RunCycles, and inspects registers, flags, hub RAM and cog state. Table-driven tests
 * call Reset before every case, so each case begins from a reset chip.
 */
#include <gtest/gtest.h>

#include "chip.h"
#include "pasm_encoding.h"

namespace {

using namespace propeller_sim;
using namespace pasm_test;

// One hub access run as a single instruction; the expected register and long $200 show whether it
// read or wrote. The byte order is little-endian: writing word $CCDD at $202 replaces the upper
// half of $12345678, giving $CCDD5678, and byte $FF at $201 gives $1234FF78.
struct HubCase {
    const char* name;
    uint32_t instruction;  // on register 10 (value) and register 11 (hub address)
    uint32_t value;
    uint32_t address;
    // Register 10 afterwards: unchanged for a write, the value read for a read. RDWORD at $203
    // ignores bit 0 and returns the word at $202, $1234.
    uint32_t register_after;
    uint32_t long_at_200_after;  // hub long $200, which starts as $12345678
    bool z_after;
};

// Addresses are aligned and wrapped before the access: $203 reads the long at $200, and $10201
// reads the byte at $201 ($56). A write to $8000 leaves both register 10 and long $200 as they
// were.
const HubCase kHubCases[] = {
    {"wrlong", Ins(kRdLong, kWz, 10, 11), 0x11223344, 0x200, 0x11223344, 0x11223344, false},
    {"wrword takes the low word", Ins(kRdWord, 0, 10, 11), 0xAABBCCDD, 0x202, 0xAABBCCDD,
     0xCCDD5678, false},
    {"wrbyte takes the low byte", Ins(kRdByte, 0, 10, 11), 0x1FF, 0x201, 0x1FF, 0x1234FF78, false},
    {"rdlong drops the low address bits", Ins(kRdLong, kWr | kWz, 10, 11), 0, 0x203, 0x12345678,
     0x12345678, false},
    {"rdword", Ins(kRdWord, kWr | kWz, 10, 11), 0, 0x203, 0x1234, 0x12345678, false},
    {"rdbyte wraps at 64 KB", Ins(kRdByte, kWr | kWz, 10, 11), 0, 0x10201, 0x56, 0x12345678, false},
    {"rdlong of zero sets Z", Ins(kRdLong, kWr | kWz, 10, 11), 7, 0x300, 0, 0x12345678, true},
    {"rom ignores writes", Ins(kRdLong, kWz, 10, 11), 0x55, 0x8000, 0x55, 0x12345678, true},
};

// Each case starts from a reset chip with long $200 set to $12345678 and puts the one instruction
// at hub $100 on cog 0. Registers 10 and 11 are seeded after the start and before the single step.
TEST(PasmHub, ReadsAndWrites) {
    Chip chip;
    for (const HubCase& test : kHubCases) {
        SCOPED_TRACE(test.name);
        chip.Reset();
        chip.Hub().WriteLong(0x200, 0x12345678);
        const uint32_t code[] = {test.instruction};
        StartPasm(chip, 0, 0x100, code);
        chip.Registers(0)[10] = test.value;
        chip.Registers(0)[11] = test.address;
        StepOnce(chip);
        EXPECT_EQ(chip.Registers(0)[10], test.register_after);
        EXPECT_EQ(chip.Hub().ReadLong(0x200), test.long_at_200_after);
        EXPECT_EQ(chip.Pasm(0).Z(), test.z_after);
    }
}

// Cog n has the hub at clocks 2n (mod 16); a cog starts 8208 clocks (a multiple of 16) after
// the start, so each NOP before the hub instruction moves it 4 clocks past cog 0's window.
struct WindowCase {
    int cog;
    int nops;
    // Clocks of the hub instruction alone, which is 8 plus the wait to the cog's window: 8 +
    // ((2*cog - 4*nops) mod 16). For example, cog 3 after two NOPs starts at 8 (mod 16), its
    // window is at 6, so it waits 14 and takes 22.
    uint32_t cycles;
};
const WindowCase kWindowCases[] = {
    {0, 0, 8}, {0, 1, 20}, {0, 2, 16}, {0, 3, 12}, {1, 0, 10}, {3, 2, 22}, {7, 0, 22}, {4, 2, 8},
};

TEST(PasmHub, InstructionsWaitForTheCogsWindow) {
    Chip chip;
    for (const WindowCase& test : kWindowCases) {
        SCOPED_TRACE("cog " + std::to_string(test.cog) + ", nops " + std::to_string(test.nops));
        chip.Reset();
        // Four slots, so up to three NOPs can come before the RDLONG; the NOPs after it are never
        // stepped.
        uint32_t code[4] = {Nop(), Nop(), Nop(), Nop()};
        code[test.nops] = Ins(kRdLong, kWr, 10, 11);
        // StartPasm returns the cog actually started; the assertion makes sure the measured timing
        // belongs to the requested cog.
        ASSERT_EQ(StartPasm(chip, test.cog, 0x100, code), test.cog);
        for (int i = 0; i < test.nops; ++i) {
            StepOnce(chip);
        }
        // Timing starts after the NOPs, so only the hub instruction's clocks, wait included, are
        // measured.
        const uint64_t start = chip.Cog(test.cog).clock;
        StepOnce(chip);
        EXPECT_EQ(chip.Cog(test.cog).clock - start, test.cycles);
    }
}

// Durations 8, 16, 4, 4, 8. The first RDLONG is aligned and takes 8. The second starts 8 clocks
// past the window, waits 8 more and ends 24 clocks in. The two 4-clock NOPs bring the clock to 32,
// a window again, so the last RDLONG takes only 8.
TEST(PasmHub, TwoOrdinaryInstructionsFitBetweenHubAccesses) {
    Chip chip;
    const uint32_t code[] = {Ins(kRdLong, kWr, 10, 11), Ins(kRdLong, kWr, 10, 11), Nop(), Nop(),
                             Ins(kRdLong, kWr, 10, 11)};
    StartPasm(chip, 0, 0x100, code);
    std::vector<uint64_t> durations;
    for (int i = 0; i < 5; ++i) {
        const uint64_t start = chip.Cog(0).clock;
        StepOnce(chip);
        durations.push_back(chip.Cog(0).clock - start);
    }
    EXPECT_EQ(durations, (std::vector<uint64_t>{8, 16, 4, 4, 8}));
}

TEST(PasmHub, LocksFromPasm) {
    Chip chip;
    const uint32_t code[] = {
        HubOp(10, 4, kWr | kWc),  // locknew -> 0
        HubOp(11, 4, kWr | kWc),  // locknew -> 1
        HubOp(10, 6, kWc),        // lockset 0: was clear
        HubOp(10, 6, kWc),        // lockset 0: was set
        HubOp(10, 7, kWc),        // lockclr 0: was set
        HubOp(10, 7, kWc),        // lockclr 0: was clear
        HubOp(10, 5, 0),          // lockret 0
        HubOp(12, 4, kWr | kWc),  // locknew -> 0 again
    };
    StartPasm(chip, 0, 0x100, code);
    struct After {
        uint32_t reg;
        uint32_t value;
        bool c;
        bool lock0;
    };
    // LOCKNEW writes the lock number and clears C. LOCKSET and LOCKCLR put the lock's previous
    // state in C and write nothing to register 10. After LOCKRET 0, the next LOCKNEW hands out 0
    // again, the lowest free lock.
    const After expected[] = {{10, 0, false, false}, {11, 1, false, false}, {10, 0, false, true},
                              {10, 0, true, true},   {10, 0, true, false},  {10, 0, false, false},
                              {10, 0, false, false}, {12, 0, false, false}};
    for (const After& after : expected) {
        StepOnce(chip);
        // The trace shows the pc after the step, which identifies the instruction that failed.
        SCOPED_TRACE("pc " + std::to_string(chip.Pasm(0).Pc()));
        EXPECT_EQ(chip.Registers(0)[after.reg], after.value);
        EXPECT_EQ(chip.Pasm(0).C(), after.c);
        EXPECT_EQ(chip.LockState(0), after.lock0);
    }
}

// Locks taken through the C++ calls also count as taken for PASM. The chip is not reset, so after
// LockReturn(5) and the LockNew() that follows it, all eight locks are in use when the PASM
// LOCKNEW runs.
TEST(PasmHub, LockNewWithNoneFree) {
    Chip chip;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(chip.LockNew(), i);
    }
    EXPECT_EQ(chip.LockNew(), -1);
    chip.LockReturn(5);
    EXPECT_EQ(chip.LockNew(), 5);

    // From PASM the hub answers 7 with the carry set.
    const uint32_t code[] = {HubOp(10, 4, kWr | kWc)};
    StartPasm(chip, 0, 0x100, code);
    // Register 10 starts at 0, so the 7 can only come from the LOCKNEW's write.
    chip.Registers(0)[10] = 0;
    StepOnce(chip);
    EXPECT_EQ(chip.Registers(0)[10], 7u);
    EXPECT_TRUE(chip.Pasm(0).C());
}

// COGINIT's D: PAR (long address) in bits 31..18, code (long address) in 17..4, bit 3 new.
constexpr uint32_t CogInitValue(uint32_t par, uint32_t code, bool new_cog, uint32_t id = 0) {
    // par and code lose their low two bits, so both must be long-aligned. id is ORed in unmasked
    // and must stay below 8 to keep clear of the new bit. Example: CogInitValue(0x300, 0x400,
    // true) = $C0 << 18 | $100 << 4 | 8 = $03001008.
    return (par >> 2) << 18 | (code >> 2) << 4 | (new_cog ? 8u : 0u) | id;
}

TEST(PasmHub, CogNewRunsPasmWithPar) {
    Chip chip;
    const uint32_t parent[] = {HubOp(10, 2, kWr | kWc), Jmp(1)};
    // The child adds 1 to the long at PAR (41 becomes 42) and sees PAR as a source as $300. Its
    // ADD on PAR changes only the register RAM behind it (0 + 4), while Par() still reports $300.
    // It then stops itself.
    const uint32_t child[] = {
        Ins(kRdLong, kWr, 20, kPar),     // the long PAR points at
        Ins(0x20, kWr | kImm, 20, 1),    // add 1
        Ins(kRdLong, 0, 20, kPar),       // written back
        Ins(0x28, kWr, 21, kPar),        // PAR as a source
        Ins(0x20, kWr | kImm, kPar, 4),  // PAR as a destination reads its shadow register
        HubOp(22, 1, kWr),               // cogid
        HubOp(22, 3, 0),                 // cogstop itself
    };
    // Written by hand rather than with StartPasm, which would start the child at once. The
    // parent's Jmp(1) spins on itself after its COGINIT, which puts the child on the first free
    // cog, 1, and returns that id with C clear.
    for (size_t i = 0; i < std::size(child); ++i) {
        chip.Hub().WriteLong(0x400 + 4 * static_cast<uint32_t>(i), child[i]);
    }
    chip.Hub().WriteLong(0x300, 41);
    StartPasm(chip, 0, 0x100, parent);
    chip.Registers(0)[10] = CogInitValue(0x300, 0x400, true);

    // The run is expected to end on the time limit, with the child already stopped, rather than on
    // the step budget.
    const RunResult run = chip.RunCycles(40000, 100000);

    EXPECT_EQ(run.stop, RunStop::kReachedTime) << run.message;
    EXPECT_EQ(chip.Registers(0)[10], 1u);
    EXPECT_FALSE(chip.Pasm(0).C());
    EXPECT_EQ(chip.Hub().ReadLong(0x300), 42u);
    EXPECT_EQ(chip.Registers(1)[21], 0x300u);
    EXPECT_EQ(chip.Registers(1)[kPar], 4u);
    EXPECT_EQ(chip.Registers(1)[22], 1u);
    EXPECT_EQ(chip.Cog(1).kind, CogKind::kStopped);
    EXPECT_EQ(chip.Pasm(1).Par(), 0x300u);
}

TEST(PasmHub, CogInitOfAGivenCogAndCogStopOfAnother) {
    Chip chip;
    const uint32_t parent[] = {HubOp(10, 2, kWr | kWc), HubOp(11, 3, kWr | kWc), Jmp(2)};
    chip.Hub().WriteLong(0x400, Jmp(0));
    StartPasm(chip, 0, 0x100, parent);
    chip.Registers(0)[10] = CogInitValue(0, 0x400, false, 5);
    chip.Registers(0)[11] = 5;

    StepOnce(chip);
    EXPECT_EQ(chip.Registers(0)[10], 5u);
    EXPECT_EQ(chip.Cog(5).kind, CogKind::kPasm);
    // The COGINIT took 8 clocks on an aligned window, so Cog(0).clock - 8 is its start, and cog 5
    // becomes due kCogLoadCycles after that.
    EXPECT_EQ(chip.Cog(5).clock, chip.Cog(0).clock - 8 + Chip::kCogLoadCycles);
    StepOnce(chip);
    EXPECT_EQ(chip.Registers(0)[11], 5u);
    EXPECT_EQ(chip.Cog(5).kind, CogKind::kStopped);
}

TEST(PasmHub, CogNewWithEveryCogRunning) {
    Chip chip;
    const uint32_t parent[] = {HubOp(10, 2, kWr | kWc)};
    StartPasm(chip, 0, 0x100, parent);
    chip.Registers(0)[10] = CogInitValue(0, 0x200, true);
    for (int i = 1; i < 8; ++i) {
        const uint32_t loop[] = {Jmp(0)};
        // kNewCog took the lowest free cog each time, so cogs 1 to 7 fill in order and the chip is
        // full.
        ASSERT_EQ(StartPasm(chip, kNewCog, 0x200, loop), i);
    }
    EXPECT_EQ(chip.StartCog(kNewCog, 0x200, 0), -1);
    const uint64_t before = chip.Cog(3).clock;
    // Running to just past cog 0's clock executes its COGINIT. A COGNEW with no free cog answers 7
    // with C set, leaves all eight cogs running and does not move cog 3's clock back.
    chip.RunUntil(chip.Cog(0).clock + 1, 100);
    EXPECT_EQ(chip.Registers(0)[10], 7u);
    EXPECT_TRUE(chip.Pasm(0).C());
    EXPECT_EQ(chip.RunningCogs(), 8);
    EXPECT_GE(chip.Cog(3).clock, before);
}

// A cog restarting itself finishes the COGINIT, then loads the new code and PAR.
TEST(PasmHub, CogInitOfItselfRestartsIt) {
    // If the restart did not happen, the first program's Jmp(1) would keep cog 2 on the old code.
    // Register 20 holding $300 shows the new code ran with the new PAR, and no other cog was
    // started.
    Chip chip;
    const uint32_t first[] = {HubOp(10, 2, 0), Jmp(1)};
    chip.Hub().WriteLong(0x400, Ins(0x28, kWr, 20, kPar));
    chip.Hub().WriteLong(0x404, Jmp(1));
    StartPasm(chip, 2, 0x100, first);
    chip.Registers(2)[10] = CogInitValue(0x300, 0x400, false, 2);
    chip.RunCycles(30000, 10000);
    EXPECT_EQ(chip.Cog(2).kind, CogKind::kPasm);
    EXPECT_EQ(chip.Pasm(2).Par(), 0x300u);
    EXPECT_EQ(chip.Registers(2)[20], 0x300u);
    EXPECT_EQ(chip.RunningCogs(), 1);
}

TEST(PasmHub, ClkSetTakesTheFrequencyFromHubLongZeroAndResetReboots) {
    Chip chip;
    chip.Hub().WriteLong(0, 80'000'000);
    const uint32_t code[] = {HubOp(10, 0, 0), HubOp(11, 0, 0), Jmp(2)};
    StartPasm(chip, 3, 0x100, code);
    // CLKSET stores register 10 as the clock mode and takes the frequency from hub long 0.
    chip.Registers(3)[10] = 0x6F;
    // The second CLKSET, with $80, resets the chip.
    chip.Registers(3)[11] = 0x80;
    StepOnce(chip);
    EXPECT_EQ(chip.ClockFrequency(), 80'000'000u);
    EXPECT_EQ(chip.ClockMode(), 0x6F);
    // With no image to boot again, a reset leaves every cog stopped and hub RAM cleared.
    StepOnce(chip);
    EXPECT_EQ(chip.RunningCogs(), 0);
    EXPECT_EQ(chip.Hub().ReadLong(0), 0u);
}

}  // namespace
