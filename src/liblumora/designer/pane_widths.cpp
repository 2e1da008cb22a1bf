#include "designer/pane_widths.h"

#include <algorithm>

namespace lumora {

std::vector<int> RestoredPaneWidths(const std::vector<PaneWidth>& panes, int centreWidth,
                                    int centreKeeps) {
    std::vector<int> widths;
    int spare = std::max(0, centreWidth - centreKeeps);
    for (const PaneWidth& pane : panes) {
        const int grow = std::clamp(pane.sensible - pane.current, 0, spare);
        spare -= grow;
        widths.push_back(pane.current + grow);
    }
    return widths;
}

}  // namespace lumora
