#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolchain/spin_method_list.h"
#include "view/handler_code_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumora {
class UserMessages;
}

namespace lumora::toolchain {

class CLmEdit;
class EditorFont;
class PropToolLauncher;
class SpinHighlighter;

// "Spin Code Edit": edits a copy of a Spin text. The caller takes Code() back only after OK.
class CSpinCodeEditDlg : public QDialog {
    Q_OBJECT
  public:
    // The method is shown first when given; the font file (the user's "Parallax" font) is used
    // when it loads, else the system's fixed-pitch font.
    CSpinCodeEditDlg(const std::u16string& code, const std::u16string& methodName,
                     const QString& fontFile, UserMessages* messages, PropToolLauncher& launcher,
                     QWidget* parent = nullptr);
    ~CSpinCodeEditDlg() override;

    // The edited text with CR LF line ends (and the byte-order mark it came with); the text as
    // given while nothing was edited.
    std::u16string Code() const;

    CLmEdit* Edit() const { return edit_; }
    QComboBox* FunctionList() const { return functions_; }
    QPushButton* PropToolButton() const { return propTool_; }
    QWidget* FindBar() const { return findBar_; }
    QLineEdit* FindField() const { return findField_; }
    // "Not found", or the note that the search went on from the other end.
    QLabel* FindStatus() const { return findStatus_; }
    const SpinHighlighter& Highlighter() const { return *highlighter_; }
    bool UsesFontFile() const;

    // What choosing the entry of the function list does.
    void ChooseMethod(int index);
    void EditWithPropTool();
    void ShowFindBar();
    bool FindNext(bool backward = false);
    void GoToLine(int line);  // 1-based, clamped to the text

    // Selects the place's range, shows its note over the text and, for a text that is only
    // shown, refuses edits.
    void ShowPlace(const designer::CodePlace& place);
    // The places "Go to error" (F4) visits, in the text's order, wrapping round.
    void SetErrorPlaces(std::vector<designer::CodePlace> places);
    bool GoToNextError();
    QLabel* InfoBar() const { return infoBar_; }
    // The yes-or-no box; tests answer it.
    void SetQuestionAsker(std::function<bool(std::u16string_view)> ask) { ask_ = std::move(ask); }
    // Asked before Cancel, Escape or closing the window throws edits away; true discards.
    // A box by default; tests answer themselves.
    void SetDiscardQuestion(std::function<bool(QWidget*)> ask) { askDiscard_ = std::move(ask); }
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RefreshFunctionList();
    void FollowCaret();
    void ShowMethod();
    void AskLineToGo();
    // Model text units (CR LF, a leading mark) to the editor's (plain line breaks, no mark).
    int ShownPosition(std::size_t modelUnit) const;
    void SelectPlace(const designer::CodePlace& place);

    std::u16string original_;
    bool hadByteOrderMark_ = false;
    std::u16string methodName_;
    bool methodShown_ = false;
    UserMessages* messages_;
    PropToolLauncher& launcher_;
    std::unique_ptr<EditorFont> font_;
    CLmEdit* edit_ = nullptr;
    SpinHighlighter* highlighter_ = nullptr;
    QComboBox* functions_ = nullptr;
    QPushButton* propTool_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLabel* infoBar_ = nullptr;
    std::vector<designer::CodePlace> errorPlaces_;
    std::function<bool(std::u16string_view)> ask_;
    QLineEdit* findField_ = nullptr;
    QLabel* findStatus_ = nullptr;
    std::function<bool(QWidget*)> askDiscard_;
    std::vector<SpinMethodEntry> methods_;
};

}  // namespace lumora::toolchain
