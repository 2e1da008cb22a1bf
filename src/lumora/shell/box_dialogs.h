#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "shell/shell_dialogs.h"

namespace lumora::shell {

// The real boxes and file dialogs, modal on the main window.
class BoxDialogs : public ShellDialogs {
  public:
    void SetParent(QWidget* parent) { parent_ = parent; }
    // Where Open and Save As start; empty leaves the platform's choice.
    void SetStartFolder(std::function<std::filesystem::path()> folder) {
        startFolder_ = std::move(folder);
    }

    void ShowMessage(std::u16string_view text) override;
    void ShowNotice(const QString& text) override;
    bool AskYesNo(std::u16string_view question) override;
    SaveAnswer AskSaveChanges(std::u16string_view question) override;
    std::optional<std::filesystem::path> AskOpenPath() override;
    std::optional<std::filesystem::path> AskSavePath(std::u16string_view suggested) override;
    bool AskSaveAnyway(std::u16string_view question) override;
    std::optional<RecoveryChoice> AskRecover(std::u16string_view question) override;

  private:
    QString StartFolder() const;

    QPointer<QWidget> parent_;
    std::function<std::filesystem::path()> startFolder_;
};

}  // namespace lumora::shell
