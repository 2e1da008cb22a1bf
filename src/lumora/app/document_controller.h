#pragma once

#include <QObject>

#include "properties/refresh.h"

namespace lumora {
class CLumoraDoc;
class EditSession;
}  // namespace lumora

namespace lumora::app {

// Performs each Refresh once for the whole designer. A change, an undo or a redo comes back
// from the edit session as one Refresh; the view, the Object View, the Properties grid and the
// command table each hear of it through their own signal, always in that order, so no pane
// depends on the order in which the others were connected.
class DocumentController : public QObject {
    Q_OBJECT
  public:
    DocumentController(CLumoraDoc& doc, EditSession& editing, QObject* parent = nullptr);

    CLumoraDoc& Document() const { return doc_; }
    EditSession& Editing() const { return editing_; }

    // The view always takes its part (its extent follows whatever is shown), and the command
    // states are always evaluated again: any change may have changed what they depend on.
    void Perform(lumora::Refresh refresh);
    // A new or opened document: nothing to undo, and every pane shows it as at start-up.
    void ShowNewDocument();

  signals:
    void viewRefreshRequested(lumora::Refresh refresh);
    // rebuild: an item was added, deleted or renamed; otherwise only the highlight follows the
    // selection.
    void objectTreeRefreshRequested(bool rebuild);
    void gridRefillRequested();
    void commandStatesRequested();
    // Before the panes show a new document: the view lets go of what it held of the old one.
    void documentReplaced();

  private:
    CLumoraDoc& doc_;
    EditSession& editing_;
};

}  // namespace lumora::app
