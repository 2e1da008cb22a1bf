// Programs gone astray end in a fault with a message or in the step budget, never a crash:
// compiled ones (endless recursion, returns into data) and raw bytecode that drives pcurr or
// the stack out of hub RAM. Also the wait and stop protocol the chip relies on.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

constexpr uint64_t kBudget = 200'000;

TEST(SpinRunaway, CompiledProgramsGoneAstrayStopWithAMessageOrTheBudget) {
    struct Case {
        uint32_t mode;
        const char* fault;  // empty: the program spins until the budget ends
    };
    const Case cases[] = {
        {0, "the stack left hub RAM"},
        {1, "unknown bytecode"},
        {2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<uint8_t> image = ReadFixture("runaway.binary");
        ASSERT_GT(image.size(), 16u);
        SpinTestChip probe;
        probe.Boot(image);
        const std::optional<uint32_t> mode_at = probe.FindResults(kResultsMarker);
        ASSERT_TRUE(mode_at.has_value());
        image[*mode_at] = static_cast<uint8_t>(c.mode);

        SpinTestChip chip;
        chip.Boot(image);
        const RunOutcome outcome = chip.Run(kBudget);
        if (*c.fault == '\0') {
            EXPECT_TRUE(outcome.budget_spent);
            EXPECT_EQ(outcome.fault, "");
        } else {
            EXPECT_NE(outcome.fault.find(c.fault), std::string::npos) << outcome.fault;
            EXPECT_NE(outcome.fault.find("cog 0"), std::string::npos) << outcome.fault;
        }
    }
}

// A boot image whose first method is `code`, with VAR at $100 and the stack from $110.
std::vector<uint8_t> RawImage(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> image(0x200, 0);
    const auto word = [&](size_t at, uint16_t v) {
        image[at] = static_cast<uint8_t>(v);
        image[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    word(6, 0x10);    // pbase
    word(8, 0x100);   // vbase
    word(10, 0x108);  // dbase
    word(12, 0x18);   // pcurr
    word(14, 0x110);  // dcurr
    for (size_t i = 0; i < code.size(); ++i) {
        image[0x18 + i] = code[i];
    }
    return image;
}

TEST(SpinRunaway, RawBytecodeLeavingHubRamFaults) {
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        const char* fault;  // empty: stops cleanly
    };
    const std::vector<Case> cases = {
        {"the unused bytecode $3C", {0x3C}, "unknown bytecode"},
        // push $9000, write it to the interpreter's pcurr register
        {"pcurr set into the ROM half",
         {0x3B, 0x00, 0x00, 0x90, 0x00, 0x3F, 0xAE},
         "outside hub RAM"},
        // push $10000, pop that many bytes: dcurr falls below zero
        {"pop below the stack", {0x3B, 0x00, 0x01, 0x00, 0x00, 0x14}, "stack left hub RAM"},
        // push $7FF0, write it to dcurr, then push: the stack runs past $8000
        {"push past the end of RAM",
         {0x39, 0x7F, 0xF0, 0x3F, 0xAF, 0x34, 0x34, 0x34, 0x34, 0x34},
         "stack left hub RAM"},
        // An abort with no trap reaches the boot frame, which returns to the stop stub.
        {"abort to the boot frame", {0x30}, ""},
        {"return to the boot frame", {0x32}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpinTestChip chip;
        chip.Boot(RawImage(c.code));
        const RunOutcome outcome = chip.Run(kBudget);
        if (*c.fault == '\0') {
            EXPECT_EQ(outcome.fault, "");
            EXPECT_TRUE(outcome.all_stopped);
        } else {
            EXPECT_NE(outcome.fault.find(c.fault), std::string::npos) << outcome.fault;
        }
    }
}

// The chip drives waits: a waiting cog repeats its wait until resumed, and a stopped or
// faulted cog stays so.
TEST(SpinRunaway, WaitsRepeatUntilResumedAndStopsStay) {
    SpinTestChip chip;
    // push 1234, waitcnt; push 0, push $10, push 0, waitpne(0, $10, 0); waitvid(7, 9); $3C
    chip.Boot(RawImage({0x39, 0x04, 0xD2, 0x23, 0x35, 0x38, 0x10, 0x35, 0x1F, 0x38, 0x07, 0x38,
                        0x09, 0x27, 0x3C}));
    CogRam registers{};
    SpinCog cog(0, 4, chip, registers);
    EXPECT_EQ(cog.Step().wait, CogWait::kNone);
    StepResult wait = cog.Step();
    EXPECT_EQ(wait.wait, CogWait::kCnt);
    EXPECT_EQ(wait.wait_value, 1234u);
    EXPECT_GT(wait.cycles, 0u);
    EXPECT_EQ(cog.Step().wait, CogWait::kCnt) << "still waiting";
    cog.ResumeAfterWait();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cog.Step().wait, CogWait::kNone);
    }
    wait = cog.Step();
    EXPECT_EQ(wait.wait, CogWait::kPinsNotEqual);
    EXPECT_EQ(wait.wait_value, 0u);
    EXPECT_EQ(wait.wait_mask, 0x10u);
    cog.ResumeAfterWait();
    EXPECT_EQ(cog.Step().wait, CogWait::kNone);
    EXPECT_EQ(cog.Step().wait, CogWait::kNone);
    wait = cog.Step();
    EXPECT_EQ(wait.wait, CogWait::kVid);
    EXPECT_EQ(wait.wait_value, 7u) << "the colours";
    EXPECT_EQ(wait.wait_mask, 9u) << "the pixels";
    cog.ResumeAfterWait();
    const StepResult fault = cog.Step();
    EXPECT_EQ(fault.wait, CogWait::kFault);
    EXPECT_EQ(cog.Step().wait, CogWait::kStopped);
}

}  // namespace
}  // namespace propeller_sim::test

namespace propeller_sim::test {
namespace {

// Arbitrary bytes run as a program, with arbitrary hub contents around them, end in a fault
// that says what went wrong, a clean stop, a wait for pins nothing drives, or the budget.
TEST(SpinRunaway, ArbitraryBytesNeverEscapeTheEngine) {
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> code(0x1E0);
        for (uint8_t& byte : code) {
            byte = next();
        }
        SpinTestChip chip;
        chip.Boot(RawImage(code));
        const RunOutcome outcome = chip.Run(5'000);
        SCOPED_TRACE(round);
        EXPECT_TRUE(outcome.budget_spent || outcome.all_stopped || outcome.deadlocked ||
                    !outcome.fault.empty());
        if (!outcome.fault.empty()) {
            EXPECT_EQ(outcome.fault.rfind("cog ", 0), 0u) << outcome.fault;
        }
    }
}

}  // namespace
}  // namespace propeller_sim::test
