#pragma once

namespace lumora {
class DocumentSession;
class RecentFileList;
}  // namespace lumora

namespace lumora::shell {

class MainFrame;

// New, Open..., Save, Save As..., Close, the recent files, Exit and dropped files, on the run's
// one document. After each that replaces it the frame announces documentReplaced.
void AttachDocumentCommands(MainFrame& frame, DocumentSession& session,
                            const RecentFileList& recent);

}  // namespace lumora::shell
