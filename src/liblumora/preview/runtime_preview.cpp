/*
 * Replays the generated application's GUI runtime over copies of the document's bitmaps and forms,
 * with the message box form appended last. Input arrives through MoveMouse, ButtonDown, ButtonUp
 * and Key, and phase_ decides what each does: hover, press a component, drag a form's outline, or
 * hold over a message box. The mouse cursor is drawn by shifting the colour set of two stacked
 * tiles up by 32, so hiding and showing it must bracket any redraw of those tiles. LoadForm copies
 * the current form's position and size into fTop_, fLeft_, fHeight_ and fWidth_. Hit tests,
 * highlights, outlines and drawing all read those copies. Handler calls are queued in events_
 * until TakeEvents.
 */
#include "preview/runtime_preview.h"

#include <algorithm>

#include "model/document.h"
#include "preview/runtime_codes.h"
#include "screen/number_edit_text.h"

namespace lumora {

using namespace runtime_codes;

namespace {

// Returns the first copy with that name, or null when there is none.
const CLmBitmap* FindCopy(const std::vector<CLmBitmap>& bitmaps, std::u16string_view name) {
    for (const CLmBitmap& bitmap : bitmaps) {
        if (bitmap.name == name) {
            return &bitmap;
        }
    }
    return nullptr;
}

// The caption a hot key is read from; null for types without one.
const std::string* HotKeyCaption(const RuntimeComponent& k) {
    // hotKey is a 1-based index into the caption, and 0 means the component has no hot key.
    if (k.hotKey == 0) {
        return nullptr;
    }
    return k.type == kButton || k.type == kCheck || k.type == kOption ? &k.caption : nullptr;
}

}  // namespace

// colors_ is declared before screen_, so it is built before screen_ receives it. The cursor starts
// at 0,0, so the final UpdateMouse(1, 1) always moves it and draws it at column 1, row 1.
RuntimePreview::RuntimePreview(const CLumoraDoc& doc)
    : colors_(RuntimeColorTable(doc.appColors)), screen_(colors_) {
    // All copies are pushed before any pointer into bitmaps_ is taken (by RuntimeForms and
    // FindCopy), so reallocation cannot invalidate those pointers.
    bitmaps_.reserve(doc.bitmaps.size());
    for (const auto& bitmap : doc.bitmaps) {
        bitmaps_.push_back(*bitmap);
    }
    forms_ = RuntimeForms(doc, bitmaps_);
    // The message box goes last, so its index is size - 1, and ShowForm, which searches only below
    // that index, cannot open it by name.
    forms_.push_back(MessageBoxForm());
    messageBoxIndex_ = static_cast<int>(forms_.size()) - 1;

    // ShowMainForm, as generated.
    background_ = FindCopy(bitmaps_, doc.backgroundBitmapName);
    if (background_ != nullptr) {
        // Only the low byte of each dimension is kept, as the runtime's byte fields hold.
        backXTiles_ = static_cast<std::uint8_t>(background_->widthTiles & 0xFF);
        backYTiles_ = static_cast<std::uint8_t>(background_->heightTiles & 0xFF);
    }
    backColor_ = static_cast<std::uint8_t>(doc.backgroundBitmapColor & 0xFF);
    // With no form of that name, only the background is drawn and current_ stays -1, so hit tests
    // find nothing.
    if (!ShowForm(doc.mainFormName)) {
        ClearScreen();
    }
    // waitMouseDown's first updateMouse: the driver's preset position.
    UpdateMouse(1, 1);
}

// Swapping leaves events_ empty, so each recorded call is returned once.
std::vector<std::u16string> RuntimePreview::TakeEvents() {
    std::vector<std::u16string> events;
    events.swap(events_);
    return events;
}

std::u16string RuntimePreview::CurrentFormName() const {
    return current_ < 0 ? std::u16string() : forms_[static_cast<std::size_t>(current_)].name;
}

const RuntimeForm* RuntimePreview::Form(std::u16string_view name) const {
    for (const RuntimeForm& form : forms_) {
        if (form.name == name) {
            return &form;
        }
    }
    return nullptr;
}

// Searches every form, the message box included, and returns the first component with that name in
// form order.
const RuntimeComponent* RuntimePreview::Component(std::u16string_view name) const {
    for (const RuntimeForm& form : forms_) {
        for (const RuntimeComponent& k : form.components) {
            if (k.name == name) {
                return &k;
            }
        }
    }
    return nullptr;
}

RuntimeForm* RuntimePreview::CurrentForm() {
    return current_ < 0 ? nullptr : &forms_[static_cast<std::size_t>(current_)];
}

// Precondition: a form is current and index is below its component count; neither is checked here.
RuntimeComponent& RuntimePreview::Object(int index) {
    return CurrentForm()->components[static_cast<std::size_t>(index)];
}

// fObjects, never more records than the form has.
int RuntimePreview::ObjectCount() const {
    if (current_ < 0) {
        return 0;
    }
    const RuntimeForm& form = forms_[static_cast<std::size_t>(current_)];
    return std::min<int>(form.objectCount, static_cast<int>(form.components.size()));
}

// ---- events -------------------------------------------------------------------------------

void RuntimePreview::MoveMouse(std::int64_t column, std::int64_t row) {
    // mouse.bound_limits(0, 0, 0, 63, 47, 0)
    const std::int64_t x = std::clamp<std::int64_t>(column, 0, kCols - 1);
    const std::int64_t y = std::clamp<std::int64_t>(row, 0, kRows - 1);
    // Phase::Up and HeldOnMessageBox only move the cursor. Held re-runs the press logic at the new
    // tile, Pressing watches for the mouse leaving its component, and Dragging moves the outline.
    switch (phase_) {
        case Phase::Up:                // waitMouseDown
        case Phase::HeldOnMessageBox:  // dragForm's wait for the release over a message box
            UpdateMouse(x, y);
            break;
        case Phase::Held:  // waitMouseUp
            UpdateMouse(x, y);
            MouseMoveDown();
            break;
        case Phase::Pressing:  // mouseMoveDown's wait while pressed
            UpdateMouse(x, y);
            // Leaving the pressed component, for another one, the form or outside the form, drops
            // its highlight. MouseMoveDown then runs again as in Held, so the new tile may press
            // another component or start a drag.
            if (HitTest() != std::optional<Hit>(Hit{pressed_})) {
                PressHighlight(pressed_, false);
                phase_ = Phase::Held;
                MouseMoveDown();
            }
            break;
        case Phase::Dragging:
            // DragTo moves the cursor itself, because the outline has to be erased before the
            // cursor's position changes.
            DragTo(x, y);
            break;
    }
}

void RuntimePreview::ButtonDown() {
    // A second down without an up is ignored.
    if (phase_ != Phase::Up) {
        return;
    }
    // waitMouseDown ends; waitMouseUp polls at once.
    phase_ = Phase::Held;
    MouseMoveDown();
}

// Each phase undoes its own state before the release is handled. After that, HandleMouseUp
// hit-tests wherever the mouse now is, so releasing over a different component than the one first
// pressed still acts on the one under the mouse.
void RuntimePreview::ButtonUp() {
    switch (phase_) {
        case Phase::Up:
            return;
        case Phase::Pressing:
            PressHighlight(pressed_, false);
            break;
        case Phase::Dragging:
            EndDrag();
            break;
        case Phase::Held:
        case Phase::HeldOnMessageBox:
            break;
    }
    phase_ = Phase::Up;
    pressed_ = -1;
    HandleMouseUp();
    // The main loop's kb.clearkeys drops keys typed while the button was held; Key() ignores
    // them as they come.
}

void RuntimePreview::Key(std::int64_t code) {
    // Keys count only while the button is up.
    if (phase_ != Phase::Up) {
        return;  // dropped by kb.clearkeys
    }
    HandleKey(code);
}

// updateMouse
void RuntimePreview::UpdateMouse(std::int64_t x, std::int64_t y) {
    // An unchanged position does nothing. The cursor covers the tile at its row and the one below
    // it.
    if (x != cursorX_ || y != cursorY_) {
        HideCursor();
        cursorX_ = x;
        cursorY_ = y;
        ShowCursor();
    }
}

// showCursor
void RuntimePreview::ShowCursor() {
    InvertTile(cursorY_, cursorX_);
    InvertTile(cursorY_ + 1, cursorX_);
}

// hideCursor
void RuntimePreview::HideCursor() {
    RestoreTile(cursorY_, cursorX_);
    RestoreTile(cursorY_ + 1, cursorX_);
}

// invertTile
void RuntimePreview::InvertTile(std::int64_t r, std::int64_t c) {
    // Sets 0..31 go to 32..63, and a tile already at 32 or above is left alone, so inverting twice
    // changes nothing. For example, set 5 becomes 37, and RestoreTile takes it back to 5.
    if (TileScreen::OnScreen(r, c)) {
        const std::int32_t set = screen_.tileColorSets[TileScreen::TileIndex(r, c)];
        if (set < 32) {
            screen_.SetColorSet(r, c, set + 32);
        }
    }
}

// restoreTile
void RuntimePreview::RestoreTile(std::int64_t r, std::int64_t c) {
    if (TileScreen::OnScreen(r, c)) {
        const std::int32_t set = screen_.tileColorSets[TileScreen::TileIndex(r, c)];
        if (set >= 32) {
            screen_.SetColorSet(r, c, set - 32);
        }
    }
}

// darkenTile
void RuntimePreview::DarkenTile(std::int64_t r, std::int64_t c) {
    // Sets below 16 move up by 16, so a darkened tile, for example 3 becoming 19, can still be
    // inverted to 51 by the cursor.
    if (TileScreen::OnScreen(r, c)) {
        const std::int32_t set = screen_.tileColorSets[TileScreen::TileIndex(r, c)];
        if (set < 16) {
            screen_.SetColorSet(r, c, set + 16);
        }
    }
}

// handleKey
void RuntimePreview::HandleKey(std::int64_t code) {
    // Only the low byte is compared, so the shift bit is dropped. Lower-case letters are
    // upper-cased: 'g' (0x67) becomes 'G' (0x47).
    std::int64_t k = code & 0xFF;
    if (k >= 0x61 && k <= 0x7A) {
        k -= 0x20;
    }
    if (k == 0xC0 || k == 0xC1 || k == 0xC2 || k == 0xC3) {
        k = 0x09;  // arrows become Tab, with or without shift
    }
    // Only codes 0x21..0x5A can match a hot key; Tab, Enter and the arrows mapped to Tab return
    // here.
    if (k == 0x09 || k == 0x0D || k < 0x21 || k > 0x5A) {
        return;
    }
    for (int i = 0; i < ObjectCount(); ++i) {
        const RuntimeComponent& ob = Object(i);
        const std::string* caption = HotKeyCaption(ob);
        // an index past the caption's end names no character
        if (caption == nullptr || ob.hotKey > caption->size()) {
            continue;
        }
        // The caption byte is upper-cased the same way as the key before comparing.
        std::int64_t ch = static_cast<unsigned char>((*caption)[ob.hotKey - 1u]);
        if (ch > 0x60) {
            ch -= 0x20;
        }
        if (ch == k) {
            // The first matching component in record order acts exactly as if it had been clicked.
            OnLeftButtonUp(i);
            return;
        }
    }
}

// hitTest: nothing, the form itself (component -1) or the first component under the mouse.
std::optional<RuntimePreview::Hit> RuntimePreview::HitTest() const {
    // Without a current form nothing can be hit.
    if (current_ < 0) {
        return std::nullopt;
    }
    const std::int64_t x = cursorX_;
    const std::int64_t y = cursorY_;
    if (x < fLeft_ || x > fLeft_ + fWidth_ || y < fTop_ || y > fTop_ + fHeight_) {
        return std::nullopt;
    }
    const RuntimeForm& form = forms_[static_cast<std::size_t>(current_)];
    for (int i = 0; i < ObjectCount(); ++i) {
        const RuntimeComponent& ob = form.components[static_cast<std::size_t>(i)];
        // Group boxes are never hit, so a click inside one reaches the components drawn within it,
        // or the form.
        if (ob.type == kGroupBox) {
            continue;
        }
        const std::int64_t t = fTop_ + ob.top;
        const std::int64_t l = fLeft_ + ob.left;
        // Component rectangles are inclusive of width - 1 and height - 1 and relative to the form;
        // the first match in record order wins.
        if (x >= l && x <= l + ob.width - 1 && y >= t && y <= t + ob.height - 1) {
            return Hit{i};
        }
    }
    return Hit{-1};
}

// mouseMoveDown, up to its wait while a component is pressed
void RuntimePreview::MouseMoveDown() {
    const std::optional<Hit> hit = HitTest();
    if (!hit) {
        return;
    }
    // The form itself was hit. Only its two title rows, fTop_ and fTop_ + 1, do anything;
    // elsewhere the click is ignored.
    if (hit->component < 0) {
        // dragForm: only the title rows grab the form
        if (cursorX_ < fLeft_ || cursorX_ > fLeft_ + fWidth_ || cursorY_ < fTop_ ||
            cursorY_ > fTop_ + 1) {
            return;
        }
        // While a message box is shown its title only flickers and cannot be dragged, and moves
        // are ignored until the release.
        if (messageForm_ >= 0) {
            FlickerOutline();
            phase_ = Phase::HeldOnMessageBox;
            return;
        }
        StartDrag();
        return;
    }
    PressHighlight(hit->component, true);
    pressed_ = hit->component;
    phase_ = Phase::Pressing;
}

// pressHighlight
void RuntimePreview::PressHighlight(int component, bool on) {
    const RuntimeComponent& ob = Object(component);
    const std::int64_t t = fTop_ + ob.top;
    const std::int64_t l = fLeft_ + ob.left;
    if (ob.type == kButton) {
        // A button is redrawn with its border set one higher while pressed. BoxBorder rewrites
        // tiles the cursor may be on, so the cursor is drawn again afterwards.
        std::int64_t s = ob.borderSet;
        if (on) {
            ++s;
        }
        BoxBorder(t, l, ob.height, ob.width, s);
        ShowCursor();
    } else if (ob.type == kOption || ob.type == kCheck) {
        // The cursor is hidden first so the marker's invert and restore do not depend on whether
        // the cursor sits on those tiles. The three tiles cover the 4-character marker without its
        // trailing blank.
        HideCursor();
        for (std::int64_t i = l; i < l + 3; ++i) {
            if (on) {
                InvertTile(t, i);
                InvertTile(t + 1, i);
            } else {
                RestoreTile(t, i);
                RestoreTile(t + 1, i);
            }
        }
        ShowCursor();
    }
}

// formOutline
void RuntimePreview::FormOutline(std::int64_t t, std::int64_t l, bool on) {
    // Inverts or restores the two title rows and the bottom row across the full width, then the
    // side columns between them, using the current form's size.
    auto tile = [&](std::int64_t r, std::int64_t c) {
        if (on) {
            InvertTile(r, c);
        } else {
            RestoreTile(r, c);
        }
    };
    for (std::int64_t i = l; i < l + fWidth_; ++i) {
        tile(t, i);
        tile(t + 1, i);
        tile(t + fHeight_ - 1, i);
    }
    for (std::int64_t i = t + 2; i <= t + fHeight_ - 2; ++i) {
        tile(i, l);
        tile(i, l + fWidth_ - 1);
    }
}

// flickerOutline
void RuntimePreview::FlickerOutline() {
    // Inverting and then restoring leaves the tiles as they were. Hiding the cursor first keeps
    // the restore pass from clearing the cursor's own inversion.
    HideCursor();
    FormOutline(fTop_, fLeft_, true);
    FormOutline(fTop_, fLeft_, false);
    ShowCursor();
}

// dragForm, up to its loop
void RuntimePreview::StartDrag() {
    HideCursor();
    FormOutline(fTop_, fLeft_, true);
    ShowCursor();
    // The grab offset keeps the same point of the title under the mouse while dragging.
    dragDx_ = cursorX_ - fLeft_;
    dragDy_ = cursorY_ - fTop_;
    dragTop_ = fTop_;
    dragLeft_ = fLeft_;
    phase_ = Phase::Dragging;
}

// dragForm's loop: the outline follows the mouse
void RuntimePreview::DragTo(std::int64_t x, std::int64_t y) {
    // Without movement the outline is not redrawn.
    if (x == cursorX_ && y == cursorY_) {
        return;
    }
    HideCursor();
    FormOutline(dragTop_, dragLeft_, false);
    cursorX_ = x;
    cursorY_ = y;
    // upper bound first: a form too large to fit is pinned at 0
    dragTop_ = std::max<std::int64_t>(std::min<std::int64_t>(y - dragDy_, 46 - fHeight_), 0);
    // The clamp works the same way for rows and columns. For example, with fHeight_ 10 and y -
    // dragDy_ = 40, the top becomes min(40, 36) = 36; a negative result becomes 0.
    dragLeft_ = std::max<std::int64_t>(std::min<std::int64_t>(x - dragDx_, 62 - fWidth_), 0);
    FormOutline(dragTop_, dragLeft_, true);
    ShowCursor();
}

// dragForm after the release: the new position into the form record, the form drawn there
void RuntimePreview::EndDrag() {
    HideCursor();
    FormOutline(dragTop_, dragLeft_, false);
    // Writing the new position into the record makes every later LoadForm of this form use it. The
    // screen is cleared and the form redrawn there.
    RuntimeForm& form = *CurrentForm();
    form.top = static_cast<std::uint8_t>(dragTop_);
    form.left = static_cast<std::uint8_t>(dragLeft_);
    form.height = fHeight_;
    form.width = fWidth_;
    ClearScreen();
    LoadForm(current_);
    DrawForm();
}

// handleMouseUp
void RuntimePreview::HandleMouseUp() {
    const std::optional<Hit> hit = HitTest();
    if (!hit) {
        return;
    }
    // A release on the form rather than on a component only flickers its outline.
    if (hit->component < 0) {
        FlickerOutline();
    } else {
        OnLeftButtonUp(hit->component);
    }
}

// OnLeftButtonUp: the default action by type, then the message box's OK or the dispatch
void RuntimePreview::OnLeftButtonUp(int component) {
    RuntimeComponent& ob = Object(component);
    // Every option of the same group among the form's components is cleared and redrawn, then the
    // clicked one is set, so exactly one in the group is on.
    if (ob.type == kOption) {
        const std::uint8_t group = ob.group;
        for (int i = 0; i < ObjectCount(); ++i) {
            RuntimeComponent& p = Object(i);
            if (p.type == kOption && p.group == group) {
                p.value = 0;
                DrawObject(p);
            }
        }
        ob.value = 0xFF;  // TRUE in a byte
        DrawObject(ob);
        ShowCursor();
    } else if (ob.type == kCheck) {
        ob.value = ob.value == 0 ? 0xFF : 0;  // logical not
        DrawObject(ob);
        ShowCursor();
    } else if (ob.type == kNumberEdit) {
        NumberEditClick(ob);
    }

    // Component 0 of the message box is its OK. It restores the saved form and skips the handler
    // dispatch.
    if (current_ == messageBoxIndex_ && component == 0) {
        if (messageForm_ >= 0) {
            LoadForm(messageForm_);
            ClearScreen();
            DrawForm();
            messageForm_ = -1;
        }
        return;
    }
    // HandleLeftButtonUp, as generated: a branch for each component with a handler.
    if (!ob.handler.empty()) {
        std::u16string event = ob.handler;
        event.append(u" called");
        events_.push_back(std::move(event));
    }
}

// numberEditClick
void RuntimePreview::NumberEditClick(RuntimeComponent& ob) {
    const std::int64_t t = fTop_ + ob.top;
    const std::int64_t l = fLeft_ + ob.left;
    const std::int64_t w = ob.width;
    // The clicked column picks the digit. For example, with l 10, w 6 and the cursor at column 13,
    // d = 6 - 13 + 10 - 1 = 2, the hundreds, so n becomes 100.
    const std::int64_t d = w - cursorX_ + l - 1;  // 0: rightmost digit
    std::int32_t v = ob.number;
    auto wrap = [](std::int64_t x) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x & 0xFFFFFFFF));
    };
    std::int64_t n = 1;
    // The loop caps n at 10^10, and columns beyond 9 digits jump straight to the limit below.
    for (std::int64_t i = 0; i < d && i < 10; ++i) {
        n *= 10;
    }
    // Sums are checked for wrap-around: limits are signed 32-bit values.
    if (cursorY_ < t + 2) {
        if (d > 9) {
            v = ob.maxValue;
        } else {
            // Clicks above row t + 2 increase the value. For example, with v 950, n 100 and
            // maxValue 1000, s is 1050, not below the max, so v becomes 1000. A wrapped sum fails
            // s > v and also yields the max.
            const std::int32_t s = wrap(std::int64_t{v} + n);
            v = s < ob.maxValue && s > v ? s : ob.maxValue;
        }
    } else if (cursorY_ > t + 3) {
        if (d > 9) {
            v = ob.minValue;
        } else {
            // Clicks below row t + 3 decrease the value, clamping at minValue the same way; clicks
            // on the digits' rows leave it unchanged but still redraw.
            const std::int32_t s = wrap(std::int64_t{v} - n);
            v = s > ob.minValue && s < v ? s : ob.minValue;
        }
    }
    ob.number = v;
    DrawObject(ob);
    ShowCursor();
}

