/*
 * Runs each PASM ALU, flag, condition and jump instruction once on cog 0. It then checks the
 * result in D, the C and Z flags, the clocks taken and the pc afterwards. Every table entry is one
 * hand-assembled long working on registers 10 and 11. For each entry the test resets the chip,
 * loads that long, seeds both registers and the flags, takes exactly one step and compares. The
 * defaults of 4 clocks and pc 1 cover every case that neither jumps nor falls through a
 * conditional jump.
 */
#include <gtest/gtest.h>

#include "chip.h"
#include "pasm_encoding.h"

namespace {

using namespace propeller_sim;
using namespace pasm_test;

// Operand registers for D and S; R and NR address only these, and each case's d and s fields seed
// them.
constexpr uint32_t kD = 10;
constexpr uint32_t kS = 11;
// Every effect except immediate, so S names register 11 unless a case adds kImm.
constexpr uint32_t kAll = kWz | kWc | kWr;

// Register D op register S, with every effect.
constexpr uint32_t R(uint32_t opcode) {
    // With WR set, D receives the result, so these entries show both the written value and the
    // flags.
    return Ins(opcode, kAll, kD, kS);
}
// Flags only, the result not written.
constexpr uint32_t NR(uint32_t opcode) {
    // Without WR, D keeps its value. This turns shared opcodes into their compare and test forms:
    // SUB 0x21 into CMP, SUBX 0x33 into CMPX, AND 0x18 into TEST and ANDN 0x19 into TESTN.
    return Ins(opcode, kWz | kWc, kD, kS);
}

// One instruction executed once from a reset chip, with D, S and the flags seeded, and the state
// expected after it.
struct Case {
    const char* name;
    // Includes the condition field. A skipped instruction (kIfNever, or if_c without C) leaves D
    // and the flags as they were, yet still takes 4 clocks and moves pc to 1, as in "djnz skipped
    // by its condition".
    uint32_t instruction;
    uint32_t d;
    // Ignored when the instruction has kImm, because then the S field itself is the source: 1 +
    // $1FF = $200 in "immediate source". Shifts use only S's low five bits, so SHL by 33 shifts by
    // 1.
    uint32_t s;
    // Flags before the step, set with SetFlags. The extended forms read them: ADDX of $FFFFFFFF +
    // 0 + C gives 0 with C out, and Z stays set only if it was set before.
    bool c;
    bool z;
    // JMPRET replaces only D's low nine bits with the return address, so $FFFFFFFF becomes
    // $FFFFFE01. MOVS, MOVD and MOVI place S's nine bits at bits 8..0, 17..9 and 31..23; $1FF
    // gives $0003FE00 for MOVD and $FF800000 for MOVI.
    uint32_t result;  // register D afterwards
    // In the logic group C is the result's parity. $F0F0 AND $FF00 = $F000 has four ones, so C
    // clears; $F0 OR 1 = $F1 has five, so C sets.
    bool c_out;
    bool z_out;
    // 8 only for a DJNZ, TJNZ or TJZ that falls through; a taken jump takes 4.
    uint32_t cycles = 4;
    // 1 is the long after the single loaded instruction. A jump goes to the low nine bits of its
    // source, so a JMP through $1234 lands at $34.
    uint32_t pc = 1;
};

// Worked out from the instruction definitions: results, flags (unsigned carry/borrow, signed
// overflow, parity for the logic group, the source's sign for the move group) and clocks.
const Case kCases[] = {
    {"add carries out", R(0x20), 0xFFFFFFFF, 1, false, false, 0, true, true},
    {"add", R(0x20), 2, 3, true, true, 5, false, false},
    {"sub borrows", R(0x21), 1, 2, false, false, 0xFFFFFFFF, true, false},
    {"cmp writes nothing", NR(0x21), 5, 5, true, false, 5, false, true},
    {"cmp is unsigned", NR(0x21), 1, 0xFFFFFFFF, false, true, 1, true, false},
    {"cmps is signed", NR(0x30), 0xFFFFFFFF, 1, false, false, 0xFFFFFFFF, true, false},
    {"cmps above", NR(0x30), 1, 0xFFFFFFFF, true, true, 1, false, false},
    {"addx carries in and keeps Z", R(0x32), 0xFFFFFFFF, 0, true, true, 0, true, true},
    {"addx cannot set Z", R(0x32), 0xFFFFFFFF, 0, true, false, 0, true, false},
    {"subx borrows in", R(0x33), 0, 0, true, true, 0xFFFFFFFF, true, false},
    {"cmpx of equal longs keeps Z", NR(0x33), 5, 5, false, true, 5, false, true},
    {"cmpsx borrow goes negative", NR(0x31), 0, 0, true, true, 0, true, false},
    {"adds overflows", R(0x34), 0x7FFFFFFF, 1, false, false, 0x80000000, true, false},
    {"subs overflows", R(0x35), 0x80000000, 1, false, false, 0x7FFFFFFF, true, false},
    {"subs below zero is no overflow", R(0x35), 5, 7, false, false, 0xFFFFFFFE, false, false},
    {"addsx carries in", R(0x36), 0x7FFFFFFE, 0, true, true, 0x7FFFFFFF, false, false},
    {"subsx borrows into overflow", R(0x37), 0x80000000, 0, true, false, 0x7FFFFFFF, true, false},
    // A negative source is subtracted, so the carry is that subtraction's borrow.
    {"addabs adds the magnitude", R(0x22), 10, 0xFFFFFFFD, false, false, 13, true, false},
    {"subabs of a negative adds it", R(0x23), 10, 0xFFFFFFFD, false, false, 7, true, false},
    {"subabs", R(0x23), 10, 3, false, false, 7, false, false},
    {"sumc subtracts with C", R(0x24), 10, 3, true, false, 7, false, false},
    {"sumnc adds with C", R(0x25), 10, 3, true, false, 13, false, false},
    {"sumz overflows adding", R(0x26), 0x7FFFFFFF, 1, false, false, 0x80000000, true, false},
    {"sumnz subtracts without Z", R(0x27), 3, 3, false, false, 0, false, true},
    {"mov carries the sign", R(0x28), 7, 0x80000000, false, false, 0x80000000, true, false},
    {"mov zero", R(0x28), 7, 0, true, false, 0, false, true},
    {"neg", R(0x29), 0, 5, false, false, 0xFFFFFFFB, false, false},
    {"neg of a negative", R(0x29), 0, 0xFFFFFFFB, false, false, 5, true, false},
    {"abs of a negative", R(0x2A), 0, 0xFFFFFFFB, false, false, 5, true, false},
    {"abs of the most negative", R(0x2A), 0, 0x80000000, false, false, 0x80000000, true, false},
    {"absneg of a positive", R(0x2B), 0, 5, false, false, 0xFFFFFFFB, false, false},
    {"absneg keeps a negative", R(0x2B), 0, 0xFFFFFFFB, false, false, 0xFFFFFFFB, true, false},
    {"negc with C", R(0x2C), 0, 5, true, false, 0xFFFFFFFB, false, false},
    {"negnc with C", R(0x2D), 0, 5, true, false, 5, false, false},
    {"negz with Z", R(0x2E), 0, 5, false, true, 0xFFFFFFFB, false, false},
    {"negnz with Z", R(0x2F), 0, 5, false, true, 5, false, false},
    {"cmpsub subtracts when it fits", R(0x38), 10, 3, false, false, 7, true, false},
    {"cmpsub leaves a smaller value", R(0x38), 3, 10, false, true, 3, false, false},
    {"cmpsub of equals", R(0x38), 4, 4, false, false, 0, true, true},
    {"min raises", R(0x12), 3, 10, false, false, 10, true, false},
    {"min keeps a larger", R(0x12), 10, 3, false, false, 10, false, false},
    {"min of equals writes nothing", R(0x12), 5, 5, true, true, 5, false, false},
    {"min sets Z from a zero source", R(0x12), 3, 0, false, false, 3, false, true},
    {"max lowers", R(0x13), 10, 3, false, false, 3, false, false},
    {"max keeps a smaller", R(0x13), 3, 10, false, false, 3, true, false},
    {"mins is signed", R(0x10), 0xFFFFFFFB, 2, false, false, 2, true, false},
    {"maxs keeps a negative", R(0x11), 0xFFFFFFFB, 2, false, false, 0xFFFFFFFB, true, false},
    {"maxs lowers", R(0x11), 5, 2, false, false, 2, false, false},
    {"and with even parity", R(0x18), 0xF0F0, 0xFF00, true, true, 0xF000, false, false},
    {"andn", R(0x19), 0xF0F0, 0xFF00, true, true, 0x00F0, false, false},
    {"or with odd parity", R(0x1A), 0xF0, 1, false, true, 0xF1, true, false},
    {"xor to zero", R(0x1B), 0xFF, 0xFF, true, false, 0, false, true},
    {"test writes nothing", NR(0x18), 7, 1, false, true, 7, true, false},
    {"testn", NR(0x19), 1, 1, true, false, 1, false, true},
    {"muxc sets with C", R(0x1C), 0, 0x30, true, false, 0x30, false, false},
    {"muxc clears without C", R(0x1C), 0xFF, 0x0F, false, false, 0xF0, false, false},
    {"muxnc sets without C", R(0x1D), 0, 0x10, false, false, 0x10, true, false},
    {"muxz sets with Z", R(0x1E), 0, 3, false, true, 3, false, false},
    {"muxnz clears with Z", R(0x1F), 0xFF, 3, false, true, 0xFC, false, false},
    {"ror", R(0x08), 1, 1, false, false, 0x80000000, true, false},
    {"rol", R(0x09), 0x80000000, 1, false, false, 1, true, false},
    {"shr", R(0x0A), 0x80000003, 1, false, false, 0x40000001, true, false},
    {"shr to zero", R(0x0A), 1, 1, false, false, 0, true, true},
    {"shl", R(0x0B), 0x80000001, 4, false, false, 0x10, true, false},
    {"shl takes five bits of S", R(0x0B), 1, 33, false, false, 2, false, false},
    {"rcr fills with C", R(0x0C), 2, 1, true, false, 0x80000001, false, false},
    {"rcl fills with C", R(0x0D), 0x40000000, 2, true, false, 3, false, false},
    {"sar", R(0x0E), 0x80000000, 4, false, false, 0xF8000000, false, false},
    {"rev of the low bits", R(0x0F), 0xB, 28, false, false, 0xD, true, false},
    {"rev of all bits", R(0x0F), 1, 0, false, false, 0x80000000, true, false},
    {"movs", R(0x14), 0xFFFFFFFF, 0x123, false, false, 0xFFFFFF23, false, false},
    {"movd", R(0x15), 0, 0x1FF, false, false, 0x0003FE00, true, false},
    {"movi", R(0x16), 0, 0x1FF, false, false, 0xFF800000, true, false},
    {"immediate source", Ins(0x20, kAll | kImm, kD, 0x1FF), 1, 0, false, false, 0x200, false,
     false},
    {"no flags without WC and WZ", Ins(0x20, kWr, kD, kS), 0xFFFFFFFF, 1, false, false, 0, false,
     false},
    {"if_c skips without C", Ins(0x20, kAll, kD, kS, kIfC), 1, 1, false, false, 1, false, false},
    {"if_c runs with C", Ins(0x20, kAll, kD, kS, kIfC), 1, 1, true, false, 2, false, false},
    {"never runs", Ins(0x20, kAll, kD, kS, kIfNever), 1, 1, true, true, 1, true, true},
    {"if_nc_and_nz runs without flags", Ins(0x20, kAll, kD, kS, 0x1), 1, 1, false, false, 2, false,
     false},
    {"if_nc_and_nz skips with Z", Ins(0x20, kAll, kD, kS, 0x1), 1, 1, false, true, 1, false, true},
    {"if_c_ne_z runs", Ins(0x20, kAll, kD, kS, 0x6), 1, 1, true, false, 2, false, false},
    {"if_c_eq_z skips", Ins(0x20, kAll, kD, kS, 0x9), 1, 1, true, false, 1, true, false},
    // Jumps: taken in 4 clocks, a DJNZ/TJNZ/TJZ that falls through in 8.
    {"djnz jumps", Ins(0x39, kAll | kImm, kD, 0x40), 2, 0, false, false, 1, false, false, 4, 0x40},
    {"djnz falls through at zero", Ins(0x39, kAll | kImm, kD, 0x40), 1, 0, false, false, 0, false,
     true, 8, 1},
    {"djnz from zero wraps", Ins(0x39, kAll | kImm, kD, 0x40), 0, 0, false, false, 0xFFFFFFFF, true,
     false, 4, 0x40},
    {"djnz skipped by its condition", Ins(0x39, kWr | kImm, kD, 0x40, kIfC), 1, 0, false, false, 1,
     false, false, 4, 1},
    {"tjnz jumps", Ins(0x3A, kWz | kWc | kImm, kD, 0x40), 5, 0, true, true, 5, false, false, 4,
     0x40},
    {"tjnz falls through", Ins(0x3A, kWz | kWc | kImm, kD, 0x40), 0, 0, true, false, 0, false, true,
     8, 1},
    {"tjz jumps", Ins(0x3B, kWz | kWc | kImm, kD, 0x40), 0, 0, false, false, 0, false, true, 4,
     0x40},
    {"tjz falls through", Ins(0x3B, kWz | kWc | kImm, kD, 0x40), 5, 0, false, false, 5, false,
     false, 8, 1},
    {"jmpret stores the return address", Ins(0x17, kWr | kImm, kD, 0x40), 0xFFFFFFFF, 0, true,
     false, 0xFFFFFE01, true, false, 4, 0x40},
    {"jmp through a register", Ins(0x17, 0, kD, kS), 7, 0x1234, false, true, 7, false, true, 4,
     0x34},
};

// Reset before each case, so no registers, flags or cogs carry over. The instruction is the only
// long placed at hub $100 for cog 0.
TEST(PasmInstructions, ResultFlagsAndClocks) {
    Chip chip;
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        chip.Reset();
        const uint32_t code[] = {test.instruction};
        // All expectations are about cog 0, so a failed start ends the test here.
        ASSERT_EQ(StartPasm(chip, 0, 0x100, code), 0);
        // Registers and flags are seeded after the cog is started and before its first step.
        chip.Registers(0)[kD] = test.d;
        chip.Registers(0)[kS] = test.s;
        chip.Pasm(0).SetFlags(test.c, test.z);
        const uint64_t start = chip.Cog(0).clock;

        const RunResult run = StepOnce(chip);

        // Exactly one step, so everything measured below belongs to that one instruction.
        EXPECT_EQ(run.steps, 1u);
        EXPECT_EQ(chip.Registers(0)[kD], test.result);
        EXPECT_EQ(chip.Pasm(0).C(), test.c_out);
        EXPECT_EQ(chip.Pasm(0).Z(), test.z_out);
        EXPECT_EQ(chip.Cog(0).clock - start, test.cycles);
        EXPECT_EQ(chip.Pasm(0).Pc(), test.pc);
    }
}

}  // namespace
