/*
 * Computes the register-only PASM instructions of a Propeller 1. Alu turns an opcode, the
 * destination and source values and the incoming C and Z into a result, a carry, a zero flag and a
 * write-enable. ConditionHolds decides from the condition field whether an instruction runs at
 * all. The cog checks the condition, calls Alu, then commits C, Z and the result only as the WC,
 * WZ and WR bits and AluOut.write allow; jump targets, wait timing and hub results are its own
 * work.
 */
#pragma once

#include <cstdint>

// The arithmetic and logic of the PASM instructions that work on registers alone: what they
// compute, which flags they produce and whether they write. Hub, wait and jump instructions
// share the same adder and are finished by the cog.
namespace propeller_sim::pasm {

// The six-bit instruction field.
enum Opcode : uint32_t {
    // The values are the top six instruction bits; their order matters, since code tests ranges
    // such as op < kMul for hub accesses and op <= kMuxNC in Logic.
    kRdByte = 0x00,
    kRdWord = 0x01,
    kRdLong = 0x02,
    kHubOp = 0x03,
    kMul = 0x04,
    kMuls = 0x05,
    kEnc = 0x06,
    kOnes = 0x07,
    kRor = 0x08,
    kRol = 0x09,
    kShr = 0x0A,
    kShl = 0x0B,
    kRcr = 0x0C,
    kRcl = 0x0D,
    kSar = 0x0E,
    kRev = 0x0F,
    kMins = 0x10,
    kMaxs = 0x11,
    kMin = 0x12,
    kMax = 0x13,
    kMovs = 0x14,
    kMovd = 0x15,
    kMovi = 0x16,
    kJmpRet = 0x17,
    kAnd = 0x18,
    kAndN = 0x19,
    kOr = 0x1A,
    kXor = 0x1B,
    kMuxC = 0x1C,
    kMuxNC = 0x1D,
    kMuxZ = 0x1E,
    kMuxNZ = 0x1F,
    kAdd = 0x20,
    kSub = 0x21,
    kAddAbs = 0x22,
    kSubAbs = 0x23,
    kSumC = 0x24,
    kSumNC = 0x25,
    kSumZ = 0x26,
    kSumNZ = 0x27,
    kMov = 0x28,
    kNeg = 0x29,
    kAbs = 0x2A,
    kAbsNeg = 0x2B,
    kNegC = 0x2C,
    kNegNC = 0x2D,
    kNegZ = 0x2E,
    kNegNZ = 0x2F,
    kCmps = 0x30,
    kCmpsx = 0x31,
    kAddX = 0x32,
    kSubX = 0x33,
    kAddS = 0x34,
    kSubS = 0x35,
    kAddSX = 0x36,
    kSubSX = 0x37,
    kCmpSub = 0x38,
    kDjnz = 0x39,
    kTjnz = 0x3A,
    kTjz = 0x3B,
    kWaitPeq = 0x3C,
    kWaitPne = 0x3D,
    kWaitCnt = 0x3E,
    kWaitVid = 0x3F,
};

// Instruction bits besides the opcode.
inline constexpr uint32_t kWzBit = 1u << 25;
// WZ, WC and WR decide which of AluOut's z, c and r the cog stores; IMM makes the nine-bit source
// field a literal rather than a register address.
inline constexpr uint32_t kWcBit = 1u << 24;
inline constexpr uint32_t kWrBit = 1u << 23;
inline constexpr uint32_t kImmBit = 1u << 22;

// r reaches the destination only when WR is set and write is true; c and z are kept only under WC
// and WZ.
struct AluOut {
    uint32_t r = 0;
    bool c = false;
    bool z = false;
    bool write = true;  // false where the instruction cancels its own write (min/max, cmpsub)
};

namespace detail {

// Odd parity, the logic group's carry: 0b1011 has three ones, so true.
inline bool Parity(uint32_t v) {
    return (__builtin_popcount(v) & 1) != 0;
}
inline uint32_t Reverse(uint32_t v) {
    uint32_t r = 0;
    for (int i = 0; i < 32; ++i) {
        r = (r << 1) | ((v >> i) & 1);
    }
    return r;
}
// Addition overflows when the operands share a sign the result lacks: $7FFFFFFF + 1 gives
// $80000000, true.
inline bool SignedOverflowAdd(uint32_t d, uint32_t s, uint32_t r) {
    return ((~(d ^ s) & (d ^ r)) >> 31) != 0;
}
// Subtraction overflows when the operand signs differ and the result's sign differs from d:
// $80000000 - 1 gives $7FFFFFFF, true.
inline bool SignedOverflowSub(uint32_t d, uint32_t s, uint32_t r) {
    return (((d ^ s) & (d ^ r)) >> 31) != 0;
}
// d - s - borrow below zero, both taken as signed.
inline bool SignedBelow(uint32_t d, uint32_t s, uint32_t borrow) {
    // Widened to 64 bits so the difference cannot wrap: d = $80000000, s = 1 gives -2147483649,
    // below zero.
    return static_cast<int64_t>(static_cast<int32_t>(d)) -
               static_cast<int64_t>(static_cast<int32_t>(s)) - borrow <
           0;
}
// AND, ANDN, OR, XOR, and the MUX group, which ORs in or ANDs out the source by a flag.
inline uint32_t Logic(uint32_t op, uint32_t d, uint32_t s, bool c, bool z) {
    switch (op) {
        case kAnd:
            return d & s;
        case kAndN:
            return d & ~s;
        case kOr:
            return d | s;
        case kXor:
            return d ^ s;
        default: {
            // MUXC and MUXNC test C, MUXZ and MUXNZ test Z, and odd opcodes invert the flag; a
            // true flag sets the bits of s in d, a false one clears them.
            const bool flag = op <= kMuxNC ? c : z;
            return ((op & 1) ? !flag : flag) ? d | s : d & ~s;
        }
    }
}
inline uint32_t Rol(uint32_t v, uint32_t n) {
    // The zero case returns early because shifting a 32-bit value by 32 is undefined in C++.
    return n == 0 ? v : (v << n) | (v >> (32 - n));
}
inline uint32_t Ror(uint32_t v, uint32_t n) {
    return n == 0 ? v : (v >> n) | (v << (32 - n));
}

}  // namespace detail

// Everything but the hub instructions (0x00-0x07), whose result comes from the hub.
// `next_pc` is the return address JMPRET stores.
[[gnu::always_inline]] inline AluOut Alu(uint32_t op, uint32_t d, uint32_t s, bool c, bool z,
                                         uint32_t next_pc) {
    using namespace detail;
    AluOut o;
    // Only the low five source bits count, so s = 33 shifts by 1.
    const uint32_t n = s & 31;
    const uint32_t cin = c ? 1u : 0u;
    switch (op) {
        case kRor:
            o.r = Ror(d, n);
            // Shifts and rotates carry out bit 0 (rightward) or bit 31 (leftward) of the original
            // d, whatever the count.
            o.c = d & 1;
            break;
        case kRol:
            o.r = Rol(d, n);
            o.c = d >> 31;
            break;
        case kShr:
            o.r = d >> n;
            o.c = d & 1;
            break;
        case kShl:
            o.r = d << n;
            o.c = d >> 31;
            break;
        case kRcr:
            // RCR fills the n vacated top bits with C: with C set and n = 4, ~0 << 28 supplies
            // $F0000000; n = 0 needs the guard against a 32-bit shift.
            o.r = (d >> n) | (c && n != 0 ? ~0u << (32 - n) : 0u);
            o.c = d & 1;
            break;
        case kRcl:
            o.r = (d << n) | (c && n != 0 ? ~0u >> (32 - n) : 0u);
            o.c = d >> 31;
            break;
        case kSar:
            o.r = static_cast<uint32_t>(static_cast<int32_t>(d) >> n);
            o.c = d & 1;
            break;
        case kRev:
            // REV keeps the low 32-n bits of d, reversed: with n = 24 only bits 0 to 7 remain, bit
            // 0 landing at bit 7.
            o.r = Reverse(d) >> n;
            o.c = d & 1;
            break;
        // The limits put the source through and write it only when it is the new bound; the
        // carry is the comparison itself.
        case kMins:
            o.r = s;
            // MINS with d = -5 and s = 0 sets the carry and writes 0; with d = 3 the carry is
            // clear and d stays.
            o.c = static_cast<int32_t>(d) < static_cast<int32_t>(s);
            o.write = o.c;
            break;
        case kMaxs:
            o.r = s;
            o.c = static_cast<int32_t>(d) < static_cast<int32_t>(s);
            o.write = !o.c;
            break;
        case kMin:
            o.r = s;
            o.c = d < s;
            o.write = o.c;
            break;
        case kMax:
            o.r = s;
            o.c = d < s;
            o.write = !o.c;
            break;
        // The field moves compare like a SUB on the carry.
        case kMovs:
            o.r = (d & ~0x1FFu) | (s & 0x1FF);
            // The carry compares the whole of d and s unsigned, not just the nine-bit fields.
            o.c = d < s;
            break;
        case kMovd:
            o.r = (d & ~(0x1FFu << 9)) | ((s & 0x1FF) << 9);
            o.c = d < s;
            break;
        case kMovi:
            o.r = (d & 0x007FFFFFu) | ((s & 0x1FF) << 23);
            o.c = d < s;
            break;
        case kJmpRet:
            // The address after JMPRET goes into d's low nine bits; the cog then jumps to s.
            o.r = (d & ~0x1FFu) | (next_pc & 0x1FF);
            o.c = d < s;
            break;
        case kAnd:
        case kAndN:
        case kOr:
        case kXor:
        case kMuxC:
        case kMuxNC:
        case kMuxZ:
        case kMuxNZ:
            o.r = Logic(op, d, s, c, z);
            o.c = Parity(o.r);
            break;
        case kAdd:
        case kAddAbs:
        case kSubAbs:
        case kSub: {
            bool subtract = op == kSub;
            if (op == kAddAbs) {
                // ADDABS subtracts a negative source and SUBABS a non-negative one, so each works
                // with the magnitude of s; the carry is that step's unsigned carry-out or borrow.
                subtract = (s >> 31) != 0;
            } else if (op == kSubAbs) {
                subtract = (s >> 31) == 0;
            }
            if (subtract) {
                o.r = d - s;
                o.c = d < s;
            } else {
                o.r = d + s;
                o.c = o.r < d;
            }
            break;
        }
        case kSumC:
        case kSumNC:
        case kSumZ:
        case kSumNZ: {
            const bool flag = op <= kSumNC ? c : z;
            // SUMC and SUMNC test C, SUMZ and SUMNZ test Z, and odd opcodes invert; the carry here
            // is signed overflow.
            const bool subtract = (op & 1) ? !flag : flag;
            o.r = subtract ? d - s : d + s;
            o.c = subtract ? SignedOverflowSub(d, s, o.r) : SignedOverflowAdd(d, s, o.r);
            break;
        }
        case kMov:
        case kNeg:
        case kAbs:
        case kAbsNeg:
        case kNegC:
        case kNegNC:
        case kNegZ:
        case kNegNZ: {
            const bool negative = (s >> 31) != 0;
            bool negate = false;
            switch (op) {
                case kNeg:
                    negate = true;
                    break;
                case kAbs:
                    negate = negative;
                    break;
                case kAbsNeg:
                    negate = !negative;
                    break;
                case kNegC:
                    negate = c;
                    break;
                case kNegNC:
                    negate = !c;
                    break;
                case kNegZ:
                    negate = z;
                    break;
                case kNegNZ:
                    negate = !z;
                    break;
                default:
                    break;
            }
            o.r = negate ? 0u - s : s;
            // The carry is the source's sign before any negation: ABS of $80000000 gives $80000000
            // with the carry set.
            o.c = negative;
            break;
        }
        case kCmps:
            o.r = d - s;
            o.c = SignedBelow(d, s, 0);
            break;
        case kCmpsx:
            o.r = d - s - cin;
            o.c = SignedBelow(d, s, cin);
            break;
        case kAddX: {
            // Bit 32 of the 64-bit sum is the carry-out: $FFFFFFFF + 0 with C set gives 0 and a
            // carry.
            const uint64_t wide = uint64_t{d} + s + cin;
            o.r = static_cast<uint32_t>(wide);
            o.c = (wide >> 32) != 0;
            break;
        }
        case kSubX:
            o.r = d - s - cin;
            o.c = uint64_t{d} < uint64_t{s} + cin;
            break;
        case kAddS:
        case kAddSX:
            o.r = d + s + (op == kAddSX ? cin : 0);
            o.c = SignedOverflowAdd(d, s, o.r);
            break;
        case kSubS:
        case kSubSX:
            o.r = d - s - (op == kSubSX ? cin : 0);
            o.c = SignedOverflowSub(d, s, o.r);
            break;
        case kCmpSub:
            o.r = d - s;
            // CMPSUB writes d - s only when d >= s unsigned; the carry tells whether it did.
            o.c = d >= s;
            o.write = o.c;
            break;
        case kDjnz:
            o.r = d - 1;
            o.c = d == 0;
            break;
        case kTjnz:
        case kTjz:
            o.r = d;
            o.c = false;
            break;
        default: {
            // The waits run the adder too; WAITPNE adds one more, as the chip's carry-in does.
            const uint64_t wide = uint64_t{d} + s + (op == kWaitPne ? 1u : 0u);
            o.r = static_cast<uint32_t>(wide);
            o.c = (wide >> 32) != 0;
            break;
        }
    }
    // The extended forms chain multi-long arithmetic: Z stays set only if it came in set, so a
    // 64-bit compare ends with Z only when both longs gave zero.
    const bool extended =
        op == kCmpsx || op == kAddX || op == kSubX || op == kAddSX || op == kSubSX;
    o.z = o.r == 0 && (!extended || z);
    return o;
}

// Whether the condition field lets the instruction run with these flags.
inline bool ConditionHolds(uint32_t instruction, bool c, bool z) {
    // Bits 18 to 21 are a four-entry table indexed by C and Z: C set and Z clear give index 2, so
    // bit 20 decides.
    const uint32_t index = (c ? 2u : 0u) | (z ? 1u : 0u);
    return ((instruction >> (18 + index)) & 1) != 0;
}

}  // namespace propeller_sim::pasm
