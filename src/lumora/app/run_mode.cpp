#include "app/run_mode.h"

#include <QDockWidget>
#include <QLabel>

#include <algorithm>
#include <array>

#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "model/document.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "view/lumora_view.h"
#include "view/run_view.h"

namespace lumora::designer {

namespace {

// What stays available while the GUI runs: nothing here changes the document.
constexpr std::array kAllowedWhileRunning = {
    cmd::kRunMode,        cmd::kViewStatusBar, cmd::kViewCaptionBar, cmd::kViewProperties,
    cmd::kViewObjectTree, cmd::kViewOutput,    cmd::kAppAbout,       cmd::kHelp,
    cmd::kContextHelp,    cmd::kNextPane,      cmd::kPrevPane,       cmd::kAppExit,
    cmd::kOutputHide,     cmd::kFileSave,      cmd::kFileSaveAs,     cmd::kBuildApp,
};

bool AllowedWhileRunning(int id) {
    if (id >= cmd::kLookFirst && id <= cmd::kLookLast) {
        return true;
    }
    return std::find(kAllowedWhileRunning.begin(), kAllowedWhileRunning.end(), id) !=
           kAllowedWhileRunning.end();
}

bool HasMainForm(const CLumoraDoc& doc) {
    return doc.ready && std::any_of(doc.forms.begin(), doc.forms.end(), [&doc](const auto& form) {
               return form->name == doc.mainFormName;
           });
}

void SetModeText(shell::MainFrame& frame, const QString& text) {
    if (QLabel* mode = frame.StatusPane(shell::kStatusModePaneId)) {
        mode->setText(text);
    }
}

void SetPanesEnabled(shell::MainFrame& frame, bool enabled) {
    for (const int pane : {shell::kPropertiesPaneId, shell::kObjectViewPaneId}) {
        if (QDockWidget* dock = frame.Pane(pane); dock != nullptr && dock->widget() != nullptr) {
            dock->widget()->setEnabled(enabled);
        }
    }
}

}  // namespace

RunView* AttachRunMode(shell::MainFrame& frame, CLumoraView& view) {
    auto* run = new RunView(&frame);
    run->hide();
    shell::CommandTable& commands = frame.Commands();
    auto running = [run] { return run->Preview() != nullptr; };
    auto leave = [&frame, &view, run, &commands] {
        if (run->Preview() == nullptr) {
            return;
        }
        run->Stop();
        frame.ShowInViewPlace(nullptr);
        commands.SetLock({});
        SetPanesEnabled(frame, true);
        SetModeText(frame, QStringLiteral("Edit Mode"));
        view.setFocus(Qt::OtherFocusReason);
    };
    auto enter = [&frame, &view, run, &commands] {
        if (!HasMainForm(frame.Document())) {
            return;
        }
        run->Start(frame.Document(), view.ZoomHalf());
        frame.ShowInViewPlace(run);
        SetPanesEnabled(frame, false);
        SetModeText(frame, QStringLiteral("Run Mode"));
        commands.SetLock([](int id) { return !AllowedWhileRunning(id); });
        run->setFocus(Qt::OtherFocusReason);
    };
    commands.SetHandler(
        cmd::kRunMode,
        [running, enter, leave] {
            if (running()) {
                leave();
            } else {
                enter();
            }
        },
        [running, &frame] {
            return CommandState{running() || HasMainForm(frame.Document()), running()};
        });
    QObject::connect(run, &RunView::handlerCalled, &frame, [&frame](const QString& line) {
        frame.Output().AddOutputLine(FromQt(line));
        frame.Output().ScrollOutputToEnd();
    });
    // A document replaced by a dropped file leaves the run of the old one.
    QObject::connect(&frame, &shell::MainFrame::documentReplaced, run, leave);
    return run;
}

}  // namespace lumora::designer
