#pragma once

#include <cstdint>

namespace propeller_sim {

// The interpreter's 32 math operators, numbered as the low five bits of their bytecodes.
// Unary operators take their operand in `right`.
bool SpinMathIsUnary(uint32_t code);
uint32_t SpinMath(uint32_t code, uint32_t left, uint32_t right);
// Cycles the ROM interpreter spends inside the operator itself.
uint32_t SpinMathCycles(uint32_t code);

// The low `bits` (1..32) of `value`, bit-reversed.
uint32_t ReverseLowBits(uint32_t value, uint32_t bits);

}  // namespace propeller_sim
