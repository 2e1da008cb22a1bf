#pragma once

#include <QWidget>

#include <vector>

#include "model/output_sink.h"
#include "toolchain/located_error.h"

class QAction;
class QListWidget;
class QMenu;
class QTabWidget;

namespace lumora::shell {

class ShellDialogs;

// The Output pane's content: one "Build" tab holding the list of build lines.
class OutputPane : public QWidget, public OutputSink {
    Q_OBJECT
  public:
    OutputPane(ShellDialogs& dialogs, QWidget* parent = nullptr);

    void ClearOutput() override;
    void AddOutputLine(std::u16string_view line) override;
    void ScrollOutputToEnd() override;

    // Puts the selected lines on the clipboard, in list order; all lines when none is selected.
    void CopyOutput() const;

    QStringList Lines() const;
    QListWidget* List() const { return list_; }
    // The context menu's commands: Copy (57634), Clear (57632) and Hide (149).
    QAction* ContextCommand(int id) const;
    QMenu* ContextMenu() const { return menu_; }

    // Makes the last line that reads as the error's first Output line open the code at the
    // error when double-clicked.
    void MarkErrorLine(toolchain::LocatedCompileError error);
    // The error a line stands for; null for any other line.
    const toolchain::LocatedCompileError* ErrorAt(int row) const;

  signals:
    void hideRequested();
    void errorActivated(const lumora::toolchain::LocatedCompileError& error);

  private:
    ShellDialogs& dialogs_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* list_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<toolchain::LocatedCompileError> errors_;
};

}  // namespace lumora::shell
