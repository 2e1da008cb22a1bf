/*
 * Supplies two toolchain hooks: an opener that shows the Objects dialog modally over the view's
 * code editor, and a new-application hook that applies the library drivers and reports them in the
 * Output pane.
 */
#include "app/code_tools_wiring.h"

#include "designer/document_session.h"
#include "model/output_sink.h"
#include "toolchain/app_objects.h"
#include "toolchain/objects_dialog.h"
#include "toolchain/toolchain_paths.h"
#include "view/lumora_view.h"

namespace lumora::toolchain {

std::function<void(QWidget*, CLumoraDoc&)> ObjectsDialogOpener(designer::CLumoraView& view) {
    // Captures the view by reference, so the view must outlive the returned opener.
    return [&view](QWidget* parent, CLumoraDoc& doc) {
        CLmObjectsDlg dialog(doc, view.CodeEditor(), StandardObjectsDialogSeams(), parent);
        dialog.exec();
    };
}

void AttachLibraryDrivers(DocumentSession& session, OutputSink& output) {
    session.SetNewApplicationHook([&output](CLumoraDoc& doc) {
        const LibraryDriversResult result = UseLibraryDrivers(doc, LibraryFolderSetting());
        if (!result.outputLine.empty()) {
            output.AddOutputLine(result.outputLine);
            output.ScrollOutputToEnd();
        }
    });
}

}  // namespace lumora::toolchain
