#include "app/view_attachment.h"

#include <QLabel>

#include "designer/command_ids.h"
#include "designer/undo_labels.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "view/lumora_view.h"

namespace lumora::designer {

void AttachView(shell::MainFrame& frame, CLumoraView& view) {
    frame.SetCentralView(&view);
    frame.SetRefreshHandler([&view](Refresh refresh) { view.Perform(refresh); });
    shell::CommandTable& commands = frame.Commands();
    for (const ViewCommand& command : view.Commands()) {
        commands.SetHandler(command.id, command.run, [&command] {
            return CommandState{command.enabled(), command.checked && command.checked()};
        });
    }
    if (QLabel* pointer = frame.StatusPane(shell::kStatusReadyPaneId)) {
        QObject::connect(&view, &CLumoraView::pointerTextChanged, pointer, &QLabel::setText);
    }
    QObject::connect(&frame, &shell::MainFrame::documentReplaced, &view,
                     [&view] { view.OnInitialUpdate(); });
    // Asked after each change rather than on a timer: a click or key changes what the
    // commands may do (a bitmap shown, a selection made, a step to undo).
    QObject::connect(&view, &CLumoraView::commandStatesChanged, &commands,
                     [&commands] { commands.UpdateAll(); });
    // The Undo and Redo buttons name the step they would take back or do again.
    QObject::connect(&commands, &shell::CommandTable::updated, &view, [&view, &commands] {
        const UndoHistory& history = view.History();
        const QString undo = QString::fromStdU16String(UndoToolTip(history.UndoLabel()));
        const QString redo = QString::fromStdU16String(RedoToolTip(history.RedoLabel()));
        if (QAction* action = commands.command(cmd::kEditUndo); action->toolTip() != undo) {
            action->setToolTip(undo);
        }
        if (QAction* action = commands.command(cmd::kEditRedo); action->toolTip() != redo) {
            action->setToolTip(redo);
        }
    });
}

}  // namespace lumora::designer
