#pragma once

#include <QStringList>

#include <memory>

#include "app/build_tool_seams.h"
#include "designer/document_session.h"
#include "designer/edit_session.h"
#include "designer/recent_files.h"
#include "model/document.h"

namespace lumora::app {
class DocumentController;
}

namespace lumora::shell {

class MainFrame;
class ShellDialogs;

// The one application object of the run: it owns the document, the recent files and the
// session, creates the frame and wires them together. Settings come from the QSettings of
// the running QApplication (organisation and application names set by main).
class LumoraApplication {
  public:
    explicit LumoraApplication(ShellDialogs& dialogs);
    ~LumoraApplication();
    LumoraApplication(const LumoraApplication&) = delete;
    LumoraApplication& operator=(const LumoraApplication&) = delete;

    // Processes the command line (the arguments after the program name): none gives a new
    // application, a path opens that file; then offers the copies a crashed run left. Returns false
    // when the named file failed to open (the document's message was shown and a new application is
    // left).
    bool Start(const QStringList& arguments);

    MainFrame& Frame() const { return *frame_; }
    CLumoraDoc& Document() { return doc_; }
    DocumentSession& Session() { return session_; }
    EditSession& Editing() { return editing_; }
    // Performs every change's refresh for all panes; owned by the frame.
    app::DocumentController& Controller() const { return *controller_; }
    // The build's library and code editor; tests replace them.
    app::BuildToolSeams& BuildTools() { return buildTools_; }
    RecentFileList& RecentFiles() { return recent_; }

    // Stores the style, the recent files and the window layout.
    void SaveSettings() const;

  private:
    ShellDialogs& dialogs_;
    CLumoraDoc doc_;
    EditSession editing_{doc_};
    RecentFileList recent_;
    DocumentSession session_;
    app::BuildToolSeams buildTools_;
    std::unique_ptr<MainFrame> frame_;
    app::DocumentController* controller_ = nullptr;
};

// The organisation and application names the settings are stored under.
void SetSettingsNames();

}  // namespace lumora::shell
