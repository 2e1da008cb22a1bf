#pragma once

#include <vector>

namespace lumora {

// A side pane's width now and the width at which it shows its content usefully.
struct PaneWidth {
    int current = 0;
    int sensible = 0;
};

// Shrinking the window squeezes the side panes; widening it gives all the new room to the
// centre. These are the widths that give squeezed panes back their sensible width, in the
// order given, out of what the centre has beyond `centreKeeps`. Panes wide enough keep theirs.
std::vector<int> RestoredPaneWidths(const std::vector<PaneWidth>& panes, int centreWidth,
                                    int centreKeeps);

}  // namespace lumora
