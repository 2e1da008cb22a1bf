#pragma once

#include <cstdint>
#include <string>

#include "designer/view_geometry.h"

namespace lumora {

class CLumoraDoc;
struct CLmComponent;
struct CLmForm;

enum class DragKind { None, Move, Resize };

// What a press on this screen tile would drag while a form is current: the component a click
// there selects, else the form where the tile lies on it. On the bottom-right tile of a Button,
// a Group Box or the form (what Ctrl with the arrow keys resizes) the drag resizes.
struct DragTarget {
    DragKind kind = DragKind::None;
    CLmComponent* component = nullptr;  // null: the form
};
DragTarget DragTargetAt(const CLumoraDoc& doc, TilePosition tile);

// Moving or resizing with the mouse, in whole tiles. The item always stands where the arrow-key
// nudges from its place at the press to the pointer's tile offset take it (horizontal ones
// first), so every bound of NudgeSelection holds: past an edge it waits there until the pointer
// comes back.
class DragEdit {
  public:
    // Left-button press: remembers what a drag from this tile would act on. False when nothing.
    bool Press(const CLumoraDoc& doc, TilePosition tile);
    // The pointer is on this tile with the button down. The first move off the press tile starts
    // the drag and selects the item. True when the item's place or size may have changed.
    bool MoveTo(CLumoraDoc& doc, TilePosition tile);
    // The release: true when a drag happened, so the release is no click. The modified flag
    // stays as it was when the item ended where it started.
    bool Finish(CLumoraDoc& doc);
    // Escape: the item goes back to where it was, and so does the modified flag.
    void Cancel(CLumoraDoc& doc);
    // The document was replaced under the drag: forgets it without touching anything.
    void Abandon() { Reset(); }

    bool Pressed() const { return pressed_; }
    bool Started() const { return started_; }
    DragKind Kind() const { return kind_; }
    // What Undo calls the drag: "Move Button1", "Resize Form1".
    std::u16string Label() const;

  private:
    struct Geometry {
        std::int32_t top = 0, left = 0, height = 0, width = 0;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };
    Geometry Current() const;
    void Put(const Geometry& g) const;
    void Reset();

    bool pressed_ = false;
    bool started_ = false;
    DragKind kind_ = DragKind::None;
    TilePosition start_;
    CLmForm* form_ = nullptr;
    CLmComponent* component_ = nullptr;
    Geometry original_;
    bool wasModified_ = false;
    std::u16string itemName_;
};

}  // namespace lumora
