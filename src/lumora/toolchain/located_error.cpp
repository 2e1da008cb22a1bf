#include "toolchain/located_error.h"

#include "toolchain/compile_error_place.h"

namespace lumora::toolchain {

designer::CodePlace ErrorCodePlace(const LocatedCompileError& error) {
    const ErrorPlace& place = error.place;
    designer::CodePlace code;
    code.selectionStart = place.selectionStart;
    code.selectionLength = place.selectionLength;
    code.readOnly = place.readOnly;
    switch (place.kind) {
        case ErrorTextKind::kCustomCode:
            code.title = u"Handler Code";
            break;
        case ErrorTextKind::kUserObject:
            code.title = u"object " + place.objectName;
            break;
        case ErrorTextKind::kDriverObject:
            code.title = u"driver object " + place.objectName + u" (read only)";
            break;
        case ErrorTextKind::kGeneratedSource:
            code.title = place.fileName + u" (generated, read only)";
            break;
    }
    // The Output pane's first and last lines: the error, then where it lies and which design
    // item's name or text went into it.
    const std::vector<std::u16string> lines = ErrorPlaceLines(place, error.message);
    code.note = lines.front() + u"\n" + lines.back();
    return code;
}

}  // namespace lumora::toolchain
