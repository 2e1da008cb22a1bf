/*
 * Low-level writers for generated Spin text: decimal and hexadecimal numbers and CR LF lines
 * appended to UTF-16 strings.
 */
#include "codegen/spin_text.h"

#include <algorithm>
#include <array>

namespace lumora {

char16_t* WriteDecimal(std::int64_t value, char16_t* out) {
    // Unsigned so the most negative value has a magnitude too.
    std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    if (value < 0) {
        *out++ = u'-';
    }
    // Digits are counted first so they can be written backwards from the end; e.g. -305 writes the
    // sign, counts 3, then places 5, 0, 3 from the last position back.
    std::size_t count = 1;
    for (std::uint64_t rest = magnitude; rest >= 10; rest /= 10) {
        ++count;
    }
    char16_t* const end = out + count;
    char16_t* at = end;
    do {
        *--at = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

// Formed in a small buffer and appended whole: one capacity check per number.
void AppendDecimal(std::u16string& out, std::int64_t value) {
    std::array<char16_t, kMaxDecimalUnits> digits{};
    const char16_t* end = WriteDecimal(value, digits.data());
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void AppendHex8(std::u16string& out, std::uint32_t value) {
    static constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    std::array<char16_t, 8> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Digit i takes the nibble at bit 28 - 4i, most significant first, so 0x1A gives 0000001A.
        digits[i] = kDigits[(value >> (28 - 4 * i)) & 0xFu];
    }
    out.append(digits.data(), digits.size());
}

void AppendLine(std::u16string& out, std::u16string_view text) {
    out += text;
    out += kLineEnd;
}

}  // namespace lumora
