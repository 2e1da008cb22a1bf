#pragma once

#include <functional>
#include <memory>

#include "view/handler_code_editor.h"

namespace lumora {
class UserMessages;
}

namespace lumora::toolchain {

class CSpinCodeEditDlg;
class PropToolLauncher;

// The program's code editor behind the handler-code seam: "Spin Code Edit" in the user's editor
// font, handing text to the desktop's Prop Tool.
class SpinCodeEditor : public designer::HandlerCodeEditor {
  public:
    explicit SpinCodeEditor(std::function<UserMessages*()> messages);
    ~SpinCodeEditor() override;

    // Null: the desktop's program for ".spin" files.
    void SetPropToolLauncher(PropToolLauncher* launcher);
    // Called with each dialog once it is set up, before it runs (tests drive it from here).
    void SetOpenedHook(std::function<void(CSpinCodeEditDlg&)> hook) { opened_ = std::move(hook); }

    std::optional<std::u16string> Edit(QWidget* parent, const std::u16string& code,
                                       const std::u16string& handler) override;
    std::optional<std::u16string> EditAt(QWidget* parent, const std::u16string& code,
                                         const designer::CodePlace& place) override;
    void SetBuildErrors(std::vector<designer::CodeError> errors) override {
        errors_ = std::move(errors);
    }

  private:
    std::optional<std::u16string> Run(CSpinCodeEditDlg& dialog);
    std::vector<designer::CodePlace> ErrorsIn(const std::u16string& code) const;

    std::function<UserMessages*()> messages_;
    std::unique_ptr<PropToolLauncher> desktop_;
    PropToolLauncher* launcher_;
    std::function<void(CSpinCodeEditDlg&)> opened_;
    std::vector<designer::CodeError> errors_;
};

}  // namespace lumora::toolchain
