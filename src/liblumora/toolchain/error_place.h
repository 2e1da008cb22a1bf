#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lumora {

// Which text of the application a compile error lies in.
enum class ErrorTextKind {
    kCustomCode,       // the handlers' code the user writes
    kUserObject,       // an object the user added
    kDriverObject,     // one of the four driver objects: shown, not edited
    kGeneratedSource,  // text Lumora generated: shown, not edited
};

// A design item whose name or text went into the generated source.
struct DesignItemText {
    std::u16string item;   // "component Text-2", "form Form1", "bitmap BitmapData1"
    std::u16string field;  // the grid entry it came from: "Name", "Source", "Handler"
    std::u16string text;   // what was written into the source
    bool operator==(const DesignItemText&) const = default;
};

// Where a compile error lies and where the code editor opens for it.
struct ErrorPlace {
    ErrorTextKind kind = ErrorTextKind::kGeneratedSource;
    std::u16string fileName;  // the compiled file: "MyApp.spin", "mouse.spin"
    std::int32_t line = 0;    // 1-based, in that file
    std::int32_t column = 0;  // 1-based; a tab moves to the next multiple of eight
    std::u16string lineText;  // the offending line, tabs expanded
    // The text the editor opens: the custom code, the object's code or the build's source.
    std::u16string objectName;       // the object, for the two object kinds
    std::size_t selectionStart = 0;  // UTF-16 units into that text
    std::size_t selectionLength = 0;
    std::int32_t textLine = 0;  // 1-based line of the selection in that text
    bool readOnly = true;
    std::optional<DesignItemText> cause;  // generated source only, where one is found
    bool operator==(const ErrorPlace&) const = default;
};

}  // namespace lumora
