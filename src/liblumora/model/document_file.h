#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumora {

class CLumoraDoc;
struct FormatError;

inline constexpr std::u16string_view kUnexpectedFileFormatMessage = u"Unexpected file format.";
inline constexpr std::u16string_view kFailedToOpenMessage = u"Failed to open document.";
inline constexpr std::u16string_view kFailedToSaveMessage = u"Failed to save document.";

// Why a file that could not be read was not, in a few words ("the file does not exist").
std::string DescribeUnreadableFile(const std::filesystem::path& path);
// "Failed to open document.", then "PATH: REASON." on a line of its own.
std::u16string OpenFailedText(const std::filesystem::path& path, std::string_view reason);

// "REASON at byte OFFSET", in the file's own words.
std::string DescribeFormatError(const FormatError& error);
// The designer's box: the usual message, then the reason on a line of its own.
std::u16string UnexpectedFileFormatText(const FormatError& error);

// The whole file, or nothing when it cannot be read. Reading stops after limit + 1 bytes, so a
// file longer than the limit shows as longer without being read whole.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::size_t limit = std::string::npos - 1);

// Writes the bytes to a new file beside the target and renames it over the target, so the
// previous file is either kept whole or replaced whole. False when anything fails; the
// temporary file is then removed.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Loads a file's bytes the way opening does: `ready` cleared while loading, the program's own
// template text, the first form current, `ready` set and the document unmodified. The bytes are
// checked before the document is touched: on a format error shows "Unexpected file format." with
// the reason and leaves the document as it was; a damaged value-limits trailer is reported once
// and leaves those fields 0. The title is left as it is.
bool LoadDocumentBytes(CLumoraDoc& doc, std::span<const unsigned char> bytes);

}  // namespace lumora
