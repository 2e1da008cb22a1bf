// The assignment operators: pre/post increment and decrement masked to the target's size,
// sign-extends, post-clear/set, the random forms, every math-assign form and the unary ones,
// with and without the result pushed, on long, word, byte and register-field targets.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinAssignments, EveryAssignmentFormFollowsTheLanguage) {
    const std::vector<Expected> table = {
        {"++x from 5", 6},
        {"x++ pushes the old value", 6},
        {"x after x++", 7},
        {"--x", 6},
        {"x--", 6},
        {"x after x--", 5},
        {"++bv from 255 wraps at the byte", 0},
        {"bv-- pushes 0", 0},
        {"bv after wrapping down", 255},
        {"--wv from 0 wraps at the word", 0xFFFF},
        {"wv++ pushes $FFFF", 0xFFFF},
        {"wv after wrapping up", 0},
        {"~bv sign-extends $80", 0xFFFFFF80},
        {"bv keeps its low byte", 0x80},
        {"~~x sign-extends the word $8001", 0xFFFF8001},
        {"x after ~~x", 0xFFFF8001},
        {"~x of $7F stays positive", 0x7F},
        {"x~ pushes 42", 42},
        {"x after x~", 0},
        {"x~~ pushes 0", 0},
        {"x after x~~", 0xFFFFFFFF},
        // 32 rounds of the forward generator (taps $17, shifting right) from 1, then again.
        {"?x from 1", 0xD0000001},
        {"?x again", 0x51000001},
        // The reverse generator (taps $8000_000B, shifting left) starts 0 as 1.
        {"x? from 0", 0xA3468D1B},
        {"x? from 12345 as a statement", 0x72E5E5E9},
        {"x += 5 pushes 15", 15},
        {"x -= 20", 0xFFFFFFFB},
        {"x *= -3", 15},
        {"x /= 4", 3},
        {"x //= 2", 1},
        {"x <<= 4", 16},
        {"x |= 3", 19},
        {"x &= $F", 3},
        {"x ^= 1", 2},
        {"x >>= 1", 1},
        {"x #>= 10 pushes 10", 10},
        {"x <#= 7 pushes 7", 7},
        {"x ->= 4", 0x70000000},
        {"x <-= 8", 0x70},
        {"-64 ~>= 3", 0xFFFFFFF8},
        {"x ><= 4: 1000 reversed", 1},
        {"-x of 9", 0xFFFFFFF7},
        {"!x of -9", 8},
        {"||x of 8", 8},
        {"^^x of 17", 4},
        {"|<x of 4", 16},
        {">|x of 16", 5},
        {"not x of 5", 0},
        {"x **= $8000_0000 from 6: upper long of -3 * 2^32", 0xFFFFFFFD},
        // A math-assign pushes its full result; only the write is cut to the byte.
        {"bv += 10 from 250 pushes 260", 260},
        {"bv after += keeps the low byte", 4},
        {"x := y := 7 leaves both 7", 14},
        {"outa[3..0] := %1011, outa[4..7] := %0001 (reversed into bits 7..4)", 0x8B},
        {"outa[7..4]", 8},
        {"outa[4..7] reads reversed", 1},
        {"outa[15..12]++ pushes 15", 15},
        {"the field wraps to 0", 0},
        {"++outa[15..12]", 1},
        {"!outa[0] cleared bit 0, outa[20]~~ set bit 20", 0x0010108A},
        {"outa[20]~ pushes the old bit", 1},
        {"outa after clearing bit 20", 0x108A},
    };
    SpinTestChip chip;
    ExpectResults(chip, "assignments.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
