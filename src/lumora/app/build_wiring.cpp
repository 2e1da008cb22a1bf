#include "app/build_wiring.h"

#include <QSettings>

#include "designer/command_ids.h"
#include "model/document.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "shell/output_pane.h"
#include "shell/shell_dialogs.h"
#include "toolchain/app_build_dialog.h"
#include "toolchain/exclusive_propellent.h"
#include "toolchain/propellent_library.h"
#include "toolchain/toolchain_settings_dialog.h"
#include "toolchain/toolchain_settings_store.h"

namespace lumora::toolchain {

namespace {

// The library beside the program's install location, and nowhere else.
std::shared_ptr<PropellentLoader> InstalledLoader() {
    const std::optional<std::filesystem::path> path =
        InstalledPropellentPath(LUMORA_PROPELLENT_RELATIVE_DIR);
    if (!path) {
        return nullptr;
    }
    return std::make_shared<ExclusivePropellentLoader>(
        std::make_unique<PropellentLibraryLoader>(*path));
}

}  // namespace

void AttachBuildTools(shell::MainFrame& frame) {
    if (!frame.Propellent()) {
        frame.SetPropellentLoader(InstalledLoader());
    }
    frame.SetBuildDialogOpener([&frame](const std::u16string& source) {
        const CLumoraDoc& doc = frame.Document();
        AppBuildDialogSeams seams{frame.Output(), frame.Dialogs(), frame.Propellent(),
                                  frame.BuildCodeEditor(),
                                  [] { return ReadToolchainSettings(QSettings()); }};
        auto* dialog = new CLmAppBuildDlg(AppBuild(doc.appName, source, doc.objects),
                                          std::move(seams), &frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    frame.Commands().SetHandler(cmd::kToolchainSettings, [&frame] {
        // The dialog writes into a settings object of its own, kept as long as it lives.
        auto* settings = new QSettings(&frame);
        auto* dialog = new ToolchainSettingsDialog(*settings, frame.Propellent(), &frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QObject::destroyed, settings, &QObject::deleteLater);
        dialog->open();
    });
}

}  // namespace lumora::toolchain
