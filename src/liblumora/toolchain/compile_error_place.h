#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/app_build.h"
#include "toolchain/error_place.h"

namespace lumora {

class CLumoraDoc;

// The names and texts of the design that the generator writes into the source, so that an
// error in generated text can name the item behind it.
std::vector<DesignItemText> CollectDesignItemTexts(const CLumoraDoc& doc);

// Where the error record of a compile of this build lies: the record's start and length count
// each CR LF as one character and each tab as eight, in the text of the file it names. Nothing
// when the record names no file of the build or points nowhere.
std::optional<ErrorPlace> LocateCompileError(const CompileError& error, const AppBuild& build);

// The Output pane's lines for a located error: "FILE(LINE:COL) : error : MESSAGE" as compilers
// write it, the offending line's text, and which part of the application holds it.
std::vector<std::u16string> ErrorPlaceLines(const ErrorPlace& place, std::u16string_view message);

}  // namespace lumora
