#include "app/lumora_application.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>

#include "app/autosave.h"
#include "app/build_wiring.h"
#include "app/code_tools_wiring.h"
#include "app/document_commands.h"
#include "app/document_controller.h"
#include "app/properties_wiring.h"
#include "app/run_mode.h"
#include "app/view_attachment.h"
#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/tree_selection.h"
#include "objecttree/object_tree_pane.h"
#include "propertiespane/properties_pane.h"
#include "shell/command_table.h"
#include "shell/frame_commands.h"
#include "shell/frame_settings.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "shell/shell_dialogs.h"
#include "view/lumora_view.h"

namespace lumora::shell {

namespace {

// The Object View's clicks go to the controller, and its rebuilds and highlights come back;
// so do the command states and each new document.
void ConnectObjectViewAndCommands(MainFrame& frame, app::DocumentController& controller) {
    objecttree::ObjectTreePane& tree = frame.ObjectTree();
    QObject::connect(
        &tree, &objecttree::ObjectTreePane::selectionChanged, &controller,
        [&controller](const QString& text) {
            controller.Perform(HandleTreeSelection(controller.Document(), FromQt(text)));
        });
    QObject::connect(&controller, &app::DocumentController::objectTreeRefreshRequested, &tree,
                     [&tree, &controller](bool rebuild) {
                         if (rebuild) {
                             tree.RebuildObjectTree(controller.Document());
                         } else {
                             tree.HighlightSelection(controller.Document());
                         }
                     });
    // Asked after each change rather than on a timer: a click or key changes what the
    // commands may do (a bitmap shown, a selection made, a step to undo).
    QObject::connect(&controller, &app::DocumentController::commandStatesRequested,
                     &frame.Commands(), &CommandTable::UpdateAll);
    QObject::connect(&frame, &MainFrame::documentReplaced, &controller,
                     &app::DocumentController::ShowNewDocument);
    // Saving retitles the document, and the application's item carries the title.
    for (const int id : {cmd::kFileSave, cmd::kFileSaveAs}) {
        QObject::connect(frame.command(id), &QAction::triggered, &controller,
                         [&controller] { controller.Perform(Refresh::RebuildTree); });
    }
}

}  // namespace

void SetSettingsNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumora"));
}

LumoraApplication::LumoraApplication(ShellDialogs& dialogs)
    : dialogs_(dialogs), session_(doc_, dialogs, recent_) {
    const QSettings settings;
    ReadRecentFiles(settings, recent_);
    frame_ = std::make_unique<MainFrame>(doc_, session_, dialogs_, recent_);
    controller_ = new app::DocumentController(doc_, editing_, frame_.get());
    doc_.AttachMessages(&dialogs_);
    AttachFrameCommands(*frame_);
    AttachDocumentCommands(*frame_, session_, recent_);
    ConnectObjectViewAndCommands(*frame_, *controller_);
    auto* view = new designer::CLumoraView(doc_, editing_, frame_.get());
    toolchain::AttachBuildTools(*frame_, *controller_, buildTools_);
    designer::HomeDialogs homeDialogs = MakeHomeDialogs();
    homeDialogs.objects = toolchain::ObjectsDialogOpener(*view);
    view->SetHomeDialogs(std::move(homeDialogs));
    toolchain::AttachLibraryDrivers(session_, frame_->Output());
    buildTools_.codeEditor = &view->CodeEditor();
    designer::AttachView(*frame_, *view, *controller_);
    designer::AttachRunMode(*frame_, *view, buildTools_);
    AttachPropertiesPane(*frame_, *controller_);
    frame_->SetApplicationLook(ReadApplicationLook(settings));
    RestoreFrameLayout(settings, *frame_);
    QObject::connect(frame_.get(), &MainFrame::closing, frame_.get(), [this] { SaveSettings(); });
    WatchForRecoveryCopy(*frame_, *new Autosave(doc_, session_, RecoveryFolder(),
                                                ReadAutosaveInterval(settings), frame_.get()));
}

LumoraApplication::~LumoraApplication() {
    // The frame's boxes are the document's seam: detach them before they go.
    doc_.AttachMessages(nullptr);
}

bool LumoraApplication::Start(const QStringList& arguments) {
    std::optional<std::filesystem::path> path;
    if (!arguments.isEmpty()) {
        path = PathFromQt(arguments.front());
    }
    const bool opened = session_.Start(path);
    OfferRecovery(RecoveryFolder(), session_, dialogs_);
    // The panes show the result once, however many steps loading took.
    emit frame_->documentReplaced();
    return opened;
}

void LumoraApplication::SaveSettings() const {
    QSettings settings;
    WriteApplicationLook(settings, frame_->ApplicationLook());
    WriteRecentFiles(settings, recent_);
    SaveFrameLayout(settings, *frame_);
}

}  // namespace lumora::shell
