/*
 * Sets up the Run toggle around a RunView kept hidden in the frame. Entering needs a ready
 * document whose main form exists. It starts the run, puts it in the view's place, disables the
 * Properties and Object View panes, shows "Run Mode" and locks every command not listed as
 * allowed. Leaving undoes those steps and restores the information bar's text when a preview had
 * replaced it.
 */
#include "app/run_mode.h"

#include <QDockWidget>
#include <QLabel>
#include <QSettings>

#include <cstdlib>
#include <memory>

#include <algorithm>
#include <array>

#include "app/build_tool_seams.h"
#include "common/qt_text.h"
#include "compiler_locator.h"
#include "designer/command_ids.h"
#include "model/document.h"
#include "shell/caption_bar.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "shell/shell_dialogs.h"
#include "toolchain/toolchain_settings_store.h"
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

// The whole Look range counts as allowed, so the application look can change while running; any
// other id must appear in the list above.
bool AllowedWhileRunning(int id) {
    if (id >= cmd::kLookFirst && id <= cmd::kLookLast) {
        return true;
    }
    return std::find(kAllowedWhileRunning.begin(), kAllowedWhileRunning.end(), id) !=
           kAllowedWhileRunning.end();
}

// False for a document not yet ready, or one whose mainFormName matches no form; that also leaves
// the Run command disabled while not running.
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

// An unset variable gives an empty string, so FindCompiler sees the same value for unset and
// empty.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Compiles through the build's Propellent library, the build's lines in the Output pane, as
// long as a Spin compiler can be found the way a build finds it. Runs on the interface thread:
// a compile takes about a second.
SimulatorCompile ToolchainCompile(shell::MainFrame& frame, const app::BuildToolSeams& tools) {
    return [&frame, &tools](const CLumoraDoc& doc) -> std::optional<SimulatorImage> {
        // Settings are read afresh on every compile, so a change in Toolchain Settings applies to
        // the next run without wiring anything again.
        const ToolchainSettings settings = toolchain::ReadToolchainSettings(QSettings());
        const propellent::CompilerSearch search = propellent::FindCompiler(
            settings.compilerPath, Environment(propellent::kCompilerVariable), Environment("PATH"));
        // No compiler found, or no library in the seams, gives nullopt rather than an image.
        if (!search.compiler || !tools.propellent) {
            return std::nullopt;
        }
        BuildSeams seams{frame.Output(), frame.Dialogs(), *tools.propellent};
        ToolchainSimulatorCompiler compiler(seams, settings);
        SimulatorImage image = compiler.Compile(doc);
        frame.Output().ScrollOutputToEnd();
        return image;
    };
}

}  // namespace

RunView* AttachRunMode(shell::MainFrame& frame, CLumoraView& view,
                       const app::BuildToolSeams& tools) {
    auto* run = new RunView(&frame);
    run->hide();
    run->SetSimulatorCompile(ToolchainCompile(frame, tools));
    shell::CommandTable& commands = frame.Commands();
    auto running = [run] { return run->Running(); };
    // The information bar's own text, while the run shows its note there.
    auto hiddenInfo = std::make_shared<QString>();
    auto leave = [&frame, &view, run, &commands, hiddenInfo] {
        // Leaving while not running does nothing, so the stopRequested and documentReplaced
        // connections may call it at any time.
        if (!run->Running()) {
            return;
        }
        // Only a run with a preview replaced the information bar's text, so only then is it put
        // back.
        if (run->Preview() != nullptr) {
            frame.Caption().Text()->setText(*hiddenInfo);
        }
        run->Stop();
        frame.ShowInViewPlace(nullptr);
        commands.SetLock({});
        SetPanesEnabled(frame, true);
        SetModeText(frame, QStringLiteral("Edit Mode"));
        view.setFocus(Qt::OtherFocusReason);
    };
    auto enter = [&frame, &view, run, &commands, hiddenInfo] {
        // For example, F5 on a document without its main form does nothing; the command is also
        // disabled then unless a run is already going.
        if (!HasMainForm(frame.Document())) {
            return;
        }
        QString failure;
        // A failed start reports its reason in Output and leaves design mode untouched: no lock,
        // no pane change, no mode text.
        if (!run->Start(frame.Document(), view.ZoomHalf(), &failure)) {
            frame.Output().AddOutputLine(
                FromQt(QStringLiteral("Cannot run on the simulated chip: ") + failure));
            frame.Output().ScrollOutputToEnd();
            return;
        }
        if (run->Preview() != nullptr) {
            *hiddenInfo = frame.Caption().Text()->text();
            frame.Caption().Text()->setText(QString::fromLatin1(kNoCompilerNote));
        }
        frame.ShowInViewPlace(run);
        SetPanesEnabled(frame, false);
        SetModeText(frame, QStringLiteral("Run Mode"));
        // The lock predicate answers true for commands to block, so it negates
        // AllowedWhileRunning; the empty lock in leave lifts it.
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
            // Enabled while running so the toggle can always leave, and checked exactly while
            // running.
            return CommandState{running() || HasMainForm(frame.Document()), running()};
        });
    QObject::connect(run, &RunView::handlerCalled, &frame, [&frame](const QString& line) {
        frame.Output().AddOutputLine(FromQt(line));
        frame.Output().ScrollOutputToEnd();
    });
    QObject::connect(run, &RunView::stopRequested, &frame, leave);
    // A document replaced by a dropped file leaves the run of the old one.
    QObject::connect(&frame, &shell::MainFrame::documentReplaced, run, leave);
    return run;
}

}  // namespace lumora::designer
