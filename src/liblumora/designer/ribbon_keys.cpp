/*
 * Supplies the fixed table of Home-page key tips and picks which shown tip an arrow key moves to.
 * HomeKeyTips returns the static table as a span. NextTip works on the caller's rectangles: it
 * compares centres held at twice their scale and scores each candidate that lies in the arrow's
 * direction, keeping the lowest score.
 */
#include "designer/ribbon_keys.h"

#include <cstdint>
#include <cstdlib>

#include "designer/command_ids.h"

namespace lumora {

namespace {

// Entries stay in page order even where the ids are not ascending (184 before 183); each key must
// stay distinct across the table.
constexpr HomeKeyTip kHomeKeyTips[] = {
    {cmd::kEditPaste, 'V'},
    {cmd::kEditCut, 'X'},
    {cmd::kEditCopy, 'C'},
    {cmd::kEditSelectAll, 'A'},
    {cmd::kViewStatusBar, '1'},
    {cmd::kViewCaptionBar, '2'},
    {cmd::kViewProperties, '3'},
    {cmd::kViewObjectTree, '4'},
    {cmd::kViewOutput, '5'},
    {cmd::kViewFormsHalf, '6'},
    {cmd::kAddForm, 'F'},
    {cmd::kAddBitmap, 'B'},
    {cmd::kSettings, 'S'},
    {cmd::kColors, 'L'},
    {cmd::kHandlerCode, 'H'},
    {cmd::kObjects, 'O'},
    {cmd::kImportImage, 'I'},
    {180, 'N'},  // Button
    {181, 'T'},  // Text
    {182, 'M'},  // Bitmap
    {184, 'G'},  // Group Box
    {183, 'P'},  // Option Button
    {185, 'K'},  // Check Box
    {186, 'E'},  // Number Edit
    {cmd::kBuildApp, 'U'},
    {cmd::kRunMode, 'R'},
    {cmd::kToolchainSettings, 'Y'},
};

std::int64_t CentreX(const TipRect& r) {
    // Twice the centre: x 10 and width 5 give 25 for a centre at 12.5. Widening to 64 bits before
    // doubling keeps large int coordinates from overflowing.
    return 2 * std::int64_t{r.x} + r.width;  // doubled, to stay whole
}

std::int64_t CentreY(const TipRect& r) {
    return 2 * std::int64_t{r.y} + r.height;
}

}  // namespace

std::span<const HomeKeyTip> HomeKeyTips() {
    return kHomeKeyTips;
}

std::optional<std::size_t> NextTip(std::span<const TipRect> elements,
                                   std::optional<std::size_t> current, TipDirection direction) {
    if (elements.empty()) {
        return std::nullopt;
    }
    // A missing or out-of-range current starts at the first element instead of moving.
    if (!current || *current >= elements.size()) {
        return 0;
    }
    const TipRect& from = elements[*current];
    std::optional<std::size_t> best;
    std::int64_t bestScore = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i == *current) {
            continue;
        }
        const std::int64_t dx = CentreX(elements[i]) - CentreX(from);
        const std::int64_t dy = CentreY(elements[i]) - CentreY(from);
        std::int64_t along = 0;
        std::int64_t across = 0;
        switch (direction) {
            case TipDirection::Left:
                along = -dx;
                across = dy;
                break;
            case TipDirection::Right:
                along = dx;
                across = dy;
                break;
            case TipDirection::Up:
                along = -dy;
                across = dx;
                break;
            case TipDirection::Down:
                along = dy;
                across = dx;
                break;
        }
        // Only candidates strictly ahead count; one whose centre is level with the current one
        // along the arrow is never chosen.
        if (along <= 0) {
            continue;
        }
        // Example, arrow Right: a tip at dx 10, dy 0 scores 10, and one at dx 4, dy 6 scores 4 +
        // 12 = 16, so the tip in the same row wins although it is further. On a tie the lower
        // index stays, because only a smaller score replaces best.
        const std::int64_t score = along + 2 * std::llabs(across);
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace lumora
