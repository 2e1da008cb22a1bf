#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace lumora {

// The key tip of each command on the Home page, in the order the page shows them.
struct HomeKeyTip {
    int commandId;
    char key;  // an upper-case letter or a digit, unique on the page
};
std::span<const HomeKeyTip> HomeKeyTips();

// Walking the shown key tips with the arrow keys.
enum class TipDirection { Left, Right, Up, Down };

struct TipRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The element the arrow moves to from current: the nearest one whose centre lies that way,
// the distance across the direction counting double so that a step stays in its row or
// column. Without a current element the first one; nothing when none lies that way.
std::optional<std::size_t> NextTip(std::span<const TipRect> elements,
                                   std::optional<std::size_t> current, TipDirection direction);

}  // namespace lumora
