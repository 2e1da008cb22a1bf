#include "designer/edit_session.h"

#include <utility>

#include "model/document.h"

namespace lumora {

namespace {

constexpr Refresh kEverything =
    Refresh::Render | Refresh::RefillGrid | Refresh::Commands | Refresh::RebuildTree;

// What the Object View lists, without its highlight: a new selection only moves the highlight.
std::vector<ObjectTreeItem> TreeShape(const CLumoraDoc& doc) {
    std::vector<ObjectTreeItem> items = ObjectTreeItems(doc);
    for (ObjectTreeItem& item : items) {
        item.makeVisible = false;
    }
    return items;
}

}  // namespace

Refresh EditSession::Reset() {
    history_.Clear(doc_);
    return kEverything;
}

Refresh EditSession::Apply(std::u16string label, const std::function<Refresh()>& change,
                           bool mergeable) {
    Begin();
    const Refresh refresh = change();
    return refresh | End(std::move(label), mergeable);
}

void EditSession::Begin() {
    // Nested brackets are one action: the outermost one decides.
    if (!history_.InAction()) {
        treeBefore_ = TreeShape(doc_);
    }
    history_.Begin(doc_);
}

Refresh EditSession::End(std::u16string label, bool mergeable) {
    history_.End(doc_, std::move(label), mergeable);
    if (history_.InAction()) {
        return Refresh::Commands;
    }
    const bool treeChanged = !treeBefore_.empty() && TreeShape(doc_) != treeBefore_;
    treeBefore_.clear();
    return treeChanged ? Refresh::Commands | Refresh::RebuildTree : Refresh::Commands;
}

Refresh EditSession::Undo() {
    return history_.Undo(doc_) ? kEverything : Refresh::None;
}

Refresh EditSession::Redo() {
    return history_.Redo(doc_) ? kEverything : Refresh::None;
}

}  // namespace lumora
