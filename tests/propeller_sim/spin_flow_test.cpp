// Every repeat form, next and quit, case with values, ranges and other, and the lookup family
// with values and ranges in both directions.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

// Each Expected entry is matched by position to the long at the same index in the results block
// that flow.binary leaves after its marker, so the table's order must follow the order in which
// the program stores its results.
TEST(SpinFlow, RepeatCaseAndLookupFollowTheLanguage) {
    // Lookup entries count a range's values as consecutive indexes: in lookup(4: 7, 1..5, 9),
    // index 1 is 7 and indexes 2 to 6 are 1 through 5, so index 4 gives 3, and lookdown(9: ...)
    // finds 9 at index 7.
    const std::vector<Expected> table = {
        {"repeat 5", 10},
        {"repeat 0 runs no round", 0},
        {"repeat i from 1 to 10: sum", 55},
        {"i ends one past the last", 11},
        {"repeat i from 10 to 1 counts down", 55},
        {"i ends one below", 0},
        {"from 0 to 10 step 3: 0 + 3 + 6 + 9", 18},
        {"i ends at 12", 12},
        // A falling range subtracts the step: 10, 6, 2.
        {"from 10 to 0 step 4", 18},
        {"i ends at -2", 0xFFFFFFFE},
        {"step from a variable: 1 + 6 + 11 + 16", 34},
        {"repeat while", 7},
        {"repeat until", 6},
        {"repeat ... while runs once", 11},
        {"repeat ... until", 8},
        {"next and quit: 1 + 2 + 4 + 5", 12},
        {"repeat forever left by quit", 4},
        {"case 1", 10},
        {"case 5 in 2..6", 20},
        {"case 7 in a list", 30},
        {"case 12 in the falling range 15..10", 40},
        {"case -3 in -5..-1", 50},
        {"case 100 falls to other", 60},
        {"case 9 second in the list", 30},
        {"case 10, the range's end", 40},
        {"case without a match leaves s", 3},
        {"lookup(3: 10, 20, 30, 40)", 30},
        {"lookup(0: ...) is out of range", 0},
        {"lookup(5: 10, 20) is out of range", 0},
        {"lookupz(0: 10, 20)", 10},
        {"lookup(4: 7, 1..5, 9): the range holds indexes 2 to 6", 3},
        {"lookup(2: 9..5) counts down", 8},
        {"lookdown(30: 10, 20, 30)", 3},
        {"lookdown of a missing value", 0},
        {"lookdownz(20: 10, 20)", 1},
        {"lookdown(4: 7, 1..5, 9)", 5},
        {"lookdown(9: 7, 1..5, 9)", 7},
        {"lookdown(6: 9..5)", 4},
    };
    SpinTestChip chip;
    // Runs within RunProgram's default step budget and fails if the program faults or any Spin cog
    // is still running at the end.
    ExpectResults(chip, "flow.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
