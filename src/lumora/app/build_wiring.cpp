/*
 * Wires the build tools into the main frame. The Build App command turns the document into source
 * and opens a build dialog whose seams reach the output pane, dialogs, Propellent loader, code
 * editor and driver choices. The program result then feeds the Hub RAM meter, the output pane and
 * the editor's error list. An activated error line opens its code, either for editing as one Undo
 * step or for reading only. A shared BuildState carries consent and the meter across builds, and
 * the handlers capture frame, controller and tools by reference.
 */
#include "app/build_wiring.h"

#include <QSettings>

#include "app/build_tool_seams.h"
#include "app/document_controller.h"
#include "codegen/build_command.h"
#include "designer/command_ids.h"
#include "designer/edit_session.h"
#include "designer/home_commands.h"
#include "designer/undo_labels.h"
#include "model/document.h"
#include "model/records.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "shell/ribbon_bar.h"
#include "shell/ribbon_panel.h"
#include "shell/shell_dialogs.h"
#include "toolchain/app_build_dialog.h"
#include "toolchain/app_objects.h"
#include "toolchain/exclusive_propellent.h"
#include "toolchain/hub_ram_meter.h"
#include "toolchain/propellent_library.h"
#include "toolchain/stand_in_drivers.h"
#include "toolchain/toolchain_paths.h"
#include "toolchain/toolchain_settings_dialog.h"
#include "toolchain/toolchain_settings_store.h"