// loadForm
void RuntimePreview::LoadForm(int form) {
    // Position and size are copied, so the form record can change, for example during a drag,
    // without moving what hit tests use until the next load.
    current_ = form;
    const RuntimeForm& f = forms_[static_cast<std::size_t>(form)];
    fTop_ = f.top;
    fLeft_ = f.left;
    fHeight_ = f.height;
    fWidth_ = f.width;
}

// showForm
void RuntimePreview::ShowFormAt(int form) {
    // Showing a form forgets any message box's return form.
    messageForm_ = -1;
    ClearScreen();
    LoadForm(form);
    DrawForm();
}

bool RuntimePreview::ShowForm(std::u16string_view name) {
    // Only application forms are searched, and the first with the name is shown.
    for (int i = 0; i < messageBoxIndex_; ++i) {
        if (forms_[static_cast<std::size_t>(i)].name == name) {
            ShowFormAt(i);
            return true;
        }
    }
    return false;
}

// MessageBox
void RuntimePreview::MessageBox(std::string_view title, std::string_view text) {
    // A box opened over another box keeps the form to return to.
    if (current_ != messageBoxIndex_) {
        // A box opened over another box keeps the form saved the first time, so OK returns there.
        messageForm_ = current_;
    }
    // The title is cut at its first zero byte and at 32 characters; when there is no zero, find
    // returns npos and the min gives 32. The box is drawn over the current screen without clearing
    // it.
    RuntimeForm& box = forms_[static_cast<std::size_t>(messageBoxIndex_)];
    // msgboxTitle holds 32 characters and the terminator
    box.title = std::string(title.substr(0, std::min<std::size_t>(title.find('\0'), 32)));
    LoadForm(messageBoxIndex_);
    DrawForm();
    // The text starts inside the box, 4 rows and 3 columns from its corner, in the box's text
    // colour.
    screen_.cursorRow = fTop_ + 4;
    screen_.cursorCol = fLeft_ + 3;
    screen_.cursorColor = box.textColor;
    PrintString(text);
}

}  // namespace lumora
