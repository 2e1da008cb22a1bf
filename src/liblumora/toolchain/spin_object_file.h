#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace lumora {

// Spin sources are a few hundred kilobytes at most; anything far larger is not one and is
// refused before it is read.
inline constexpr std::uintmax_t kMaxSpinObjectFileBytes = 4u * 1024u * 1024u;

// The file's name without its directories (either separator) and without a trailing ".spin"
// in any case.
std::u16string SpinFileStem(std::u16string_view fileName);

// What the file dialog's chosen file gives the name field: its name without the extension.
std::u16string SpinFileTitle(std::u16string_view fileName);

// The text of a Spin file's bytes: UTF-16LE (FF FE first) taken whole, byte-order mark kept and
// a final odd byte dropped; anything else is 8-bit text, each byte widened to one character,
// every line (split at LF, a CR before it dropped) followed by CR LF, and one more CR LF after
// the last line.
std::u16string DecodeSpinObjectBytes(std::span<const unsigned char> bytes);

enum class SpinFileStatus { Read, OpenFailed, TooLarge };

struct SpinFileText {
    SpinFileStatus status = SpinFileStatus::OpenFailed;
    std::u16string code;
};

// Reads a Spin object file: only regular files, up to kMaxSpinObjectFileBytes.
SpinFileText ReadSpinObjectFile(const std::filesystem::path& path);

// The message box text for a failed read.
std::u16string_view SpinFileFailureMessage(SpinFileStatus status);

}  // namespace lumora
