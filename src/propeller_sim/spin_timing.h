#pragma once

#include <cstdint>

namespace propeller_sim {

// Cycles of the ROM interpreter's paths: four per cog instruction and, for each hub access, the
// access itself plus the average wait for the cog's hub window.
inline constexpr uint32_t kSpinInstruction = 4;
inline constexpr uint32_t kSpinHubAccess = 16;

constexpr uint32_t SpinCycles(uint32_t instructions, uint32_t hub_accesses) {
    return instructions * kSpinInstruction + hub_accesses * kSpinHubAccess;
}

// Fetching a bytecode and reaching its handler: below $40 the jump-table lookup, above it the
// variable, memory or math decode.
inline constexpr uint32_t kSpinLowerDispatch = SpinCycles(17, 1);
inline constexpr uint32_t kSpinUpperDispatch = SpinCycles(9, 1);
// Pushing a result and returning to the loop.
inline constexpr uint32_t kSpinPush = SpinCycles(3, 1);
inline constexpr uint32_t kSpinPop = SpinCycles(2, 1);
// The memory/register operation's shared decode, read or write included.
inline constexpr uint32_t kSpinAccess = SpinCycles(16, 1);
// A read-modify-write assignment beyond the plain access.
inline constexpr uint32_t kSpinAssign = SpinCycles(24, 3);

}  // namespace propeller_sim
