// Variable and memory forms: DAT, VAR and local targets of each size, fast and offset forms,
// indexes, pop-address forms, addresses and object-relative addresses, SPR and register fields.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinMemory, EveryAccessFormReachesItsTarget) {
    const std::vector<Expected> table = {
        {"DAT byte table[2]", 3},
        {"DAT word words[2]", 0x3333},
        {"DAT long longs[2]", 30},
        {"words.byte[3]: the high byte of $2222", 0x22},
        {"longs.byte[8]", 30},
        {"VAR v[9] past the fast forms", 0xDEAD},
        {"w[3] := $12345 keeps the word", 0x2345},
        {"b[7] := -1 keeps the byte", 255},
        {"@b[7] - @b", 7},
        {"@w[3] - @w", 6},
        {"@v[9] - @v", 36},
        {"long[@longs][1]", 20},
        {"word[@words][2]", 0x3333},
        {"byte[@table + 3]", 4},
        {"long[@v][0] := 77", 77},
        {"word[@w] := $FFFF_0001", 1},
        {"fast local l6 plus offset local big[3]", 165},
        // l0 follows result at dbase+4; big follows l6 at dbase+32, so big[3] is at +44.
        {"@big[3] - @l0", 40},
        {"spr[6] is DIRA", 0xF0},
        {"spr[0] is PAR: the boot cog's is 4", 4},
        {"spr[6] read back", 0xF0},
        {"dira[7..4]", 0xF},
        {"byte[@@strptr]: 'A' through the object-relative address", 65},
        {"@@strptr - @str1", 0},
        {"v[i + 7]", 0xDEAD},
        {"b[2] += 300 keeps 300 & $FF", 44},
        {"byte[@b][2]++ pushes 44", 44},
        {"b[2] after ++", 45},
    };
    SpinTestChip chip;
    ExpectResults(chip, "memory.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
