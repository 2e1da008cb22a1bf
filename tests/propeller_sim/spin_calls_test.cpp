// Calls within the object, into a child object and an object array (each element with its own
// VAR block), parameters, locals, result, return, recursion, and aborts caught by traps.
#include <gtest/gtest.h>

#include "spin_test_chip.h"

namespace propeller_sim::test {
namespace {

TEST(SpinCalls, CallsReturnsAndAbortsFollowTheLanguage) {
    const std::vector<Expected> table = {
        {"double(21)", 42},
        {"sum3(1, 2, 3) through a local and result", 6},
        {"a method ending without return gives result", 9},
        {"return leaves before later code", 15},
        {"fact(6) recursing", 720},
        {"c.init(7)", 14},
        {"c.plus(3): count 3 + base 7", 10},
        {"arr[2].plus(5): count 5 + base 20", 25},
        {"arr[1].plus(1): count 1 + base 10", 11},
        {"arr[i].plus(100) with i = 0", 100},
        {"c's VAR block is apart from the array's", 10},
        {"\\c.fail(55) catches the abort value", 55},
        {"\\c.fail(0) returns normally", 1},
        {"\\c.deep(66): the abort passes through deep", 66},
        {"\\c.deep(0)", 101},
        {"abort without a value gives result", 77},
        {"a trapped call and a call as statements leave the stack balanced", 8},
        {"a trap inside a called method", 5},
        {"n counts every result so far", 18},
    };
    SpinTestChip chip;
    ExpectResults(chip, "calls.binary", table);
}

}  // namespace
}  // namespace propeller_sim::test
