#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "toolchain/app_build.h"
#include "toolchain/located_error.h"

class QLabel;
class QPushButton;
class QThread;
class QTimer;

namespace lumora::designer {
class HandlerCodeEditor;
}

namespace lumora::toolchain {

inline constexpr int kCopyCodeButtonId = 1005;
inline constexpr int kViewOrEditCodeButtonId = 1008;
inline constexpr int kProgramButtonId = 1007;
inline constexpr int kDoneButtonId = 1;
inline constexpr int kCancelBuildButtonId = 2;
inline constexpr int kLibraryDriversButtonId = 1009;

// What the dialog reports to and works with. The output and messages are used on the
// interface thread only.
struct AppBuildDialogSeams {
    OutputSink& output;
    UserMessages& messages;
    std::shared_ptr<PropellentLoader> loader;
    designer::HandlerCodeEditor* editor = nullptr;  // null: a plain text editor
    std::function<ToolchainSettings()> settings;    // read as each Program starts
    std::filesystem::path temporaryParent = DefaultTemporaryParent();
    // Asked on the interface thread before a program with stand-in drivers is loaded; false
    // stops the load. Unset: loaded without asking.
    std::function<bool()> confirmStandInLoad;
    // "Use the library's drivers", offered while it can be used: the build of the given code
    // with the document's new drivers, nothing when they were not replaced.
    std::function<bool()> canUseLibraryDrivers;
    std::function<std::optional<AppBuild>(const std::u16string& code)> useLibraryDrivers;
};

class PendingAnswer;

// The Build Application dialog: copy, view or edit, or compile and load the generated source.
// Compiling and loading run on a thread of their own; the dialog shows that it is busy and
// cannot be closed until they end (Cancel stops them), and their lines reach the Output pane in
// order.
class CLmAppBuildDlg : public QDialog {
    Q_OBJECT
  public:
    CLmAppBuildDlg(AppBuild build, AppBuildDialogSeams seams, QWidget* parent = nullptr);
    ~CLmAppBuildDlg() override;

    QPushButton* Button(int id) const;
    QLabel* StatusLabel() const { return status_; }
    const AppBuild& Build() const { return build_; }
    bool Busy() const { return worker_ != nullptr; }

    void CopyCodeToClipboard();
    void ViewOrEditCode();
    void ProgramPropellerRam();
    void CancelProgram();
    void UseLibraryDrivers();

    // What the last Program did, once it has ended.
    const ProgramResult& LastResult() const { return result_; }
    // The last Program's compile error where it could be located, with the text it lies in.
    std::optional<LocatedCompileError> LastError() const;

  signals:
    void programFinished(lumora::ProgramOutcome outcome);

  public slots:
    void accept() override;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void SetBusy(bool busy);
    void ProgramEnded();
    void ShowLibraryDriversOffer();

    AppBuild build_;
    AppBuildDialogSeams seams_;
    std::unique_ptr<designer::HandlerCodeEditor> plainEditor_;
    std::map<int, QPushButton*> buttons_;
    QLabel* status_ = nullptr;
    QThread* worker_ = nullptr;
    QTimer* stopping_ = nullptr;  // repeats the stop until the worker ends
    ProgramResult result_;        // written by the worker, read once it has ended
    std::shared_ptr<PendingAnswer> pending_;
};

}  // namespace lumora::toolchain
