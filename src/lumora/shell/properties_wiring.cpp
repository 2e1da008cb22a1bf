/*
 * Creates the Properties pane for the main frame and connects it to the events that must refill
 * it. Also builds the Home dialog callbacks, each of which shows one dialog modally. The pane is
 * owned by the frame through its parent. Each callback makes its dialog on the stack, so the
 * dialog lives only for that one call.
 */
#include "shell/properties_wiring.h"

#include "objecttree/object_tree_pane.h"
#include "properties/add_bitmap_dialog.h"
#include "properties/app_colors.h"
#include "properties/colors_dialog.h"
#include "properties/import_image_dialog.h"
#include "properties/properties_pane.h"
#include "properties/settings_dialog.h"
#include "shell/main_frame.h"

namespace lumora::shell {

ui::PropertiesPane* AttachPropertiesPane(MainFrame& frame) {
    // The frame is the parent, so the frame deletes the pane.
    auto* pane = new ui::PropertiesPane(frame.Document(), &frame);
    frame.SetPropertiesContent(pane);

    // The pane does not reach the view itself; refresh requests go through the frame.
    QObject::connect(pane, &ui::PropertiesPane::viewRefreshRequested, &frame,
                     [&frame](Refresh refresh) { frame.RequestViewRefresh(refresh); });
    // Connected after the frame's own handler, so the document already holds the new selection.
    QObject::connect(&frame.ObjectTree(), &objecttree::ObjectTreePane::selectionChanged, pane,
                     [pane] { pane->FillPropertyGrid(); });
    // After New, Open, Close or a dropped file, the grid is refilled from the refilled document.
    QObject::connect(&frame, &MainFrame::documentReplaced, pane,
                     [pane] { pane->FillPropertyGrid(); });

    return pane;
}

// The bitmap and import callbacks return nullopt on cancel, and the other two return false, so
// callers can tell a cancel from a result.
designer::HomeDialogs MakeHomeDialogs() {
    designer::HomeDialogs dialogs;
    dialogs.addBitmap = [](QWidget* parent, CLumoraDoc& doc) -> std::optional<AddBitmapCheck> {
        ui::AddBitmapDialog dialog(doc, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // The check is read only after the dialog was accepted.
        return dialog.Check();
    };
    dialogs.importImage = [](QWidget* parent, CLumoraDoc& doc) -> std::optional<ImageImport> {
        ui::ImportImageDialog dialog(doc, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Result();
    };
    // The settings and colours callbacks report only whether the user accepted the dialog.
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
