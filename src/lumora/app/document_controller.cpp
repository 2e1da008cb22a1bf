#include "app/document_controller.h"

#include <cstdint>

#include "designer/edit_session.h"
#include "model/document.h"

namespace lumora::app {

DocumentController::DocumentController(CLumoraDoc& doc, EditSession& editing, QObject* parent)
    : QObject(parent), doc_(doc), editing_(editing) {}

void DocumentController::Perform(Refresh refresh) {
    emit viewRefreshRequested(refresh);
    const bool rebuild = Includes(refresh, Refresh::RebuildTree);
    const bool refill = Includes(refresh, Refresh::RefillGrid);
    if (rebuild || refill) {
        emit objectTreeRefreshRequested(rebuild);
    }
    if (refill) {
        emit gridRefillRequested();
    }
    emit commandStatesRequested();
}

void DocumentController::ShowNewDocument() {
    // Built while the last component is still current, so that the Object View opens with the
    // form's components in sight; then the form itself is selected.
    emit objectTreeRefreshRequested(true);
    doc_.currentComponent = nullptr;
    const Refresh everything = editing_.Reset();
    emit documentReplaced();
    Perform(static_cast<Refresh>(static_cast<std::uint8_t>(everything) &
                                 ~static_cast<std::uint8_t>(Refresh::RebuildTree)));
}

}  // namespace lumora::app
