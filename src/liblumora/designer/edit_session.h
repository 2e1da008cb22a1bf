#pragma once

#include <functional>
#include <string>
#include <vector>

#include "designer/object_tree_items.h"
#include "designer/undo_history.h"
#include "properties/refresh.h"

namespace lumora {

class CLumoraDoc;

// Where every user change to the document enters: it brackets the change for Undo and answers
// with the one Refresh the panes need, so an entry point cannot forget either. Whether the
// Object View must be rebuilt is decided here, by comparing what it lists before and after the
// change, so that no operation has to remember to ask for it.
class EditSession {
  public:
    explicit EditSession(CLumoraDoc& doc, UndoLimits limits = {}) : doc_(doc), history_(limits) {}

    CLumoraDoc& Document() const { return doc_; }
    const UndoHistory& History() const { return history_; }

    // New and Open: nothing to undo, and every pane shows the new document.
    Refresh Reset();

    // One user action. label names the Undo step; mergeable joins it to the previous step of
    // the same label (repeated nudges). The change's own Refresh comes back with Commands, and
    // with RebuildTree when an item was added, deleted or renamed.
    Refresh Apply(std::u16string label, const std::function<Refresh()>& change,
                  bool mergeable = false);
    // The same bracket for an action that spans several calls (a drag, a grid edit).
    void Begin();
    Refresh End(std::u16string label, bool mergeable = false);
    bool InAction() const { return history_.InAction(); }

    // Colours, bitmaps and the form shown may all change, so everything is refreshed; None when
    // there was nothing to do.
    Refresh Undo();
    Refresh Redo();

  private:
    CLumoraDoc& doc_;
    UndoHistory history_;
    std::vector<ObjectTreeItem> treeBefore_;  // what the Object View listed when the action began
};

}  // namespace lumora
