/*
 * Tests RestoredPaneWidths, which gives squeezed side panes back their wanted width out of what
 * the centre has beyond the 400 it keeps.
 */
#include "designer/pane_widths.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(PaneWidths, SqueezedPanesGetTheirWidthBackFromWhatTheCentreCanSpare) {
    const struct {
        const char* what;
        std::vector<PaneWidth> panes;
        int centre;
        std::vector<int> expected;
    } cases[] = {
        {"room for both", {{80, 160}, {80, 240}}, 1000, {160, 240}},
        {"wide enough panes keep their width", {{200, 160}, {300, 240}}, 1000, {200, 300}},
        {"the first pane first, what is left to the next", {{80, 160}, {80, 240}}, 500, {160, 100}},
        {"no room beyond what the centre keeps", {{80, 160}, {80, 240}}, 400, {80, 80}},
        {"a centre narrower than it keeps gives nothing", {{80, 160}}, 100, {80}},
        {"no panes", {}, 1000, {}},
    };
    // With a centre of 500, 100 can be spared. The first pane takes 80 of it to go from 80 to 160,
    // and the second gets the last 20, going from 80 to 100.
    for (const auto& c : cases) {
        EXPECT_EQ(RestoredPaneWidths(c.panes, c.centre, 400), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace lumora
