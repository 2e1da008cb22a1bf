#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/colors.h"

namespace lumora {

class CLumoraDoc;
struct CLmBitmap;

// One component record as the generated DAT section holds it: byte fields keep their low eight
// bits, the caption its bytes up to the first zero, the Number Edit's longs 32 bits.
struct RuntimeComponent {
    std::u16string name;
    std::u16string handler;  // called by the generated dispatch when not empty
    std::uint8_t type = 0;
    std::uint8_t top = 0;
    std::uint8_t left = 0;
    std::uint8_t height = 0;
    std::uint8_t width = 0;
    std::uint8_t textColor = 0;
    std::uint8_t hotKey = 0;     // Button, Option Button, Check Box
    std::uint8_t borderSet = 0;  // Button, Group Box: the colour set, border colour + 10
    std::uint8_t value = 0;      // Option Button, Check Box
    std::uint8_t group = 0;      // Option Button
    std::string caption;
    std::int32_t number = 0;  // Number Edit: value, maximum, minimum
    std::int32_t maxValue = 0;
    std::int32_t minValue = 0;
    const CLmBitmap* bitmap = nullptr;  // Bitmap: the preview's copy, null when missing
};

struct RuntimeForm {
    std::u16string name;
    std::uint8_t top = 0;
    std::uint8_t left = 0;
    std::uint8_t height = 0;
    std::uint8_t width = 0;
    std::string title;
    std::uint8_t titleColor = 0;
    std::uint8_t borderSet = 0;
    std::uint8_t textColor = 0;
    std::uint8_t objectCount = 0;  // the record's byte: more than 255 components wrap
    std::vector<RuntimeComponent> components;
};

// A caption as the generator writes it: one byte per code unit ('?' above 255), ending at the
// first zero.
std::string RecordCaption(std::u16string_view caption);

// The records of every form, in document order; bitmap components point into `bitmaps`, the
// caller's copies of the document's bitmaps (same order).
std::vector<RuntimeForm> RuntimeForms(const CLumoraDoc& doc, const std::vector<CLmBitmap>& bitmaps);

// The runtime's `msgbox` form and its OK button.
RuntimeForm MessageBoxForm();

// The colour table after start-up: the application's sets 0..15, then the runtime's shadow
// (makeShadowColors) and inverse (makeInverseColors) copies.
ColorTable RuntimeColorTable(const ColorTable& appColors);

}  // namespace lumora
