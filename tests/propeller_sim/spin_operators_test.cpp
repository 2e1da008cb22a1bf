// The math operators, each computed by the interpreter on operands the compiler cannot fold:
// a = -7, b = 3, c = $8000_0000, d = 100, e = $4000_0000, z = 0, f = 99, m = $FFFF_FFFF,
// t = 33, u = 28.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinOperators, EveryMathOperatorFollowsTheLanguage) {
    const std::vector<Expected> table = {
        {"a + b", 0xFFFFFFFC},
        {"a - b", 0xFFFFFFF6},
        {"a * b", 0xFFFFFFEB},
        {"a / b truncates toward zero", 0xFFFFFFFE},
        {"a // b takes the dividend's sign", 0xFFFFFFFF},
        {"d / -b", 0xFFFFFFDF},
        {"d // -b", 1},
        {"a ** b: upper long of -21", 0xFFFFFFFF},
        {"c ** 4: upper long of -2^33", 0xFFFFFFFE},
        {"d ** e: 100 * 2^30 / 2^32", 25},
        {"a << b", 0xFFFFFFC8},
        {"a >> 28 shifts in zeros", 0xF},
        {"a ~> 1 keeps the sign", 0xFFFFFFFC},
        {"c ~> 31", 0xFFFFFFFF},
        {"a -> 4 rotates right", 0x9FFFFFFF},
        {"a <- 4 rotates left", 0xFFFFFF9F},
        {"d <- 33 rotates by 33 & 31", 200},
        {"a #> b limits the minimum", 3},
        {"a <# b limits the maximum", 0xFFFFFFF9},
        {"d #> b", 100},
        {"d <# b", 3},
        {"-a", 7},
        {"!a", 6},
        {"||a", 7},
        {"||c has no positive counterpart", 0x80000000},
        {"a & b", 1},
        {"a | b", 0xFFFFFFFB},
        {"a ^ b", 0xFFFFFFFA},
        {"a >< 4: low nibble 1001 reversed", 9},
        {"d >< 8: 0110_0100 reversed", 0x26},
        // The ROM reverses with REV by -count: a count of 0 reverses all 32 bits.
        {"b >< 0", 0xC0000000},
        {"|< b", 8},
        {"|< 33 decodes bit 33 & 31", 2},
        {">| d: 100 needs 7 bits", 7},
        {">| 0", 0},
        {">| c", 32},
        {"^^ 100", 10},
        {"^^ 99 rounds down", 9},
        // Square root is unsigned.
        {"^^ $FFFF_FFFF", 0xFFFF},
        {"a < b", 0xFFFFFFFF},
        {"a > b", 0},
        {"a <> b", 0xFFFFFFFF},
        {"a == a", 0xFFFFFFFF},
        {"a =< a", 0xFFFFFFFF},
        {"a => b", 0},
        {"b > a", 0xFFFFFFFF},
        {"c < b compares signed", 0xFFFFFFFF},
        {"a and 0", 0},
        {"a and b", 0xFFFFFFFF},
        {"0 or 0", 0},
        {"a or 0", 0xFFFFFFFF},
        {"not a", 0},
        {"not 0", 0xFFFFFFFF},
        {"a + b * d - e / b: -7 + 300 - 357913941", 0xEAAAABD0},
        // The ROM's divide loop gives zero for a zero divisor, quotient and remainder alike.
        {"a / 0", 0},
        {"a // 0", 0},
        {"c / -1 overflows to itself", 0x80000000},
    };
    SpinTestChip chip;
    ExpectResults(chip, "operators.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
