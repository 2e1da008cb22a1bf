/*
 * Implements the interpreter's 32 math operators as stateless functions. SpinMath switches on the
 * low five bits of the code and hands each case to a small helper or an inline expression;
 * comparisons and logic return all ones for true and zero for false. SpinMathIsUnary picks out the
 * codes that read only `right`, and SpinMathCycles gives the cost of each operator in its own
 * right, separate from the dispatch and push costs.
 */
#include "spin_math.h"

namespace propeller_sim {

namespace {

int32_t Signed(uint32_t v) {
    return static_cast<int32_t>(v);
}
uint32_t Bool(bool b) {
    return b ? 0xFFFFFFFFu : 0u;
}
uint32_t Negate(uint32_t v) {
    return 0u - v;
}
uint32_t Magnitude(uint32_t v) {
    return Signed(v) < 0 ? Negate(v) : v;
}

// Builds the root one bit at a time from bit 15 down, keeping each bit whose square still fits.
// For v = 10, the trials 8 and 4 are rejected, 2 is kept (4 ≤ 10), then 3 is kept (9 ≤ 10), giving
// the floor root 3.
uint32_t Sqrt(uint32_t v) {
    uint32_t root = 0;
    for (uint32_t bit = 1u << 15; bit != 0; bit >>= 1) {
        const uint32_t trial = root | bit;
        if (static_cast<uint64_t>(trial) * trial <= v) {
            root = trial;
        }
    }
    return root;
}

// Counts the bits needed to hold v, which is the highest set bit's position plus one: 8 gives 4, 1
// gives 1 and 0 gives 0.
uint32_t Encode(uint32_t v) {
    uint32_t n = 0;
    while (v != 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Signed division on magnitudes, as the ROM does: the quotient's sign from both operands, the
// remainder's from the dividend, and a zero divisor gives zero for both.
uint32_t Divide(uint32_t left, uint32_t right, bool remainder) {
    if (right == 0) {
        return 0;
    }
    // Taking magnitudes as unsigned keeps 0x80000000 as 2^31, because its negation wraps back to
    // itself.
    const uint32_t a = Magnitude(left);
    const uint32_t b = Magnitude(right);
    if (remainder) {
        const uint32_t r = a % b;
        return Signed(left) < 0 ? Negate(r) : r;
    }
    // For -7 / 2, the magnitude quotient is 3 and the signs differ, so the result is -3; for -7 //
    // 2, the remainder 1 takes the dividend's sign and becomes -1.
    const uint32_t q = a / b;
    return (Signed(left) < 0) != (Signed(right) < 0) ? Negate(q) : q;
}

uint32_t Rotate(uint32_t v, uint32_t n, bool left) {
    n &= 31;
    // A count of zero must return early, because the other side's shift would be by 32, which C++
    // leaves undefined for a 32-bit value.
    if (n == 0) {
        return v;
    }
    return left ? (v << n | v >> (32 - n)) : (v >> n | v << (32 - n));
}

}  // namespace

// Moves bits out of value low first and into out from the right. With value 0b0011 and bits 4 the
// result is 0b1100; bits above `bits` are dropped.
uint32_t ReverseLowBits(uint32_t value, uint32_t bits) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < bits; ++i) {
        out = out << 1 | (value & 1);
        value >>= 1;
    }
    return out;
}

// These are the seven codes that ignore `left`: negate, NOT, absolute value, encode, decode,
// square root and logical NOT.
bool SpinMathIsUnary(uint32_t code) {
    switch (code & 31) {
        case 0x06:
        case 0x07:
        case 0x09:
        case 0x11:
        case 0x13:
        case 0x18:
        case 0x1F:
            return true;
        default:
            return false;
    }
}

uint32_t SpinMath(uint32_t code, uint32_t left, uint32_t right) {
    switch (code & 31) {
        case 0x00:
            return Rotate(left, right, false);
        case 0x01:
            return Rotate(left, right, true);
        case 0x02:
            return left >> (right & 31);
        case 0x03:
            return left << (right & 31);
        case 0x04:  // #>
            return Signed(left) < Signed(right) ? right : left;
        case 0x05:  // <#
            return Signed(left) > Signed(right) ? right : left;
        case 0x06:
            return Negate(right);
        case 0x07:
            return ~right;
        case 0x08:
            return left & right;
        case 0x09:
            return Magnitude(right);
        case 0x0A:
            return left | right;
        case 0x0B:
            return left ^ right;
        case 0x0C:
            return left + right;
        case 0x0D:
            return left - right;
        case 0x0E:  // ~>: right shift keeping the sign (implementation-defined >> avoided)
        {
            const uint32_t n = right & 31;
            // For left 0x80000000 and n = 4, the fill is 0xF0000000 and the result is 0xF8000000.
            // When n is 0, no fill is added.
            const uint32_t fill = Signed(left) < 0 && n != 0 ? ~(0xFFFFFFFFu >> n) : 0;
            return left >> n | fill;
        }
        case 0x0F:  // ><: a count of 0 reverses all 32 bits, as the ROM's REV does
            // A right of 0 becomes ((0 - 1) & 31) + 1 = 32, and a right of 4 stays 4.
            return ReverseLowBits(left, ((right - 1) & 31) + 1);
        case 0x10:
            return Bool(left != 0 && right != 0);
        case 0x11:
            return Encode(right);
        case 0x12:
            return Bool(left != 0 || right != 0);
        case 0x13:
            return 1u << (right & 31);
        case 0x14:
            return left * right;
        case 0x15: {
            // Gives the high long of the signed 64-bit product: -1 times 1 is -1, whose upper word
            // is 0xFFFFFFFF.
            const int64_t product = static_cast<int64_t>(Signed(left)) * Signed(right);
            return static_cast<uint32_t>(static_cast<uint64_t>(product) >> 32);
        }
        case 0x16:
            return Divide(left, right, false);
        case 0x17:
            return Divide(left, right, true);
        case 0x18:
            return Sqrt(right);
        case 0x19:
            return Bool(Signed(left) < Signed(right));
        case 0x1A:
            return Bool(Signed(left) > Signed(right));
        case 0x1B:
            return Bool(left != right);
        case 0x1C:
            return Bool(left == right);
        case 0x1D:
            return Bool(Signed(left) <= Signed(right));
        case 0x1E:
            return Bool(Signed(left) >= Signed(right));
        default:  // NOT
            return Bool(right == 0);
    }
}

// The costs work out to 672 for multiply and divide, 664 for square root, 160 for encode, and 48
// for every other code.
uint32_t SpinMathCycles(uint32_t code) {
    // Counted from the ROM's operator paths at four cycles an instruction; multiply and divide
    // both run 32 rounds of about four instructions, square root 16 of ten, encode up to 32.
    switch (code & 31) {
        case 0x14:
        case 0x15:
        case 0x16:
        case 0x17:
            return 4 * (40 + 32 * 4);
        case 0x18:
            return 4 * (6 + 16 * 10);
        case 0x11:
            return 4 * (8 + 2 * 16);
        default:
            return 4 * 12;
    }
}

}  // namespace propeller_sim
