/*
 * Places the view in the frame and closes the loop with the controller. The view's refresh
 * requests go to Perform, and the controller's view refreshes and document replacements come back
 * as Show and ForgetDocument. The view's commands join the command table, and after each update
 * the Undo and Redo tooltips name their steps.
 */
#include "app/view_attachment.h"

#include <QLabel>

#include "app/document_controller.h"
#include "designer/command_ids.h"
#include "designer/undo_labels.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "view/lumora_view.h"

namespace lumora::designer {

void AttachView(shell::MainFrame& frame, CLumoraView& view, app::DocumentController& controller) {
    frame.SetCentralView(&view);
    QObject::connect(&view, &CLumoraView::refreshRequested, &controller,
                     &app::DocumentController::Perform);
    QObject::connect(&controller, &app::DocumentController::viewRefreshRequested, &view,
                     &CLumoraView::Show);
    QObject::connect(&controller, &app::DocumentController::documentReplaced, &view,
                     &CLumoraView::ForgetDocument);
    shell::CommandTable& commands = frame.Commands();
    for (const ViewCommand& command : view.Commands()) {
        // Captures each command by reference into view.Commands(), so that collection must stay in
        // place for the view's life. A command without a checked function is never checked.
        commands.SetHandler(command.id, command.run, [&command] {
            return CommandState{command.enabled(), command.checked && command.checked()};
        });
    }
    if (QLabel* pointer = frame.StatusPane(shell::kStatusReadyPaneId)) {
        QObject::connect(&view, &CLumoraView::pointerTextChanged, pointer, &QLabel::setText);
    }
    // The Undo and Redo buttons name the step they would take back or do again.
    QObject::connect(&commands, &shell::CommandTable::updated, &view, [&view, &commands] {
        const UndoHistory& history = view.History();
        const QString undo = QString::fromStdU16String(UndoToolTip(history.UndoLabel()));
        const QString redo = QString::fromStdU16String(RedoToolTip(history.RedoLabel()));
        // The tooltip is set only when its text differs, so an unchanged step leaves the action
        // alone on every update.
        if (QAction* action = commands.command(cmd::kEditUndo); action->toolTip() != undo) {
            action->setToolTip(undo);
        }
        if (QAction* action = commands.command(cmd::kEditRedo); action->toolTip() != redo) {
            action->setToolTip(redo);
        }
    });
}

}  // namespace lumora::designer
