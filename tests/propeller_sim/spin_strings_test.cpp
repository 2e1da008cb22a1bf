// strsize, strcomp, the fills and the moves (overlapping either way, and with no count).
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinStrings, StringsFillsAndMovesFollowTheLanguage) {
    const std::vector<Expected> table = {
        {"strsize(\"hello\")", 5},
        {"strsize of an empty buffer", 0},
        {"strcomp of equal strings is TRUE", 0xFFFFFFFF},
        {"strcomp differing in the last byte", 0},
        {"strcomp of a prefix", 0},
        {"strcomp of two empty strings", 0xFFFFFFFF},
        {"bytefill of five 'x'", 5},
        {"the fill's last byte", 'x'},
        {"a fill of no bytes writes nothing", 5},
        {"wordfill keeps the low word", 0xABCD},
        {"wordfill stops after its count", 0},
        {"longfill writes -2 four times and stops", 0xFFFFFFFE},
        // 0..9 moved up by two bytes: buf[2..7] = 0..5, buf[8] untouched.
        {"bytemove upward over itself", 0x08050100},
        // 0..9 moved down by two bytes: buf[0..5] = 2..7, buf[6..7] untouched.
        {"bytemove downward over itself", 0x07060702},
        {"wordmove upward: wbuf[1] = 0, wbuf[4] = $303", 0x03030000},
        // @lbuf + 4 is the second long.
        {"longmove downward: lbuf[0]", 100},
        {"lbuf[4]", 500},
        {"lbuf[5] past the count", 500},
        {"a move of no longs", 100},
    };
    SpinTestChip chip;
    ExpectResults(chip, "strings.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
