#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/colors.h"
#include "model/records.h"
#include "preview/runtime_records.h"
#include "screen/tile_screen.h"

namespace lumora {

class CLumoraDoc;

// The generated application's GUI runtime played without the chip: the same records, the same
// event loop and the same tile writes into the screen memory as the runtime text we ship. It
// works on copies of the document's values, so running never changes the document.
//
// The runtime polls; here each event is handled to the point where the runtime would wait for
// the next change of the mouse, its button or the keyboard. Handler calls cannot run Spin: they
// are recorded ("OnGo called") and the runtime goes on as after the handler returns.
class RuntimePreview {
  public:
    // Start-up (`start`): the main form shown by ShowMainForm, then the first poll of the mouse
    // at its preset tile (1, 1). Without a main form only the background shows.
    explicit RuntimePreview(const CLumoraDoc& doc);
    RuntimePreview(const RuntimePreview&) = delete;  // the screen points into its own copies
    RuntimePreview& operator=(const RuntimePreview&) = delete;

    // The mouse at a tile (held to the driver's bounds 0..63, 0..47), the left button, one key
    // as the keyboard driver reports it (character in bits 7..0, shift in bit 8).
    void MoveMouse(std::int64_t column, std::int64_t row);
    void ButtonDown();
    void ButtonUp();
    void Key(std::int64_t code);

    // What the user's code may call (`showForm`, `MessageBox`); captions are byte strings.
    bool ShowForm(std::u16string_view name);
    void MessageBox(std::string_view title, std::string_view text);

    TileScreen& Screen() { return screen_; }
    const TileScreen& Screen() const { return screen_; }
    // Handler calls since the last call, oldest first.
    std::vector<std::u16string> TakeEvents();

    std::int64_t MouseColumn() const { return cursorX_; }
    std::int64_t MouseRow() const { return cursorY_; }
    bool ButtonIsDown() const { return phase_ != Phase::Up; }
    bool MessageBoxShown() const { return messageForm_ >= 0; }
    // The current form's name ("msgbox" for the message box), empty when none.
    std::u16string CurrentFormName() const;
    // Records as the runtime left them; null for an unknown name.
    const RuntimeForm* Form(std::u16string_view name) const;
    const RuntimeComponent* Component(std::u16string_view name) const;

  private:
    enum class Phase { Up, Held, Pressing, Dragging, HeldOnMessageBox };
    // A component of the current form, or the form itself (component -1).
    struct Hit {
        int component = -1;
        friend bool operator==(const Hit&, const Hit&) = default;
    };

    RuntimeForm* CurrentForm();
    RuntimeComponent& Object(int index);
    int ObjectCount() const;

    // Event loop
    void UpdateMouse(std::int64_t x, std::int64_t y);
    void ShowCursor();
    void HideCursor();
    void InvertTile(std::int64_t r, std::int64_t c);
    void RestoreTile(std::int64_t r, std::int64_t c);
    void DarkenTile(std::int64_t r, std::int64_t c);
    void HandleKey(std::int64_t code);
    std::optional<Hit> HitTest() const;
    void MouseMoveDown();
    void PressHighlight(int component, bool on);
    void FormOutline(std::int64_t t, std::int64_t l, bool on);
    void FlickerOutline();
    void StartDrag();
    void DragTo(std::int64_t x, std::int64_t y);
    void EndDrag();
    void HandleMouseUp();
    void OnLeftButtonUp(int component);
    void NumberEditClick(RuntimeComponent& k);
    void LoadForm(int form);
    void ShowFormAt(int form);

    // Drawing
    void Print(std::int64_t c);
    void PrintString(std::string_view bytes);
    void ClearScreen();
    void TileBackgroundBitmap();
    void Bitmap1Bit(const CLmBitmap* bitmap, std::int64_t x0, std::int64_t y0, std::int64_t w,
                    std::int64_t h, std::int64_t n);
    void DrawForm();
    void DrawWindow();
    std::int64_t DrawCenteredText(std::int64_t top, std::int64_t left, std::int64_t width,
                                  std::string_view text);
    void BoxBorder(std::int64_t top, std::int64_t left, std::int64_t height, std::int64_t width,
                   std::int64_t s);
    void BoxFill(std::int64_t top, std::int64_t left, std::int64_t height, std::int64_t width,
                 std::int64_t c);
    void DarkenShadow(std::int64_t top, std::int64_t left, std::int64_t height, std::int64_t width);
    void DrawObject(const RuntimeComponent& k);
    void DrawButton(const RuntimeComponent& k, std::int64_t t, std::int64_t l);
    void HotKeyLetter(const std::string& caption, std::int64_t index, std::int64_t r,
                      std::int64_t c, std::int64_t color);
    void DrawGroupBox(const RuntimeComponent& k, std::int64_t t, std::int64_t l);
    void DrawOptionButton(const RuntimeComponent& k, std::int64_t t, std::int64_t l);
    void DrawNumberEdit(const RuntimeComponent& k, std::int64_t t, std::int64_t l);

    std::vector<CLmBitmap> bitmaps_;  // before forms_: bitmap components point into it
    std::vector<RuntimeForm> forms_;  // the application's, then the message box
    int messageBoxIndex_ = 0;
    ColorTable colors_;
    TileScreen screen_;

    // ShowMainForm's background settings
    const CLmBitmap* background_ = nullptr;
    std::uint8_t backXTiles_ = 0;
    std::uint8_t backYTiles_ = 0;
    std::uint8_t backColor_ = 0;

    int current_ = -1;       // fPointer
    int messageForm_ = -1;   // pMessageForm
    std::uint8_t fTop_ = 0;  // the current form's attributes, as loadForm copies them
    std::uint8_t fLeft_ = 0;
    std::uint8_t fHeight_ = 0;
    std::uint8_t fWidth_ = 0;

    std::int64_t cursorX_ = 0;  // cursor_x, cursor_y: 0 until the first poll
    std::int64_t cursorY_ = 0;
    Phase phase_ = Phase::Up;
    int pressed_ = -1;
    std::int64_t dragDx_ = 0;
    std::int64_t dragDy_ = 0;
    std::int64_t dragTop_ = 0;
    std::int64_t dragLeft_ = 0;
    std::vector<std::u16string> events_;
};

}  // namespace lumora
