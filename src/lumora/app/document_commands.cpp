/*
 * Binds the file commands, the recent-file slots and file drops to the document session. Each
 * action that may replace the document runs through one wrapper that compares the session's
 * generation before and after the action. documentReplaced is emitted only when that generation
 * changed. Save and Save As bypass the wrapper.
 */
#include "app/document_commands.h"

#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/document_session.h"
#include "designer/recent_files.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"

namespace lumora::shell {

void AttachDocumentCommands(MainFrame& frame, DocumentSession& session,
                            const RecentFileList& recent) {
    CommandTable& commands = frame.Commands();
    // Runs a session action and tells the frame when the document was filled anew.
    auto replacing = [&frame, &session](auto action) {
        return [&frame, &session, action] {
            const auto before = session.Generation();
            action(session);
            if (session.Generation() != before) {
                emit frame.documentReplaced();
            }
        };
    };
    commands.SetHandler(cmd::kFileNew, replacing([](DocumentSession& s) { s.New(); }));
    commands.SetHandler(cmd::kFileOpen, replacing([](DocumentSession& s) { s.Open(); }));
    commands.SetHandler(cmd::kFileSave, [&session] { session.Save(); });
    commands.SetHandler(cmd::kFileSaveAs, [&session] { session.SaveAs(); });
    commands.SetHandler(cmd::kFileClose, replacing([](DocumentSession& s) { s.Close(); }));
    commands.SetHandler(cmd::kAppExit, [&frame] { frame.close(); });
    // One handler per recent slot: slot i is enabled only while the list holds more than i
    // entries, and it is never checked. For example, with 2 entries, slots 0 and 1 are enabled and
    // every later slot is disabled.
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        commands.SetHandler(cmd::kFileMruFirst + i,
                            replacing([index](DocumentSession& s) { s.OpenRecent(index); }),
                            [&recent, index] {
                                return CommandState{index < recent.Entries().size(), false};
                            });
    }
    QObject::connect(&frame, &MainFrame::fileDropped, &frame,
                     [&frame, replacing](const QString& path) {
                         const std::filesystem::path file = PathFromQt(path);
                         // The wrapper is built and called at once, so a drop announces a
                         // replacement the same way the Open command does.
                         replacing([file](DocumentSession& s) { s.OpenPath(file); })();
                         // A drop is not a command handler, so the command states are evaluated
                         // again here after the open.
                         frame.Commands().UpdateAll();
                     });
}

}  // namespace lumora::shell
