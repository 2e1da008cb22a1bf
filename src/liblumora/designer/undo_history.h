#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace lumora {

class CLumoraDoc;

// The selection, by name and by position in the lists: the positions find the same item again
// in a document loaded from the same bytes, the names check that they did.
struct SelectionNames {
    std::u16string form;
    std::u16string component;
    std::u16string bitmap;
    std::int64_t formIndex = -1;
    std::int64_t componentIndex = -1;
    std::int64_t bitmapIndex = -1;
};
SelectionNames CaptureSelection(const CLumoraDoc& doc);
void RestoreSelection(CLumoraDoc& doc, const SelectionNames& selection);

// The document as saving writes it, plus the selection.
struct DocumentSnapshot {
    std::string bytes;
    SelectionNames selection;
    std::size_t Cost() const;
};
DocumentSnapshot TakeSnapshot(const CLumoraDoc& doc);
// Loads the snapshot into doc. The title, the application name that follows it, `ready`, the
// modified flag and the seams stay as they are. False (doc unchanged) if the bytes do not load.
bool RestoreSnapshot(CLumoraDoc& doc, const DocumentSnapshot& snapshot);

struct UndoLimits {
    std::size_t maxSteps = 200;
    std::size_t maxBytes = std::size_t{64} << 20;
};

// Undo and redo by whole-document snapshots. Every user action is bracketed by Begin and End;
// End records a step only when the document's bytes changed, so a cancelled dialog or a plain
// selection leaves none. The saved-state marker follows the document's modified flag: whenever
// the flag is found clear, the current state is the saved one, and undoing or redoing back to
// it clears the flag again.
class UndoHistory {
  public:
    explicit UndoHistory(UndoLimits limits = {}) : limits_(limits) {}

    // New and Open: nothing to undo; an unmodified document is the saved state.
    void Clear(const CLumoraDoc& doc);

    // Brackets may nest (an action that runs another); only the outermost one records.
    void Begin(const CLumoraDoc& doc);
    // label: what the Undo button calls the step ("Move Button1"). mergeable: a step with the
    // same label as the step just recorded becomes part of it (repeated arrow-key nudges).
    // True when a step was recorded or extended; the document is then marked modified.
    bool End(CLumoraDoc& doc, std::u16string label, bool mergeable = false);
    bool InAction() const { return depth_ > 0; }

    bool CanUndo() const { return !InAction() && !undo_.empty(); }
    bool CanRedo() const { return !InAction() && !redo_.empty(); }
    // Empty when there is nothing to undo or redo.
    std::u16string UndoLabel() const;
    std::u16string RedoLabel() const;

    // Puts the document back to the state before the last step (after the last undone step).
    // The caller refreshes everything afterwards. False when there was nothing to do.
    bool Undo(CLumoraDoc& doc);
    bool Redo(CLumoraDoc& doc);

    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size(); }
    std::size_t Bytes() const { return bytes_; }

  private:
    struct Step {
        DocumentSnapshot snapshot;  // the state this step returns to
        std::uint64_t state = 0;    // that state's number, for the saved-state marker
        std::u16string label;
    };
    void NoteSavedState(const CLumoraDoc& doc);
    bool Move(CLumoraDoc& doc, std::deque<Step>& from, std::deque<Step>& to);
    void Push(std::deque<Step>& stack, Step step);
    void DropRedo();
    void Trim();

    UndoLimits limits_;
    std::deque<Step> undo_;  // newest at the back
    std::deque<Step> redo_;  // next to redo at the back
    std::size_t bytes_ = 0;
    int depth_ = 0;
    DocumentSnapshot pending_;
    std::uint64_t current_ = 0;  // number of the document's present state
    std::uint64_t saved_ = 0;    // number of the saved state
    std::uint64_t nextState_ = 1;
    std::u16string mergeLabel_;  // label of the last step while it may still grow
};

}  // namespace lumora
