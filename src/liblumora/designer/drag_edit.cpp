#include "designer/drag_edit.h"

#include <algorithm>
#include <cstdlib>

#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"

namespace lumora {

namespace {

bool Contains(const TileRect& r, TilePosition tile) {
    return tile.column >= r.column && tile.column < r.column + r.width && tile.row >= r.row &&
           tile.row < r.row + r.height;
}

bool IsCorner(const TileRect& r, TilePosition tile) {
    return tile.column == r.column + r.width - 1 && tile.row == r.row + r.height - 1;
}

bool Resizable(const CLmComponent& c) {
    return c.type == static_cast<std::int32_t>(ComponentType::Button) ||
           c.type == static_cast<std::int32_t>(ComponentType::GroupBox);
}

// Outside the screen nothing is hit, as for a click.
bool OnScreen(TilePosition tile) {
    return tile.column >= 0 && tile.row >= 0 && tile.column < 64 && tile.row < 48;
}

}  // namespace

DragTarget DragTargetAt(const CLumoraDoc& doc, TilePosition tile) {
    if (doc.currentForm == nullptr || !OnScreen(tile)) {
        return {};
    }
    const CLmForm& form = *doc.currentForm;
    if (CLmComponent* c = ComponentAt(form, tile)) {
        const bool resize = Resizable(*c) && IsCorner(ScreenRect(form, *c), tile);
        return {resize ? DragKind::Resize : DragKind::Move, c};
    }
    const TileRect rect = ScreenRect(form);
    if (!Contains(rect, tile)) {
        return {};
    }
    return {IsCorner(rect, tile) ? DragKind::Resize : DragKind::Move, nullptr};
}

bool DragEdit::Press(const CLumoraDoc& doc, TilePosition tile) {
    Reset();
    const DragTarget target = DragTargetAt(doc, tile);
    if (target.kind == DragKind::None) {
        return false;
    }
    pressed_ = true;
    kind_ = target.kind;
    start_ = tile;
    form_ = doc.currentForm;
    component_ = target.component;
    return true;
}

bool DragEdit::MoveTo(CLumoraDoc& doc, TilePosition tile) {
    if (!pressed_ || doc.currentForm != form_) {
        return false;
    }
    if (!started_) {
        if (tile == start_) {
            return false;
        }
        started_ = true;
        original_ = Current();
        wasModified_ = doc.IsModified();
        itemName_ = component_ != nullptr ? component_->name : form_->name;
    }
    // The item the nudges act on is the one pressed, selected from here on.
    doc.currentComponent = component_;
    Put(original_);
    const bool resize = kind_ == DragKind::Resize;
    const std::int64_t dx = tile.column - start_.column;
    const std::int64_t dy = tile.row - start_.row;
    // Each nudge moves one tile, so more than the screen's size cannot change anything more.
    for (std::int64_t i = 0; i < std::min<std::int64_t>(std::llabs(dx), 64); ++i) {
        doc.NudgeSelection(dx > 0 ? ArrowKey::Right : ArrowKey::Left, resize);
    }
    for (std::int64_t i = 0; i < std::min<std::int64_t>(std::llabs(dy), 48); ++i) {
        doc.NudgeSelection(dy > 0 ? ArrowKey::Down : ArrowKey::Up, resize);
    }
    return true;
}

bool DragEdit::Finish(CLumoraDoc& doc) {
    const bool dragged = started_;
    if (started_ && Current() == original_) {
        doc.SetModifiedFlag(wasModified_);
    }
    Reset();
    return dragged;
}

void DragEdit::Cancel(CLumoraDoc& doc) {
    if (started_) {
        Put(original_);
        doc.SetModifiedFlag(wasModified_);
    }
    Reset();
}

std::u16string DragEdit::Label() const {
    std::u16string label(kind_ == DragKind::Resize ? u"Resize" : u"Move");
    if (!itemName_.empty()) {
        label.append(1, u' ').append(itemName_);
    }
    return label;
}

DragEdit::Geometry DragEdit::Current() const {
    if (component_ != nullptr) {
        return {component_->top, component_->left, component_->height, component_->width};
    }
    return form_ != nullptr ? Geometry{form_->top, form_->left, form_->height, form_->width}
                            : Geometry{};
}

void DragEdit::Put(const Geometry& g) const {
    if (component_ != nullptr) {
        component_->top = g.top, component_->left = g.left;
        component_->height = g.height, component_->width = g.width;
    } else if (form_ != nullptr) {
        form_->top = g.top, form_->left = g.left;
        form_->height = g.height, form_->width = g.width;
    }
}

void DragEdit::Reset() {
    pressed_ = false;
    started_ = false;
    kind_ = DragKind::None;
    form_ = nullptr;
    component_ = nullptr;
    itemName_.clear();
}

}  // namespace lumora
