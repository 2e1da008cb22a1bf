// Feeds arbitrary file bytes to the Spin object reader. UTF-16LE text must come back as the
// file's own characters; 8-bit text as its bytes, one character each, with only the line ends
// rewritten.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "toolchain/spin_object_file.h"

namespace {

using lumora::fuzz::Check;

std::u16string WithoutCrLf(const std::u16string& text) {
    std::u16string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        } else {
            kept.push_back(text[i]);
        }
    }
    return kept;
}

// The bytes as characters without their line feeds and without a CR right before one.
std::u16string WithoutLineEnds(std::span<const unsigned char> bytes) {
    std::u16string kept;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (bytes[i] != '\n' && !crBeforeLf) {
            kept.push_back(static_cast<char16_t>(bytes[i]));
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const std::u16string text = lumora::DecodeSpinObjectBytes(bytes);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        Check(text.size() == size / 2, "UTF-16 text has a different length");
        for (std::size_t i = 0; i < text.size(); ++i) {
            Check(text[i] == static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)),
                  "UTF-16 text changed a character");
        }
        return 0;
    }
    Check(text.size() >= 2 && text.ends_with(u"\r\n"), "8-bit text does not end its last line");
    Check(text.size() <= 3 * size + 4, "8-bit text grew beyond its line ends");
    for (const char16_t c : text) {
        Check(c < 256, "8-bit text holds a character no byte gives");
    }
    Check(WithoutCrLf(text) == WithoutLineEnds(bytes), "8-bit text changed more than line ends");
    return 0;
}
