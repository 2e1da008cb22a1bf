#include <gtest/gtest.h>

#include "chip.h"
#include "pasm_encoding.h"

namespace {

using namespace propeller_sim;
using namespace pasm_test;

constexpr uint64_t kForever = ~uint64_t{0};

// MOV t,CNT / ADD t,#delay / WAITCNT t,#0: the counter is read two clocks into the MOV and
// compared from the third clock of the WAITCNT, 9 clocks later; a nearer target has already
// passed and the cog waits for the counter to come round again.
TEST(ChipTiming, WaitCntMinimumDelay) {
    struct Case {
        uint32_t delay;
        uint64_t clocks;  // from the MOV's start to the end of the WAITCNT
    };
    const Case cases[] = {{9, 14}, {10, 15}, {100, 105}, {8, (uint64_t{1} << 32) + 13}};
    Chip chip;
    for (const Case& test : cases) {
        SCOPED_TRACE("delay " + std::to_string(test.delay));
        chip.Reset();
        const uint32_t code[] = {Ins(kMov, kWr, 10, kCnt), Ins(kAdd, kWr | kImm, 10, test.delay),
                                 Ins(kWaitCnt, kWr | kImm, 10, 0)};
        StartPasm(chip, 0, 0x100, code);
        const uint64_t start = chip.Cog(0).clock;
        for (int i = 0; i < 3; ++i) {
            StepOnce(chip);
        }
        EXPECT_EQ(chip.Registers(0)[10], static_cast<uint32_t>(start + 2 + test.delay));
        EXPECT_EQ(chip.Cog(0).clock - start, test.clocks);
    }
}

// A cog waiting a simulated second costs a handful of steps, not eighty million.
TEST(ChipTiming, WaitCntJumpsTheClock) {
    Chip chip;
    const uint32_t code[] = {Ins(kMov, kWr, 10, kCnt), Ins(kAdd, kWr, 10, 11),
                             Ins(kWaitCnt, kWr | kImm, 10, 0), Ins(kWrLong, 0, 12, 13), Jmp(4)};
    StartPasm(chip, 0, 0x100, code);
    chip.Registers(0)[11] = 80'000'000;
    chip.Registers(0)[12] = 1;
    chip.Registers(0)[13] = 0x500;
    const uint64_t start = chip.Cog(0).clock;

    RunResult run = chip.RunUntil(start + 40'000'000, 100);
    EXPECT_EQ(run.stop, RunStop::kReachedTime) << run.message;
    EXPECT_EQ(chip.Hub().ReadLong(0x500), 0u);

    run = chip.RunUntil(start + 80'000'100, 100);
    EXPECT_EQ(run.stop, RunStop::kReachedTime) << run.message;
    EXPECT_EQ(chip.Hub().ReadLong(0x500), 1u);
    EXPECT_LT(run.steps, 40u);
    EXPECT_EQ(chip.Now(), start + 80'000'100);
}

// Cog 1 waits for pin 3, which cog 0 drives high after a WAITCNT.
TEST(ChipTiming, WaitPeqWakesWhenAnotherCogDrivesThePin) {
    Chip chip;
    const uint32_t driver[] = {Ins(kMov, kWr, 10, kCnt),         Ins(kAdd, kWr, 10, 11),
                               Ins(kWaitCnt, kWr | kImm, 10, 0), Ins(kOr, kWr | kImm, kDira, 8),
                               Ins(kOr, kWr | kImm, kOuta, 8),   Jmp(5)};
    const uint32_t waiter[] = {Ins(kWaitPeq, kImm, 12, 8), Ins(kMov, kWr, 13, kCnt),
                               Ins(kMov, kWr, 14, kIna), Jmp(3)};
    StartPasm(chip, 0, 0x100, driver);
    chip.Registers(0)[11] = 100'000;
    StartPasm(chip, 1, 0x200, waiter);
    chip.Registers(1)[12] = 8;
    const uint64_t start = chip.Cog(0).clock;

    RunResult run = chip.RunUntil(start + 50'000, 1000);
    EXPECT_TRUE(chip.Cog(1).waits_for_pins);
    EXPECT_LT(run.steps, 20u);

    run = chip.RunUntil(start + 200'000, 100'000);
    EXPECT_FALSE(chip.Cog(1).waits_for_pins);
    EXPECT_EQ(chip.Registers(1)[14], 8u);
    // The pin went high at the OR on OUTA, 100,000 clocks and a little after the start.
    const uint32_t woke = chip.Registers(1)[13];
    EXPECT_GT(woke, static_cast<uint32_t>(start + 100'000));
    EXPECT_LT(woke, static_cast<uint32_t>(start + 100'040));
}

TEST(ChipTiming, CogsWaitingForPinsNobodyDrivesLetTheTimePass) {
    Chip chip;
    const uint32_t waiter[] = {Ins(kWaitPeq, kImm, 12, 8)};
    StartPasm(chip, 0, 0x100, waiter);
    StartPasm(chip, 1, 0x100, waiter);
    chip.Registers(0)[12] = 8;
    chip.Registers(1)[12] = 8;
    const RunResult run = chip.RunUntil(1'000'000'000, 100);
    EXPECT_EQ(run.stop, RunStop::kReachedTime);
    EXPECT_EQ(run.clock, 1'000'000'000u);
    EXPECT_EQ(run.steps, 2u);
}

// Cogs doing unrelated work stay within one instruction of each other.
TEST(ChipTiming, CogsRunInStep) {
    Chip chip;
    const uint32_t counter[] = {Ins(kAdd, kWr | kImm, 10, 1), Jmp(0)};
    const uint32_t hub_reader[] = {Ins(0x02, kWr, 10, 11), Jmp(0)};
    StartPasm(chip, 0, 0x100, counter);
    StartPasm(chip, 1, 0x200, hub_reader);
    StartPasm(chip, 2, 0x100, counter);
    for (uint64_t end : {10'000u, 10'003u, 50'001u}) {
        chip.RunUntil(end, 1'000'000);
        for (int cog = 0; cog < 3; ++cog) {
            SCOPED_TRACE("cog " + std::to_string(cog) + " at " + std::to_string(end));
            EXPECT_GE(chip.Cog(cog).clock, end);
            EXPECT_LT(chip.Cog(cog).clock, end + 23);
        }
    }
    // Every ADD the counting cog reached counted (each loop is an ADD and a JMP).
    EXPECT_EQ(chip.Registers(0)[10], (chip.Cog(0).clock - Chip::kCogLoadCycles + 4) / 8);
}

TEST(ChipTiming, StepBudgetStopsARunaway) {
    Chip chip;
    const uint32_t loop[] = {Jmp(0)};
    StartPasm(chip, 0, 0x100, loop);
    const RunResult run = chip.RunUntil(kForever, 1000);
    EXPECT_EQ(run.stop, RunStop::kStepBudget);
    EXPECT_EQ(run.steps, 1000u);
    EXPECT_NE(run.message.find("step budget"), std::string::npos) << run.message;
}

// Registers full of arbitrary longs, executed as code on every cog, end within the budget.
TEST(ChipTiming, JumpIntoDataStaysBounded) {
    Chip chip;
    uint32_t seed = 12345;
    for (uint32_t a = 0; a < HubMemory::kRamSize; a += 4) {
        seed = seed * 1103515245u + 12345u;
        chip.Hub().WriteLong(a, seed ^ (seed >> 7));
    }
    for (int i = 0; i < 8; ++i) {
        chip.StartCog(i, static_cast<uint32_t>(i) * 0x800, static_cast<uint32_t>(i) * 4);
    }
    const RunResult run = chip.RunCycles(uint64_t{1} << 40, 200'000);
    EXPECT_LE(run.steps, 200'000u);
    EXPECT_NE(run.stop, RunStop::kFault) << run.message;
}

TEST(ChipTiming, NothingLoadedIsSaid) {
    Chip chip;
    const RunResult run = chip.RunCycles(1000, 1000);
    EXPECT_EQ(run.stop, RunStop::kNoProgram);
    EXPECT_FALSE(run.message.empty());
}

TEST(ChipTiming, EveryCogStopped) {
    Chip chip;
    const uint32_t code[] = {HubOp(10, 1, kWr), HubOp(10, 3, 0)};  // cogid, cogstop
    StartPasm(chip, 2, 0x100, code);
    const RunResult run = chip.RunCycles(100'000, 1000);
    EXPECT_EQ(run.stop, RunStop::kAllStopped);
    EXPECT_EQ(run.steps, 2u);
}

}  // namespace
