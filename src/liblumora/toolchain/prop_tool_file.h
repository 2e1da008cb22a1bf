#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

inline constexpr std::u16string_view kPropToolFileName = u"LumoraCode.spin";

// Writes the text as "LumoraCode.spin" (UTF-16LE code units, no byte-order mark added) into the
// directory, creating it for the user alone (0700) when missing. A directory that is a
// symbolic link is refused: the file must not land somewhere another user chose. Nothing when
// the file could not be written.
std::optional<std::filesystem::path> WritePropToolFile(const std::filesystem::path& directory,
                                                       std::u16string_view text);

// The question asked when the desktop has no program for ".spin" files: where the file is, and
// whether to open the code in Lumora's own editor instead.
std::u16string NoSpinProgramQuestion(const std::filesystem::path& written);

}  // namespace lumora
