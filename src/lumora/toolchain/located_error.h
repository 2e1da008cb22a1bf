#pragma once

#include <string>

#include "toolchain/error_place.h"
#include "view/handler_code_editor.h"

namespace lumora::toolchain {

// A build's compile error with what the editor needs to open at it: the text the place's
// selection counts in, as it was compiled.
struct LocatedCompileError {
    ErrorPlace place;
    std::u16string message;
    std::u16string text;
};

// Where the code editor opens for the error: the offending text selected, what the text is in
// the caption, the error and the design item behind it over the text.
designer::CodePlace ErrorCodePlace(const LocatedCompileError& error);

}  // namespace lumora::toolchain
