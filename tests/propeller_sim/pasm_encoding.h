#pragma once

#include <cstdint>

#include "chip.h"

// Hand assembly of PASM longs for the tests: opcode, effect bits, condition, D and S fields.
namespace pasm_test {

inline constexpr uint32_t kWz = 1u << 25;
inline constexpr uint32_t kWc = 1u << 24;
inline constexpr uint32_t kWr = 1u << 23;
inline constexpr uint32_t kImm = 1u << 22;
inline constexpr uint32_t kAlways = 0xF;
inline constexpr uint32_t kIfC = 0xC;
inline constexpr uint32_t kIfNever = 0x0;

// Opcodes the tests assemble by name (the hub reads and writes share theirs; WR picks).
inline constexpr uint32_t kRdByte = 0x00;
inline constexpr uint32_t kRdWord = 0x01;
inline constexpr uint32_t kRdLong = 0x02;
inline constexpr uint32_t kWrLong = 0x02;
inline constexpr uint32_t kOr = 0x1A;
inline constexpr uint32_t kAdd = 0x20;
inline constexpr uint32_t kMov = 0x28;
inline constexpr uint32_t kWaitPeq = 0x3C;
inline constexpr uint32_t kWaitCnt = 0x3E;

inline constexpr uint32_t Ins(uint32_t opcode, uint32_t effects, uint32_t d, uint32_t s,
                              uint32_t condition = kAlways) {
    return opcode << 26 | effects | condition << 18 | (d & 0x1FF) << 9 | (s & 0x1FF);
}
// JMP #target: JMPRET with no result written.
inline constexpr uint32_t Jmp(uint32_t target) {
    return Ins(0x17, kImm, 0, target);
}
// MOV d, #0 with no result: four clocks of nothing.
inline constexpr uint32_t Nop() {
    return Ins(kMov, kImm, 0, 0);
}
// A hub operation on register d: CLKSET 0, COGID 1, COGINIT 2, COGSTOP 3, LOCKNEW 4,
// LOCKRET 5, LOCKSET 6, LOCKCLR 7.
inline constexpr uint32_t HubOp(uint32_t d, uint32_t operation, uint32_t effects) {
    return Ins(0x03, effects | kImm, d, operation);
}

// Places `code` in hub RAM at `address` and starts it on cog `id` (or the next free one).
template <size_t N>
int StartPasm(propeller_sim::Chip& chip, int id, uint32_t address, const uint32_t (&code)[N],
              uint32_t par = 0) {
    for (size_t i = 0; i < N; ++i) {
        chip.Hub().WriteLong(address + 4 * static_cast<uint32_t>(i), code[i]);
    }
    return chip.StartCog(id, address, par);
}

// Runs exactly one instruction of the only cog that is due.
inline propeller_sim::RunResult StepOnce(propeller_sim::Chip& chip) {
    return chip.RunUntil(~uint64_t{0}, 1);
}

}  // namespace pasm_test
