/*
 * Opens the Spin code edit dialog over a copy of handler code and gives back the edited text only
 * when the user accepts it. Edit and EditAt both build a dialog with the stored editor font
 * setting and the current launcher, then share Run. Run hands the dialog the build errors recorded
 * for exactly this text, lets the opened hook act on it, then runs it modally.
 */
#include "toolchain/spin_code_editor.h"

#include "toolchain/prop_tool_launcher.h"
#include "toolchain/spin_code_edit_dialog.h"
#include "toolchain/toolchain_paths.h"

namespace lumora::toolchain {

SpinCodeEditor::SpinCodeEditor(std::function<UserMessages*()> messages)
    : messages_(std::move(messages)),
      desktop_(std::make_unique<DesktopPropToolLauncher>()),
      launcher_(desktop_.get()) {}

SpinCodeEditor::~SpinCodeEditor() = default;

void SpinCodeEditor::SetPropToolLauncher(PropToolLauncher* launcher) {
    // A null launcher falls back to the desktop launcher owned here, so launcher_ is never null
    // when a dialog is built.
    launcher_ = launcher != nullptr ? launcher : desktop_.get();
}

std::optional<std::u16string> SpinCodeEditor::Edit(QWidget* parent, const std::u16string& code,
                                                   const std::u16string& handler) {
    CSpinCodeEditDlg dialog(code, handler, EditorFontFileSetting(),
                            messages_ ? messages_() : nullptr, *launcher_, parent);
    return Run(dialog);
}

std::optional<std::u16string> SpinCodeEditor::EditAt(QWidget* parent, const std::u16string& code,
                                                     const designer::CodePlace& place) {
    CSpinCodeEditDlg dialog(code, {}, EditorFontFileSetting(), messages_ ? messages_() : nullptr,
                            *launcher_, parent);
    dialog.ShowPlace(place);
    std::optional<std::u16string> edited = Run(dialog);
    // A read-only place is only shown, so its result is dropped even when the user pressed OK.
    return place.readOnly ? std::nullopt : edited;
}

std::optional<std::u16string> SpinCodeEditor::Run(CSpinCodeEditDlg& dialog) {
    dialog.SetErrorPlaces(ErrorsIn(dialog.Code()));
    if (opened_) {
        opened_(dialog);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Code();
}

std::vector<designer::CodePlace> SpinCodeEditor::ErrorsIn(const std::u16string& code) const {
    std::vector<designer::CodePlace> places;
    for (const designer::CodeError& error : errors_) {
        // An error applies only when its recorded text equals this code exactly; any change since
        // the build leaves the dialog with no error places.
        if (error.text == code) {
            places.push_back(error.place);
        }
    }
    return places;
}

}  // namespace lumora::toolchain
