/*
 * Tests the Home tab's key tips and arrow-key movement between ribbon elements. HomeKeyTips must
 * give each command its own upper-case letter or digit, leaving 'D' free. NextTip takes an
 * optional current element and a direction, and must return the index of the nearest element that
 * way, or nothing at an edge.
 */
#include "designer/ribbon_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

namespace lumora {
namespace {

TEST(RibbonKeys, EveryHomeCommandHasItsOwnKey) {
    std::set<char> keys;
    std::set<int> commands;
    for (const HomeKeyTip& tip : HomeKeyTips()) {
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(tip.key)) ||
                    std::isdigit(static_cast<unsigned char>(tip.key)))
            << tip.key;
        // insert returns false in second when the key is already in the set, which means two tips
        // share it.
        EXPECT_TRUE(keys.insert(tip.key).second) << "key " << tip.key << " twice";
        EXPECT_TRUE(commands.insert(tip.commandId).second) << "command " << tip.commandId;
    }
    // 'D' opens the folded Clipboard panel.
    EXPECT_EQ(keys.count('D'), 0u);
    // Each add command, ids 180 to 186, must have a tip.
    for (int id : {180, 181, 182, 183, 184, 185, 186}) {
        EXPECT_EQ(commands.count(id), 1u) << id;
    }
}

TEST(RibbonKeys, ArrowsStepToTheNearestElementThatWay) {
    // A large button, a column of three small ones beside it, then another large one:
    //   [0] [1] [4]
    //   [0] [2] [4]
    //   [0] [3] [4]
    const std::vector<TipRect> ribbon = {
        {0, 0, 40, 60}, {50, 0, 60, 20}, {50, 20, 60, 20}, {50, 40, 60, 20}, {120, 0, 40, 60},
    };
    struct Case {
        std::optional<std::size_t> from;
        TipDirection direction;
        std::optional<std::size_t> to;
    };
    // With no current element, Right starts at element 0. From the tall button 0, Right reaches 2,
    // the small button whose middle lies level with 0's middle at y 30.
    const Case cases[] = {
        {std::nullopt, TipDirection::Right, 0},
        {0, TipDirection::Right, 2},
        {2, TipDirection::Up, 1},
        {1, TipDirection::Up, std::nullopt},
        {2, TipDirection::Down, 3},
        {3, TipDirection::Right, 4},
        {4, TipDirection::Left, 2},
        {1, TipDirection::Left, 0},
        {0, TipDirection::Left, std::nullopt},
        {4, TipDirection::Right, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextTip(ribbon, c.from, c.direction), c.to)
            << (c.from ? static_cast<int>(*c.from) : -1) << " dir "
            << static_cast<int>(c.direction);
    }
    // An empty ribbon has nothing to step to.
    EXPECT_EQ(NextTip({}, std::nullopt, TipDirection::Right), std::nullopt);
}

}  // namespace
}  // namespace lumora
