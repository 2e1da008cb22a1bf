#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace lumora::designer {

// A range of a text the editor opens at, with why: a build error, for one.
struct CodePlace {
    std::size_t selectionStart = 0;  // UTF-16 units of the text as given
    std::size_t selectionLength = 0;
    bool readOnly = false;
    std::u16string title;  // what the text is, for the window's caption; empty: the usual
    std::u16string note;   // shown over the text
};

// A build error with the text it lies in, as compiled.
struct CodeError {
    std::u16string text;
    CodePlace place;
};

// Where the view opens the handler code: the code editor fills this seam; tests fake it.
class HandlerCodeEditor {
  public:
    virtual ~HandlerCodeEditor() = default;
    // The edited custom code when the user accepted, nothing when cancelled.
    virtual std::optional<std::u16string> Edit(QWidget* parent, const std::u16string& code,
                                               const std::u16string& handler) = 0;
    // The same text opened at a place; an editor that cannot select opens it plainly.
    virtual std::optional<std::u16string> EditAt(QWidget* parent, const std::u16string& code,
                                                 const CodePlace& place) {
        std::optional<std::u16string> edited = Edit(parent, code, {});
        return place.readOnly ? std::nullopt : edited;
    }
    // The last build's errors; the editor offers those that lie in the text it opens.
    virtual void SetBuildErrors(std::vector<CodeError> errors) { (void)errors; }
};

// A plain modal text editor on the whole text, with the cursor on the handler's method: the
// fallback of dialogs that were given no editor.
class PlainHandlerCodeEditor : public HandlerCodeEditor {
  public:
    std::optional<std::u16string> Edit(QWidget* parent, const std::u16string& code,
                                       const std::u16string& handler) override;
};

}  // namespace lumora::designer
