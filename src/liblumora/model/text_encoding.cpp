#include "model/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace lumora {

namespace {

// The little-endian UTF-16 code units of a byte range, so that a string can be built from them
// at its final size in one step, neither filled first nor copied twice.
class Utf16LeUnits {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const char16_t*;
    using reference = char16_t;

    explicit Utf16LeUnits(const unsigned char* at) : at_(at) {}
    char16_t operator*() const { return static_cast<char16_t>(at_[0] | (at_[1] << 8)); }
    Utf16LeUnits& operator++() {
        at_ += 2;
        return *this;
    }
    Utf16LeUnits operator++(int) {
        Utf16LeUnits before = *this;
        at_ += 2;
        return before;
    }
    friend bool operator==(Utf16LeUnits, Utf16LeUnits) = default;

  private:
    const unsigned char* at_;
};

// Up to this many units a string is built unit by unit; longer ones go through a small buffer.
constexpr std::size_t kShortText = 64;

}  // namespace

void DecodeUtf16LeInto(std::span<const unsigned char> bytes, std::u16string& out) {
    const std::size_t units = bytes.size() / 2;
    if (units <= kShortText) {
        // Most strings of a file are names and captions: one allocation at their size.
        out = std::u16string(Utf16LeUnits(bytes.data()), Utf16LeUnits(bytes.data() + 2 * units));
        return;
    }
    // A long text goes through a small buffer in slices rather than being cleared at its full
    // size first and then overwritten.
    out.clear();
    out.reserve(units);
    std::array<char16_t, 512> slice{};
    for (std::size_t done = 0; done < units;) {
        const std::size_t count = std::min(slice.size(), units - done);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(slice.data(), bytes.data() + 2 * done, 2 * count);
        } else {
            std::copy_n(Utf16LeUnits(bytes.data() + 2 * done), count, slice.begin());
        }
        out.append(slice.data(), count);
        done += count;
    }
}

std::u16string DecodeUtf16Le(std::span<const unsigned char> bytes) {
    std::u16string text;
    DecodeUtf16LeInto(bytes, text);
    return text;
}

void EncodeUtf16Le(std::u16string_view text, char* out) {
    if constexpr (std::endian::native == std::endian::little) {
        if (!text.empty()) {
            std::memcpy(out, text.data(), 2 * text.size());
        }
    } else {
        for (char16_t unit : text) {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        }
    }
}

void AppendUtf16Le(std::u16string_view text, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size() * 2);
    EncodeUtf16Le(text, out.data() + start);
}

namespace {

void AppendCodePoint(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendCodePoint(cp, out);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendCodePoint(kReplacement, out);
        } else {
            AppendCodePoint(unit, out);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            AppendUtf16(kReplacement, out);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra) || cp < min || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(kReplacement, out);
            i += j;
            continue;
        }
        AppendUtf16(cp, out);
        i += j;
    }
    return out;
}

void DecodeWindows1252Into(std::span<const unsigned char> bytes, std::u16string& out) {
    // 0x80..0x9F differ from Latin-1; the five unassigned codes map to themselves.
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    out.clear();
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = bytes[i];
        out[i] = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    }
}

std::u16string DecodeWindows1252(std::span<const unsigned char> bytes) {
    std::u16string text;
    DecodeWindows1252Into(bytes, text);
    return text;
}

std::u16string DecimalText(std::int64_t value) {
    std::u16string digits;
    const bool negative = value < 0;
    // Work in unsigned so the most negative value has a magnitude too.
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        digits.insert(digits.begin(), u'-');
    }
    return digits;
}

}  // namespace lumora
