/*
 * Connects the Properties pane to the controller and builds the Home dialogs. A grid edit is
 * bracketed by the edit session: the start records the selected item's name and begins a step.
 * Meanwhile the view's refresh requests are gathered. The finish ends the step under a label built
 * from the property and the pre-edit item, then performs the combined refresh once.
 */
#include "app/properties_wiring.h"

#include <memory>

#include "app/document_controller.h"
#include "common/qt_text.h"
#include "designer/edit_session.h"
#include "designer/undo_labels.h"
#include "properties/property_set.h"

#include "properties/app_colors.h"
#include "propertiespane/add_bitmap_dialog.h"
#include "propertiespane/colors_dialog.h"
#include "propertiespane/import_image_dialog.h"
#include "propertiespane/properties_pane.h"
#include "propertiespane/settings_dialog.h"
#include "shell/main_frame.h"

namespace lumora::shell {

ui::PropertiesPane* AttachPropertiesPane(MainFrame& frame, app::DocumentController& controller) {
    auto* pane = new ui::PropertiesPane(controller.Document(), &frame);
    frame.SetPropertiesContent(pane);
    // The controller emits this for any Refresh that includes RefillGrid, so the grid is refilled
    // from the document.
    QObject::connect(&controller, &app::DocumentController::gridRefillRequested, pane,
                     &ui::PropertiesPane::FillPropertyGrid);
    RecordPropertyEdits(*pane, controller);
    return pane;
}

void RecordPropertyEdits(ui::PropertiesPane& pane, app::DocumentController& controller) {
    struct Edit {
        std::u16string item;  // as it was before the edit: a rename changes it
        Refresh view = Refresh::None;
    };
    // Shared by the three lambdas, so the start, the view requests and the end of one edit all see
    // the same record. The copies held by the connections keep it alive.
    auto edit = std::make_shared<Edit>();
    QObject::connect(&pane, &ui::PropertiesPane::entryEditStarting, &pane,
                     [&controller, edit](const QString&) {
                         *edit = Edit{std::u16string(SelectedItemName(controller.Document()))};
                         controller.Editing().Begin();
                     });
    // The view's part of the edit joins the session's answer: one refresh for the edit.
    QObject::connect(&pane, &ui::PropertiesPane::viewRefreshRequested, &pane,
                     [edit](Refresh refresh) { edit->view |= refresh; });
    QObject::connect(&pane, &ui::PropertiesPane::entryEditFinished, &pane,
                     [&controller, edit](const QString& name) {
                         const Refresh session =
                             controller.Editing().End(PropertyStepLabel(FromQt(name), edit->item));
                         // Both parts are or-ed together: for example, a view part of RefillGrid
                         // and a session part of RebuildTree give one Perform carrying both flags.
                         controller.Perform(edit->view | session);
                     });
}

designer::HomeDialogs MakeHomeDialogs() {
    designer::HomeDialogs dialogs;
    dialogs.addBitmap = [](QWidget* parent, CLumoraDoc& doc) -> std::optional<AddBitmapCheck> {
        ui::AddBitmapDialog dialog(doc, parent);
        // A cancelled dialog yields nullopt rather than a check; the dialog is modal and lives
        // only for this call.
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Check();
    };
    dialogs.importImage = [](QWidget* parent, CLumoraDoc& doc) -> std::optional<ImageImport> {
        ui::ImportImageDialog dialog(doc, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Result();
    };
    dialogs.settings = [](QWidget* parent, CLumoraDoc& doc) {
        ui::SettingsDialog dialog(doc, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.colors = [](QWidget* parent, CLumoraDoc& doc) {
        ui::AppColorsDialog dialog(doc, kPropellerPalette, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return dialogs;
}

}  // namespace lumora::shell
