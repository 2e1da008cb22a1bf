#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/checked_file.h"

namespace lumora {

class CLumoraDoc;
struct FormatError;

inline constexpr std::u16string_view kUnexpectedFileFormatMessage = u"Unexpected file format.";
inline constexpr std::u16string_view kFailedToOpenMessage = u"Failed to open document.";
inline constexpr std::u16string_view kFailedToSaveMessage = u"Failed to save document.";

// "REASON at byte OFFSET", in the file's own words.
std::string DescribeFormatError(const FormatError& error);
// The designer's box: the usual message, then the reason on a line of its own.
std::u16string UnexpectedFileFormatText(const FormatError& error);

// A design is far smaller; anything larger is refused before it is read.
inline constexpr std::size_t kMaxDocumentFileBytes = 16u * 1024u * 1024u;

// The whole regular file, or nothing when it cannot be read or is not one (a pipe, a device, a
// folder). Reading stops after limit + 1 bytes, so a file longer than the limit shows as longer
// without being read whole.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::size_t limit = std::string::npos - 1);

// "Failed to open document.", with the reason where the file was refused for what it is.
std::u16string OpenFailedMessage(const std::filesystem::path& path, const FileRead& read);

// ReplaceFile with the default options; false when anything fails.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Whether the file at the path is no longer the one stamped (another program wrote, replaced
// or removed it). A document's stamp is taken when it is opened or saved: pass
// doc.fileStamp.
bool FileChangedSince(const std::filesystem::path& path, const std::optional<FileStamp>& stamp);

// Loads a file's bytes the way opening does: `ready` cleared while loading, the program's own
// template text, the first form current, `ready` set and the document unmodified. On a format
// error shows "Unexpected file format." with the reason and leaves a new application ("Untitled");
// a damaged value-limits trailer is reported once and leaves those fields 0. The title is left as
// it is.
bool LoadDocumentBytes(CLumoraDoc& doc, std::span<const unsigned char> bytes);

}  // namespace lumora
