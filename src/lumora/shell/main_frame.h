#pragma once

#include <QMainWindow>

#include "designer/command_state.h"

class QDockWidget;
class QLabel;
class QStackedLayout;

namespace lumora {
class CLumoraDoc;
class DocumentSession;
class RecentFileList;
}  // namespace lumora

namespace lumora::objecttree {
class ObjectTreePane;
}

namespace lumora::shell {

class CaptionBar;
class CommandTable;
class KeyTips;
class OutputPane;
class RibbonBar;
class ShellDialogs;

inline constexpr int kObjectViewPaneId = 134;
inline constexpr int kOutputPaneId = 149;
inline constexpr int kPropertiesPaneId = 150;
inline constexpr int kStatusReadyPaneId = 120;
inline constexpr int kStatusModePaneId = 121;

// The main window: ribbon, caption bar, the designer view's place, the three docking panes
// and the status bar. It holds no rules; its commands live in the command table, where the
// frame, the document commands and the later view, grid and build code attach handlers.
class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // The session is asked to save unsaved changes before the window closes.
    MainFrame(CLumoraDoc& doc, DocumentSession& session, ShellDialogs& dialogs,
              const RecentFileList& recent, QWidget* parent = nullptr);
    ~MainFrame() override;

    CommandTable& Commands() const { return *commands_; }
    QAction* command(int id) const;
    CLumoraDoc& Document() const { return doc_; }
    ShellDialogs& Dialogs() const { return dialogs_; }

    RibbonBar& Ribbon() const { return *ribbon_; }
    CaptionBar& Caption() const { return *captionBar_; }
    KeyTips& Tips() const { return *keyTips_; }
    OutputPane& Output() const { return *output_; }
    objecttree::ObjectTreePane& ObjectTree() const { return *objectTree_; }
    QDockWidget* Pane(int paneId) const;
    QLabel* StatusPane(int paneId) const;

    // The designer view fills the middle of the frame; until one is set an empty area does.
    void SetCentralView(QWidget* view);
    QWidget* CentralView() const { return view_; }
    // Shows another widget in the view's place (the running GUI), or with null the view again;
    // the view itself stays as it is.
    void ShowInViewPlace(QWidget* other);
    // The Properties pane's content; until set the pane is empty.
    void SetPropertiesContent(QWidget* content);

    int ApplicationLook() const { return look_; }
    void SetApplicationLook(int look);
    FrameStatus Status() const;
    void UpdateTitle();

  signals:
    // The document was emptied and filled anew (New, Open, Close, a recent or dropped file):
    // the view takes it as at start-up.
    void documentReplaced();
    // The window is about to close for good: the place to store the settings.
    void closing();
    // A ".lmd" file was dropped on the window; sent once the drag has finished, since opening
    // asks questions.
    void fileDropped(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QDockWidget* AddPane(int paneId, const QString& caption, const char* icon, QWidget* content,
                         Qt::DockWidgetArea area);
    void BuildStatusBar();
    void RegisterKeyTips();

    CLumoraDoc& doc_;
    ShellDialogs& dialogs_;
    CommandTable* commands_ = nullptr;
    RibbonBar* ribbon_ = nullptr;
    CaptionBar* captionBar_ = nullptr;
    KeyTips* keyTips_ = nullptr;
    OutputPane* output_ = nullptr;
    objecttree::ObjectTreePane* objectTree_ = nullptr;
    QDockWidget* objectViewDock_ = nullptr;
    QDockWidget* outputDock_ = nullptr;
    QDockWidget* propertiesDock_ = nullptr;
    QLabel* readyPane_ = nullptr;
    QLabel* modePane_ = nullptr;
    QStackedLayout* viewSlot_ = nullptr;
    QWidget* view_ = nullptr;
    int look_ = 0;
    DocumentSession& session_;
};

}  // namespace lumora::shell
