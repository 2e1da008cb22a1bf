#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class RuntimePreview;

// One scripted input: the mouse to a tile, the left button, or a key as the keyboard driver
// reports it.
struct PreviewEvent {
    enum class Kind { Move, Down, Up, Key };
    Kind kind = Kind::Move;
    std::int64_t a = 0;  // column, or the key code
    std::int64_t b = 0;  // row
    friend bool operator==(const PreviewEvent&, const PreviewEvent&) = default;
};

inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxScriptEvents = 100000;
inline constexpr std::int64_t kMaxKeyCode = 0xFFF;  // character, shift, control, alt, win

struct PreviewScript {
    std::vector<PreviewEvent> events;
    std::string error;  // empty when the whole script was read; names the offending token
};

// Events separated by ';' or new lines: "move COL ROW", "down", "up", "key CODE" with numbers in
// decimal or 0x hexadecimal; empty events are skipped.
PreviewScript ParsePreviewScript(std::string_view text);

// Plays the events in order; returns the handler calls they caused, oldest first.
std::vector<std::u16string> PlayPreviewEvents(RuntimePreview& preview,
                                              const std::vector<PreviewEvent>& events);

}  // namespace lumora
