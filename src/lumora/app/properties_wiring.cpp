#include "app/properties_wiring.h"

#include <memory>

#include "common/qt_text.h"
#include "designer/edit_session.h"
#include "designer/undo_labels.h"
#include "properties/property_set.h"
#include "shell/command_table.h"

#include "properties/app_colors.h"
#include "propertiespane/add_bitmap_dialog.h"
#include "propertiespane/colors_dialog.h"
#include "propertiespane/import_image_dialog.h"
#include "propertiespane/properties_pane.h"
#include "propertiespane/settings_dialog.h"
#include "shell/main_frame.h"

namespace lumora::shell {

ui::PropertiesPane* AttachPropertiesPane(MainFrame& frame) {
    auto* pane = new ui::PropertiesPane(frame.Document(), &frame);
    frame.SetPropertiesContent(pane);

    QObject::connect(pane, &ui::PropertiesPane::viewRefreshRequested, &frame,
                     [&frame](Refresh refresh) { frame.RequestViewRefresh(refresh); });
    // A tree click and a new document reach the grid through the view's one refresh.

    return pane;
}

void RecordPropertyEdits(MainFrame& frame, ui::PropertiesPane& pane, EditSession& editing) {
    // The step is named after the item as it was before the edit (a rename changes it).
    auto item = std::make_shared<std::u16string>();
    QObject::connect(&pane, &ui::PropertiesPane::entryEditStarting, &pane,
                     [&frame, &editing, item](const QString&) {
                         *item = std::u16string(SelectedItemName(frame.Document()));
                         editing.Begin();
                     });
    QObject::connect(&pane, &ui::PropertiesPane::entryEditFinished, &pane,
                     [&frame, &editing, item](const QString& name) {
                         editing.End(PropertyStepLabel(FromQt(name), *item));
                         frame.Commands().UpdateAll();
                     });
}

designer::HomeDialogs MakeHomeDialogs() {
    designer::HomeDialogs dialogs;
    dialogs.addBitmap = [](QWidget* parent, CLumoraDoc& doc) -> std::optional<AddBitmapCheck> {
        ui::AddBitmapDialog dialog(doc, parent);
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