namespace lumora::toolchain {

namespace {

// The library beside the program's install location, and nowhere else.
std::shared_ptr<PropellentLoader> InstalledLoader() {
    // No known install path gives a null loader; otherwise the library loader is placed inside an
    // ExclusivePropellentLoader.
    const std::optional<std::filesystem::path> path =
        InstalledPropellentPath(LUMORA_PROPELLENT_RELATIVE_DIR);
    if (!path) {
        return nullptr;
    }
    return std::make_shared<ExclusivePropellentLoader>(
        std::make_unique<PropellentLibraryLoader>(*path));
}

// What lives as long as the frame: the answer about stand-in drivers holds for the session.
struct BuildState {
    StandInLoadConsent consent;
    HubRamMeter* meter = nullptr;
};

HubRamMeter* AddMeterToBuildPanel(shell::MainFrame& frame) {
    // The meter goes into the first panel titled "Build"; without one there is no meter, and
    // results skip the figures.
    for (shell::RibbonPanel* panel : frame.Ribbon().Panels()) {
        if (panel->Title() == QStringLiteral("Build")) {
            auto* meter = new HubRamMeter(panel);
            panel->AddWidget(meter);
            return meter;
        }
    }
    return nullptr;
}

void TakeProgramResult(shell::MainFrame& frame, const app::BuildToolSeams& tools, BuildState& state,
                       const CLmAppBuildDlg& dialog) {
    const ProgramResult& result = dialog.LastResult();
    // RAM figures are shown whenever the result carries them, even for the outcomes that return
    // early below.
    if (result.ramFigures && state.meter != nullptr) {
        state.meter->ShowFigures(result.ramFigures);
    }
    if (result.outcome == ProgramOutcome::kNoDirectory ||
        result.outcome == ProgramOutcome::kSourceNotWritten ||
        result.outcome == ProgramOutcome::kDllFailedToLoad ||
        result.outcome == ProgramOutcome::kDllFailure) {
        return;  // nothing was compiled, so the last build's errors still stand
    }
    // Any other outcome replaces the editor's errors: with the located error when the dialog has
    // one, otherwise with an empty list that clears the last build's errors.
    std::vector<designer::CodeError> errors;
    if (std::optional<LocatedCompileError> error = dialog.LastError()) {
        errors.push_back({error->text, ErrorCodePlace(*error)});
        // The error is moved into the pane only after its text and place were copied into errors.
        frame.Output().MarkErrorLine(std::move(*error));
    }
    if (designer::HandlerCodeEditor* editor = tools.codeEditor) {
        editor->SetBuildErrors(std::move(errors));
    }
}

// The custom code and a user object's code open for editing, as one Undo step on OK; a driver
// and the generated source are shown only.
void OpenErrorPlace(shell::MainFrame& frame, app::DocumentController& controller,
                    const app::BuildToolSeams& tools, const LocatedCompileError& error) {
    EditSession& editing = controller.Editing();
    designer::HandlerCodeEditor* editor = tools.codeEditor;
    // Without an editor seam, activating an error line does nothing.
    if (editor == nullptr) {
        return;
    }
    const designer::CodePlace place = ErrorCodePlace(error);
    CLumoraDoc& doc = frame.Document();
    switch (error.place.kind) {
        case ErrorTextKind::kCustomCode: {
            // Only an accepted edit comes back with a value; without one no Undo step is made.
            std::optional<std::u16string> edited = editor->EditAt(&frame, doc.customCode, place);
            if (edited) {
                controller.Perform(editing.Apply(CommandStepLabel(cmd::kHandlerCode, {}, doc), [&] {
                    return HandlerCodeAccepted(doc, std::move(*edited)).refresh;
                }));
            }
            return;
        }
        case ErrorTextKind::kUserObject:
        case ErrorTextKind::kDriverObject: {
            CLmObject* object = FindObjectByName(doc, error.place.objectName);
            // An object that cannot be found is shown through the error's own text; a read-only
            // place shows the object's code without taking an edit back.
            if (object == nullptr || place.readOnly) {
                editor->EditAt(&frame, object != nullptr ? object->code : error.text, place);
                return;
            }
            std::optional<std::u16string> edited = editor->EditAt(&frame, object->code, place);
            if (edited) {
                // ReplaceObjectCode runs inside Apply, so the change becomes one Undo step
                // labelled with the object's name.
                controller.Perform(editing.Apply(StepLabel(u"Edit Code of", object->name), [&] {
                    ReplaceObjectCode(doc, *object, std::move(*edited));
                    return Refresh::None;
                }));
            }
            return;
        }
        case ErrorTextKind::kGeneratedSource:
            editor->EditAt(&frame, error.text, place);
            return;
    }
}

AppBuildDialogSeams DialogSeams(shell::MainFrame& frame, app::DocumentController& controller,
                                const app::BuildToolSeams& tools, BuildState& state) {
    AppBuildDialogSeams seams{frame.Output(),
                              frame.Dialogs(),
                              tools.propellent,
                              tools.codeEditor,
                              [] { return ReadToolchainSettings(QSettings()); },
                              DefaultTemporaryParent(),
                              {},
                              {},
                              {}};
    seams.confirmStandInLoad = [&frame, &state] {
        return state.consent.Allow(
            [&frame] { return frame.Dialogs().AskYesNo(kStandInLoadQuestion); });
    };
    seams.canUseLibraryDrivers = [&frame] {
        return CanUseLibraryDrivers(frame.Document(), LibraryFolderSetting());
    };
    // Perform runs whether or not the replacement succeeds; failure yields nullopt, and success
    // yields a fresh AppBuild from the updated document with the same code.
    seams.useLibraryDrivers = [&frame,
                               &controller](const std::u16string& code) -> std::optional<AppBuild> {
        CLumoraDoc& doc = frame.Document();
        bool replaced = false;
        controller.Perform(controller.Editing().Apply(u"Use the Library's Drivers", [&] {
            replaced = ReplaceStandInDrivers(doc, LibraryFolderSetting(), frame.Dialogs());
            return Refresh::None;
        }));
        if (!replaced) {
            return std::nullopt;
        }
        return AppBuild(doc, code);
    };
    return seams;
}

}  // namespace

void AttachBuildTools(shell::MainFrame& frame, app::DocumentController& controller,
                      app::BuildToolSeams& tools) {
    // A loader already set, as a test would set it, is kept; only an empty one is filled from the
    // install location, and that may stay null.
    if (!tools.propellent) {
        tools.propellent = InstalledLoader();
    }
    // shared_ptr lets the command handler and each dialog's finished callback keep the same state
    // alive.
    auto state = std::make_shared<BuildState>();
    state->meter = AddMeterToBuildPanel(frame);
    frame.Commands().SetHandler(cmd::kBuildApp, [&frame, &controller, &tools, state] {
        shell::OutputPane& output = frame.Output();
        // A build that yields no source stops after the output is scrolled, and no dialog opens.
        const std::optional<std::u16string> source = RunBuildCommand(frame.Document(), output);
        output.ScrollOutputToEnd();
        if (!source) {
            return;
        }
        auto* dialog = new CLmAppBuildDlg(AppBuild(frame.Document(), *source),
                                          DialogSeams(frame, controller, tools, *state), &frame);
        // Each build opens a new dialog that deletes itself when closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(
            dialog, &CLmAppBuildDlg::programFinished, &frame,
            [&frame, &tools, state, dialog] { TakeProgramResult(frame, tools, *state, *dialog); });
        dialog->open();
    });
    QObject::connect(&frame.Output(), &shell::OutputPane::errorActivated, &frame,
                     [&frame, &controller, &tools](const LocatedCompileError& error) {
                         // The pane's record goes when the pane is cleared; the editor runs
                         // modal, so it works on a copy.
                         const LocatedCompileError copy = error;
                         OpenErrorPlace(frame, controller, tools, copy);
                     });
    frame.Commands().SetHandler(cmd::kToolchainSettings, [&frame, &tools] {
        // The dialog writes into a settings object of its own, kept as long as it lives.
        auto* settings = new QSettings(&frame);
        auto* dialog = new ToolchainSettingsDialog(*settings, tools.propellent, &frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // deleteLater frees the settings object once the dialog is destroyed, instead of waiting
        // for the frame.
        QObject::connect(dialog, &QObject::destroyed, settings, &QObject::deleteLater);
        dialog->open();
    });
}

}  // namespace lumora::toolchain
