#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/archive_writer.h"
#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"
#include "preview/runtime_preview.h"
#include "recording_messages.h"
#include "screen/form_renderer.h"
#include "screen/tile_dump.h"
#include "screen/tile_screen.h"

namespace lumora::testing {

// Expected tiles below are worked out from the runtime text: a character ch in text colour n is
// glyph (ch AND $FE) in colour set 2n + (ch AND 1) on its upper tile and glyph + 1 below it;
// border pieces are glyphs 0, 1, 8, 9, 10 .. 13 in the border's set; the background here is the
// 1 x 1 bitmap "Back" in text colour 4 (set 8); the cursor adds 32 to the sets of its two tiles.
//
// The main form "Main": top 4, left 6, height 20, width 40, title colour 0, border 4 (set 14),
// body colour 1. Components are added by each test; component positions are form-relative.
struct PreviewFixture {
    PreviewFixture() {
        doc.AttachMessages(&messages);
        auto bitmap = std::make_unique<CLmBitmap>();
        bitmap->name = u"Back";
        bitmap->widthTiles = bitmap->heightTiles = bitmap->tileCount = 1;
        bitmap->bitDepth = 1;
        bitmap->tiles.resize(1);
        doc.bitmaps.push_back(std::move(bitmap));
        doc.backgroundBitmapName = u"Back";
        doc.backgroundBitmapColor = 4;
        main = &AddForm(u"Main", u"Main");
        main->top = 4, main->left = 6, main->height = 20, main->width = 40;
        doc.mainFormName = u"Main";
        doc.currentForm = main;
        doc.ready = true;
    }
    ~PreviewFixture() { doc.AttachMessages(nullptr); }

    CLmForm& AddForm(std::u16string name, std::u16string caption) {
        auto form = std::make_unique<CLmForm>();
        form->name = std::move(name);
        form->caption = std::move(caption);
        form->titleColor = 0, form->borderColor = 4, form->backgroundColor = 1;
        doc.forms.push_back(std::move(form));
        return *doc.forms.back();
    }
    CLmComponent& Add(ComponentType type, std::u16string name, std::u16string caption, int top,
                      int left, int height, int width, CLmForm* form = nullptr) {
        auto k = std::make_unique<CLmComponent>();
        k->type = static_cast<std::int32_t>(type);
        k->name = std::move(name);
        k->caption = std::move(caption);
        k->top = top, k->left = left, k->height = height, k->width = width;
        k->textColor = 1;
        (form != nullptr ? form : main)->components.push_back(std::move(k));
        return *(form != nullptr ? form : main)->components.back();
    }

    RuntimePreview& Start() {
        preview = std::make_unique<RuntimePreview>(doc);
        return *preview;
    }
    // A click where the mouse is moved first, as a user does.
    void Click(int column, int row) {
        preview->MoveMouse(column, row);
        preview->ButtonDown();
        preview->ButtonUp();
    }
    // The mouse to the bottom-left tile, where nothing of the forms here lies.
    void Park() { preview->MoveMouse(0, 47); }

    std::string Token(int row, int column) const {
        const std::string dump = DumpTiles(preview->Screen());
        std::size_t at = 0;
        for (int r = 0; r < row; ++r) {
            at = dump.find('\n', at) + 1;
        }
        for (int c = 0; c < column; ++c) {
            at = dump.find(' ', at) + 1;
        }
        const std::size_t end = dump.find_first_of(" \n", at);
        return dump.substr(at, end - at);
    }
    int Set(int row, int column) const {
        return preview->Screen().tileColorSets[TileScreen::TileIndex(row, column)];
    }
    // The characters of a text row, read from the upper tiles ('?' where none is shown).
    std::string TextAt(int row, int column, int length) const {
        const TileScreen& s = preview->Screen();
        std::string text;
        for (int c = column; c < column + length; ++c) {
            const int g = s.tileGlyphs[TileScreen::TileIndex(row, c)];
            const int below = s.tileGlyphs[TileScreen::TileIndex(row + 1, c)];
            text.push_back(
                g < 0 || g % 2 != 0 || below != g + 1
                    ? '?'
                    : static_cast<char>(g + (s.tileColorSets[TileScreen::TileIndex(row, c)] & 1)));
        }
        return text;
    }
    // The designer's rendering of the current form: with no cursor, the runtime's screen must
    // equal it wherever the two follow the same drawing rules.
    std::string Rendered() {
        TileScreen screen(doc.appColors);
        RenderForm(doc, screen, messages);
        return DumpTiles(screen);
    }
    std::string DocumentBytes() const {
        ArchiveWriter writer;
        doc.Serialize(writer);
        return std::string(writer.Bytes());
    }

    RecordingMessages messages;
    CLumoraDoc doc;
    CLmForm* main = nullptr;
    std::unique_ptr<RuntimePreview> preview;
};

}  // namespace lumora::testing
