#include "app/lumora_application.h"

#include <QCoreApplication>
#include <QSettings>

#include "app/build_wiring.h"
#include "app/code_tools_wiring.h"
#include "app/properties_wiring.h"
#include "app/run_mode.h"
#include "app/view_attachment.h"
#include "common/qt_text.h"
#include "objecttree/object_tree_pane.h"
#include "propertiespane/properties_pane.h"
#include "shell/autosave.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/frame_commands.h"
#include "shell/frame_settings.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "shell/shell_dialogs.h"
#include "view/lumora_view.h"

namespace lumora::shell {

void SetSettingsNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumora"));
}

LumoraApplication::LumoraApplication(ShellDialogs& dialogs)
    : dialogs_(dialogs), session_(doc_, dialogs, recent_) {
    const QSettings settings;
    ReadRecentFiles(settings, recent_);
    frame_ = std::make_unique<MainFrame>(doc_, dialogs_, recent_);
    doc_.AttachMessages(&dialogs_);
    doc_.AttachObjectTree(&frame_->ObjectTree());
    AttachFrameCommands(*frame_);
    AttachDocumentCommands(*frame_, session_, recent_);
    auto* view = new designer::CLumoraView(doc_, editing_, frame_.get());
    toolchain::AttachBuildTools(*frame_, editing_, *view);
    designer::HomeDialogs homeDialogs = MakeHomeDialogs();
    homeDialogs.objects = toolchain::ObjectsDialogOpener(*view);
    view->SetHomeDialogs(std::move(homeDialogs));
    toolchain::AttachLibraryDrivers(session_, frame_->Output());
    frame_->SetBuildCodeEditor(&view->CodeEditor());
    designer::AttachView(*frame_, *view);
    designer::AttachRunMode(*frame_, *view);
    ui::PropertiesPane* pane = AttachPropertiesPane(*frame_);
    RecordPropertyEdits(*frame_, *pane, editing_);
    QObject::connect(view, &designer::CLumoraView::propertyGridRefillRequested, pane,
                     &ui::PropertiesPane::FillPropertyGrid);
    // A new selection refills the grid; the Object View's highlight follows it.
    QObject::connect(view, &designer::CLumoraView::propertyGridRefillRequested,
                     &frame_->ObjectTree(),
                     [this] { frame_->ObjectTree().HighlightSelection(doc_); });
    frame_->SetApplicationLook(ReadApplicationLook(settings));
    RestoreFrameLayout(settings, *frame_);
    QObject::connect(frame_.get(), &MainFrame::closing, frame_.get(), [this] { SaveSettings(); });
    WatchForRecoveryCopy(*frame_, *new Autosave(doc_, session_, RecoveryFolder(),
                                                ReadAutosaveInterval(settings), frame_.get()));
}

LumoraApplication::~LumoraApplication() {
    // The frame's panes are the document's seams: detach them before they go.
    doc_.AttachObjectTree(nullptr);
    doc_.AttachMessages(nullptr);
}

bool LumoraApplication::Start(const QStringList& arguments) {
    std::optional<std::filesystem::path> path;
    if (!arguments.isEmpty()) {
        path = PathFromQt(arguments.front());
    }
    // Loading builds the document a step at a time; the view rebuilds the tree once for the
    // result, so the steps need not.
    doc_.AttachObjectTree(nullptr);
    const bool opened = session_.Start(path);
    OfferRecovery(RecoveryFolder(), session_, dialogs_);
    doc_.AttachObjectTree(&frame_->ObjectTree());
    emit frame_->documentReplaced();
    frame_->Commands().UpdateAll();
    return opened;
}

void LumoraApplication::SaveSettings() const {
    QSettings settings;
    WriteApplicationLook(settings, frame_->ApplicationLook());
    WriteRecentFiles(settings, recent_);
    SaveFrameLayout(settings, *frame_);
}

}  // namespace lumora::shell
