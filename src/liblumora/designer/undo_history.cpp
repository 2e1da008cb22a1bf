/*
 * Records undo and redo as whole serialized copies of the document plus its selection, and puts
 * them back. Begin snapshots the document at the outermost level; End compares the document's
 * bytes with that snapshot and pushes a step holding the earlier state. Undo and Redo go through
 * Move, which loads the top snapshot of one stack and pushes the present state onto the other.
 * Each state gets a number from nextState_, and comparing the current number with the saved one
 * drives the modified flag. Push and Trim keep the summed Cost of all steps within the limits.
 */
#include "designer/undo_history.h"

#include <utility>

#include "model/document.h"
#include "model/document_serialize.h"

namespace lumora {

namespace {

// Finds the position by pointer identity; a null item or one not in the list gives -1.
template <typename T>
std::int64_t IndexOf(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    if (item == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

// The item at the index when it still carries the name, else the first one of that name.
template <typename T>
T* Find(const std::vector<std::unique_ptr<T>>& list, std::int64_t index,
        const std::u16string& name) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
        list[static_cast<std::size_t>(index)]->name == name) {
        return list[static_cast<std::size_t>(index)].get();
    }
    for (const auto& item : list) {
        if (item->name == name) {
            return item.get();
        }
    }
    return nullptr;
}

}  // namespace

// A component is recorded only under a current form, while a bitmap is recorded whether or not a
// form is current.
SelectionNames CaptureSelection(const CLumoraDoc& doc) {
    SelectionNames s;
    if (doc.currentForm != nullptr) {
        s.form = doc.currentForm->name;
        s.formIndex = IndexOf(doc.forms, doc.currentForm);
        if (doc.currentComponent != nullptr) {
            s.component = doc.currentComponent->name;
            s.componentIndex = IndexOf(doc.currentForm->components,
                                       static_cast<const CLmComponent*>(doc.currentComponent));
        }
    }
    if (doc.currentBitmap != nullptr) {
        s.bitmap = doc.currentBitmap->name;
        s.bitmapIndex = IndexOf(doc.bitmaps, static_cast<const CLmBitmap*>(doc.currentBitmap));
    }
    return s;
}

void RestoreSelection(CLumoraDoc& doc, const SelectionNames& s) {
    // When the index no longer matches the name, the bitmap is looked up by name; if none is
    // found, no bitmap is selected.
    doc.currentBitmap = s.bitmapIndex < 0 ? nullptr : Find(doc.bitmaps, s.bitmapIndex, s.bitmap);
    doc.currentComponent = nullptr;
    if (s.formIndex < 0 && doc.currentBitmap != nullptr) {
        doc.currentForm = nullptr;  // the bitmap editing view
        return;
    }
    // If the form is not found, or none was recorded and no bitmap is current, the first form is
    // selected, or none when there are no forms.
    CLmForm* form = s.formIndex < 0 ? nullptr : Find(doc.forms, s.formIndex, s.form);
    if (form == nullptr) {
        form = doc.forms.empty() ? nullptr : doc.forms.front().get();
    }
    doc.currentForm = form;
    // The component is searched in whichever form was chosen, so after the fallback to the first
    // form it is matched there by position and name.
    if (form != nullptr && s.componentIndex >= 0) {
        doc.currentComponent = Find(form->components, s.componentIndex, s.component);
    }
}

// An estimate of the memory held: the serialized bytes, two bytes for each UTF-16 character of the
// three names, and the struct itself.
std::size_t DocumentSnapshot::Cost() const {
    return bytes.size() +
           2 * (selection.form.size() + selection.component.size() + selection.bitmap.size()) +
           sizeof(DocumentSnapshot);
}

DocumentSnapshot TakeSnapshot(const CLumoraDoc& doc) {
    return DocumentSnapshot{SerializeDocument(doc), CaptureSelection(doc)};
}

bool RestoreSnapshot(CLumoraDoc& doc, const DocumentSnapshot& snapshot) {
    // What the file does not decide: the name follows the title, and the reserved fields are
    // cleared by reading although the live document may hold them.
    std::u16string appName = doc.appName;
    std::u16string reservedText = doc.reservedText;
    const std::int32_t reserved3 = doc.reserved3;
    const SelectionNames selectionNow = CaptureSelection(doc);
    // Serialized before reading, so that whatever a failed read leaves in doc can be replaced by
    // reading these bytes back.
    std::string bytesNow = SerializeDocument(doc);
    if (!ReadDocument(snapshot.bytes, doc)) {
        ReadDocument(bytesNow, doc);  // the bytes it wrote a moment ago always read back
        RestoreSelection(doc, selectionNow);
        doc.appName = std::move(appName);
        doc.reservedText = std::move(reservedText);
        doc.reserved3 = reserved3;
        return false;
    }
    doc.appName = std::move(appName);
    doc.reservedText = std::move(reservedText);
    doc.reserved3 = reserved3;
    RestoreSelection(doc, snapshot.selection);
    return true;
}

void UndoHistory::Clear(const CLumoraDoc& doc) {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    depth_ = 0;
    pending_ = {};
    mergeLabel_.clear();
    // Each Clear starts a fresh state number that no older step matches. A modified document gets
    // saved_ 0, a number no state ever has because numbering starts at 1, so nothing counts as
    // saved until a save is noted.
    current_ = nextState_++;
    saved_ = doc.IsModified() ? 0 : current_;
}

// Called before each snapshot: a clear flag here means a save happened since, so the present state
// becomes the saved one.
void UndoHistory::NoteSavedState(const CLumoraDoc& doc) {
    if (!doc.IsModified()) {
        saved_ = current_;
    }
}

void UndoHistory::Begin(const CLumoraDoc& doc) {
    if (depth_++ > 0) {
        return;
    }
    NoteSavedState(doc);
    pending_ = TakeSnapshot(doc);
}

bool UndoHistory::End(CLumoraDoc& doc, std::u16string label, bool mergeable) {
    // An End without a matching Begin records nothing; inner Ends only count down.
    if (depth_ == 0 || --depth_ > 0) {
        return false;
    }
    DocumentSnapshot before = std::exchange(pending_, DocumentSnapshot{});
    // Equal bytes mean nothing changed, and the pending snapshot is simply dropped.
    if (SerializeDocument(doc) == before.bytes) {
        return false;
    }
    // The document now differs from its file whether or not the change said so; closing must
    // ask to save it.
    doc.SetModifiedFlag(true);
    // Any new change discards what could be redone.
    DropRedo();
    // A step never grows past a save, so that undo can still stop at the saved state.
    const bool merge = mergeable && !undo_.empty() && label == mergeLabel_ && saved_ != current_;
    const std::uint64_t beforeState = current_;
    current_ = nextState_++;
    // On a merge, the previous step keeps its snapshot from before the first merged change, and
    // only the state number moves on. Example: two arrow nudges make one step, and one Undo goes
    // back to before both.
    if (merge) {
        return true;
    }
    mergeLabel_ = mergeable ? label : std::u16string();
    Push(undo_, Step{std::move(before), beforeState, std::move(label)});
    return true;
}

std::u16string UndoHistory::UndoLabel() const {
    return undo_.empty() ? std::u16string() : undo_.back().label;
}

std::u16string UndoHistory::RedoLabel() const {
    return redo_.empty() ? std::u16string() : redo_.back().label;
}

bool UndoHistory::Undo(CLumoraDoc& doc) {
    return Move(doc, undo_, redo_);
}

bool UndoHistory::Redo(CLumoraDoc& doc) {
    return Move(doc, redo_, undo_);
}

bool UndoHistory::Move(CLumoraDoc& doc, std::deque<Step>& from, std::deque<Step>& to) {
    if (InAction() || from.empty()) {
        return false;
    }
    NoteSavedState(doc);
    // The present state is stored under the moved step's label, so Redo offers the same label that
    // Undo did.
    Step now{TakeSnapshot(doc), current_, from.back().label};
    // A snapshot that fails to load leaves both stacks, the state numbers and the document as they
    // were.
    if (!RestoreSnapshot(doc, from.back().snapshot)) {
        return false;
    }
    current_ = from.back().state;
    bytes_ -= from.back().snapshot.Cost();
    from.pop_back();
    Push(to, std::move(now));
    // After an undo or redo, the next mergeable End starts a new step instead of growing an older
    // one.
    mergeLabel_.clear();
    // Example: after a save at state 3 and an edit to 4, Undo brings current_ back to 3 and clears
    // the flag, and Redo to 4 sets it again.
    doc.SetModifiedFlag(current_ != saved_);
    return true;
}

void UndoHistory::Push(std::deque<Step>& stack, Step step) {
    bytes_ += step.snapshot.Cost();
    stack.push_back(std::move(step));
    Trim();
}

void UndoHistory::DropRedo() {
    for (const Step& step : redo_) {
        bytes_ -= step.snapshot.Cost();
    }
    redo_.clear();
}

void UndoHistory::Trim() {
    // Drops the oldest undo steps first and touches redo only once undo is empty, continuing until
    // within both limits or until both stacks are empty.
    while ((undo_.size() + redo_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes) &&
           !(undo_.empty() && redo_.empty())) {
        std::deque<Step>& oldest = undo_.empty() ? redo_ : undo_;
        bytes_ -= oldest.front().snapshot.Cost();
        oldest.pop_front();
    }
}

}  // namespace lumora
