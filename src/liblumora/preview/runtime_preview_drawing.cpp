/*
 * Draws for RuntimePreview: characters, the background bitmap, windows and components. Most text
 * drawing sets screen_'s cursorRow, cursorCol and cursorColor, then prints through Print, which
 * advances the cursor inside PutChar. Borders and images are written tile by tile with
 * SetGlyphTile and SetImageTile. Positions of components add the form's fTop_ and fLeft_ that
 * LoadForm copied, so a form must be loaded before anything of it is drawn. DrawForm draws the
 * window, then each component in record order.
 */
#include <algorithm>

#include "model/document.h"
#include "preview/runtime_codes.h"
#include "preview/runtime_preview.h"
#include "screen/number_edit_text.h"

// How the runtime draws: characters, the background bitmap, forms and their components.
namespace lumora {

using namespace runtime_codes;

// print, for the codes the runtime draws ($04..$FF)
void RuntimePreview::Print(std::int64_t c) {
    // Codes outside 4..0xFF draw nothing; clearing the screen is ClearScreen's job.
    if (c >= 4 && c <= 0xFF) {
        screen_.PutChar(c);
    }
}

// print_string: up to the first zero byte
void RuntimePreview::PrintString(std::string_view bytes) {
    for (const char b : bytes) {
        if (b == 0) {
            return;
        }
        // Bytes are taken as unsigned so that codes 0x80..0xFF stay positive.
        Print(static_cast<unsigned char>(b));
    }
}

// print($100)
void RuntimePreview::ClearScreen() {
    // After the background is redrawn, printing restarts at the top-left tile.
    TileBackgroundBitmap();
    screen_.cursorRow = 0;
    screen_.cursorCol = 0;
}

// TileBackgroundBitmap
void RuntimePreview::TileBackgroundBitmap() {
    // With no background bitmap every tile gets glyph 32 in colour set 0.
    if (background_ == nullptr) {
        // The build refuses an application without its background bitmap; show a blank screen.
        for (int r = 0; r < kScreenRows; ++r) {
            for (int c = 0; c < kScreenColumns; ++c) {
                screen_.SetGlyphTile(r, c, 32, 0);
            }
        }
        return;
    }
    // A 1 by 1 bitmap, or one with a zero dimension, fills every tile with its first image in
    // colour set 2 * backColor_; a bitmap without images writes nothing.
    if ((backXTiles_ == 1 && backYTiles_ == 1) || backXTiles_ == 0 || backYTiles_ == 0) {
        // wordfill with the first image
        for (int r = 0; r < kScreenRows; ++r) {
            for (int c = 0; c < kScreenColumns; ++c) {
                if (!background_->tiles.empty()) {
                    screen_.SetImageTile(r, c, {background_, 0}, 2 * std::int64_t{backColor_});
                }
            }
        }
        return;
    }
    // Otherwise the bitmap is repeated in steps of its size from the top-left, as far as the loops
    // reach.
    for (std::int64_t y = 0; y < kRows; y += backYTiles_) {
        for (std::int64_t x = 0; x < kCols; x += backXTiles_) {
            Bitmap1Bit(background_, x, y, backXTiles_, backYTiles_, backColor_);
        }
    }
}

// Bitmap1Bit. On the chip a row pair shares one image: the upper tile shows its even bit plane
// in colour set 2n, the lower its odd plane in 2n + 1. The tile screen keeps each tile's own
// image of the bitmap, shown in 2n, as the designer's renderer does, so both dumps compare.
void RuntimePreview::Bitmap1Bit(const CLmBitmap* bitmap, std::int64_t x0, std::int64_t y0,
                                std::int64_t w, std::int64_t h, std::int64_t n) {
    // A bitmap without width would make the division below undefined.
    if (bitmap == nullptr || bitmap->widthTiles <= 0) {
        return;
    }
    const std::int64_t bw = bitmap->widthTiles;
    const auto images = static_cast<std::int64_t>(bitmap->tiles.size());
    auto put = [&](std::int64_t r, std::int64_t c, std::int64_t image) {
        if (image < images) {
            screen_.SetImageTile(r, c, {bitmap, static_cast<std::int32_t>(image)}, 2 * n);
        }
    };
    std::int64_t counter = 0;
    // Rows are taken in pairs. counter numbers the tiles across each pair and keeps counting when
    // a column is off screen, so later pairs stay aligned.
    for (std::int64_t j = y0; j <= y0 + h - 1; j += 2) {
        for (std::int64_t i = x0; i < x0 + std::max<std::int64_t>(w, 0); ++i) {
            if (i < kCols) {
                // The upper tile takes image 2 * pair * bw + column and the lower the next bw
                // block. For example, with bw 4 and w 4, the first pair uses images 0..3 over
                // 4..7, and the second uses 8..11 over 12..15. Images beyond the bitmap's count
                // are skipped.
                const std::int64_t pair = counter / bw;
                const std::int64_t column = counter % bw;
                put(j, i, 2 * pair * bw + column);
                // With an odd height the last pair has no lower row.
                if (j + 1 <= y0 + h - 1) {
                    put(j + 1, i, (2 * pair + 1) * bw + column);
                }
            }
            ++counter;
        }
    }
}

// DrawForm
void RuntimePreview::DrawForm() {
    // The window is drawn with the cursor hidden, because its fills rewrite the cursor's tiles.
    HideCursor();
    DrawWindow();
    ShowCursor();
    for (int i = 0; i < ObjectCount(); ++i) {
        DrawObject(Object(i));
    }
}

// DrawWindow
void RuntimePreview::DrawWindow() {
    const RuntimeForm& form = *CurrentForm();
    // Draws the title bar, then the body inset by one column each side, then the border starting
    // two rows below the top, and last the shadow.
    BoxFill(fTop_, fLeft_, 1, fWidth_, form.titleColor);
    screen_.cursorColor = form.titleColor;
    DrawCenteredText(fTop_, fLeft_, fWidth_, form.title);
    BoxFill(fTop_ + 3, fLeft_ + 1, fHeight_ - 4, fWidth_ - 2, form.textColor);
    BoxBorder(fTop_ + 2, fLeft_, fHeight_ - 2, fWidth_, form.borderSet);
    DarkenShadow(fTop_, fLeft_, fHeight_, fWidth_);
}

// drawCenteredText
std::int64_t RuntimePreview::DrawCenteredText(std::int64_t top, std::int64_t left,
                                              std::int64_t width, std::string_view text) {
    // The length runs up to the first zero byte. For example, with left 10, width 20 and a 5-byte
    // text, the first column is 10 + 1 + 14 / 2 = 18.
    const auto length = static_cast<std::int64_t>(text.substr(0, text.find('\0')).size());
    screen_.cursorRow = top;
    screen_.cursorCol = left + 1 + (width - 1 - length) / 2;
    const std::int64_t column = screen_.cursorCol;
    PrintString(text);
    // The start column is returned so that callers can place the hot-key letter over it.
    return column;
}

// boxBorder
void RuntimePreview::BoxBorder(std::int64_t top, std::int64_t left, std::int64_t height,
                               std::int64_t width, std::int64_t s) {
    // Each border tile is a glyph in colour set s: corners, then the top edge, the side edges and
    // the bottom edge.
    auto boxchr = [&](std::int64_t r, std::int64_t c, std::int32_t t) {
        screen_.SetGlyphTile(r, c, t, s);
    };
    boxchr(top, left, 0x0);
    for (std::int64_t i = left + 1; i <= left + width - 2; ++i) {
        boxchr(top, i, 0xC);
    }
    boxchr(top, left + width - 1, 0x8);
    for (std::int64_t i = top + 1; i <= top + height - 2; ++i) {
        boxchr(i, left, 0xA);
        boxchr(i, left + width - 1, 0xB);
    }
    boxchr(top + height - 1, left, 0x1);
    for (std::int64_t i = left + 1; i <= left + width - 2; ++i) {
        boxchr(top + height - 1, i, 0xD);
    }
    boxchr(top + height - 1, left + width - 1, 0x9);
}

// boxFill
void RuntimePreview::BoxFill(std::int64_t top, std::int64_t left, std::int64_t height,
                             std::int64_t width, std::int64_t c) {
    screen_.cursorColor = c;
    // Rows advance by 2, so a fill of height 4 prints spaces on rows top and top + 2 only.
    for (std::int64_t r = top; r <= top + height - 1; r += 2) {
        screen_.cursorRow = r;
        screen_.cursorCol = left;
        for (std::int64_t i = 0; i < width; ++i) {
            Print(32);
        }
    }
}

// darkenShadow
void RuntimePreview::DarkenShadow(std::int64_t top, std::int64_t left, std::int64_t height,
                                  std::int64_t width) {
    // Darkens two columns just right of the box from top + 2 down, then two rows just below it
    // from left + 2 across, giving an offset shadow.
    for (std::int64_t i = top + 2; i <= top + height; i += 2) {
        DarkenTile(i, left + width);
        DarkenTile(i + 1, left + width);
        DarkenTile(i, left + width + 1);
        DarkenTile(i + 1, left + width + 1);
    }
    for (std::int64_t i = left + 2; i <= left + width + 1; ++i) {
        DarkenTile(top + height, i);
        DarkenTile(top + height + 1, i);
    }
}

// drawObject
void RuntimePreview::DrawObject(const RuntimeComponent& k) {
    // objTop, objLeft
    const std::int64_t t = fTop_ + k.top;
    // Component positions are relative to the form; unknown type codes draw nothing.
    const std::int64_t l = fLeft_ + k.left;
    switch (k.type) {
        case kButton:
            DrawButton(k, t, l);
            break;
        case kText:  // drawText
            screen_.cursorRow = t;
            screen_.cursorCol = l;
            screen_.cursorColor = k.textColor;
            PrintString(k.caption);
            break;
        case kGroupBox:
            DrawGroupBox(k, t, l);
            break;
        case kOption:
        case kCheck:
            DrawOptionButton(k, t, l);
            break;
        case kBitmap:  // DrawFormBitmap
            Bitmap1Bit(k.bitmap, l, t, k.width, k.height, k.textColor);
            break;
        case kNumberEdit:
            DrawNumberEdit(k, t, l);
            break;
        default:
            break;
    }
}

// drawButton
void RuntimePreview::DrawButton(const RuntimeComponent& k, std::int64_t t, std::int64_t l) {
    const std::int64_t h = k.height;
    const std::int64_t w = k.width;
    BoxFill(t + 1, l + 1, h - 2, w - 2, k.textColor);
    BoxBorder(t, l, h, w, k.borderSet);
    screen_.cursorColor = k.textColor;
    // The caption row sits in the middle: with height 6 it is t + 1 + 1 = t + 2.
    const std::int64_t r = t + 1 + (h - 4) / 2;
    const std::int64_t s = DrawCenteredText(r, l, w, k.caption);
    // The hot-key letter is printed again over its place in the caption in textColor + 1.
    HotKeyLetter(k.caption, k.hotKey, r, s + k.hotKey - 1, std::int64_t{k.textColor} + 1);
}

// hotKeyLetter
void RuntimePreview::HotKeyLetter(const std::string& caption, std::int64_t index, std::int64_t r,
                                  std::int64_t c, std::int64_t color) {
    // Index 0 or one past the caption's end prints nothing.
    if (index != 0 && index <= static_cast<std::int64_t>(caption.size())) {
        screen_.cursorRow = r;
        screen_.cursorCol = c;
        screen_.cursorColor = color;
        Print(static_cast<unsigned char>(caption[static_cast<std::size_t>(index - 1)]));
    }
}

// drawGroupBox
void RuntimePreview::DrawGroupBox(const RuntimeComponent& k, std::int64_t t, std::int64_t l) {
    // The border starts one row below t, and the caption is printed on row t from column l + 2,
    // padded by a space on each side.
    BoxBorder(t + 1, l, k.height, k.width, k.borderSet);
    screen_.cursorRow = t;
    screen_.cursorCol = l + 2;
    screen_.cursorColor = k.textColor;
    Print(32);
    PrintString(k.caption);
    Print(32);
}

// drawOptionButton (option buttons and check boxes)
void RuntimePreview::DrawOptionButton(const RuntimeComponent& k, std::int64_t t, std::int64_t l) {
    screen_.cursorRow = t;
    screen_.cursorCol = l;
    screen_.cursorColor = k.textColor;
    if (k.type == kOption) {
        // Every marker is 4 characters, so the caption follows at l + 4 and the hot-key column
        // adds those 4.
        PrintString(k.value != 0 ? kOptionOn : kOptionOff);
    } else {
        PrintString(k.value != 0 ? kCheckOn : kCheckOff);
    }
    PrintString(k.caption);
    HotKeyLetter(k.caption, k.hotKey, t, l + k.hotKey - 1 + 4, std::int64_t{k.textColor} + 1);
}

// drawNumberEdit
void RuntimePreview::DrawNumberEdit(const RuntimeComponent& k, std::int64_t t, std::int64_t l) {
    const std::int64_t w = k.width;
    screen_.cursorColor = k.textColor;
    // Arrows fill row t and row t + 4 across the width, and the number is printed on row t + 2
    // between them, which NumberEditClick's row tests rely on.
    for (std::int64_t c = l; c < l + w; ++c) {
        screen_.cursorRow = t;
        screen_.cursorCol = c;
        Print(4);  // up arrow
        screen_.cursorRow = t + 4;
        screen_.cursorCol = c;
        Print(5);  // down arrow
    }
    screen_.cursorRow = t + 2;
    screen_.cursorCol = l;
    PrintString(NumberEditText(k.number, w));
}

}  // namespace lumora
