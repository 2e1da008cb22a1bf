/*
 * Checks the Add Bitmap dialog's two size fields and, on OK, adds the bitmap to the document.
 * CheckAddBitmapValues reads width, then height, as whole numbers within the tile limits. At the
 * first failure it shows one message and names the field to focus. AddBitmapAfterOk acts only on
 * an accepted check.
 */
#include "properties/add_bitmap_rules.h"

#include <optional>

#include "model/document.h"
#include "model/text_encoding.h"
#include "properties/integer_text.h"

namespace lumora {

namespace {

std::u16string RangeMessage() {
    std::u16string message = u"Enter an integer between %1 and %2.";
    // Fills the placeholders from the limit constants, so the message follows any change to them.
    message.replace(message.find(u"%1"), 2, DecimalText(kFewestBitmapTiles));
    message.replace(message.find(u"%2"), 2, DecimalText(kMostBitmapTiles));
    return message;
}

// Shows the field's message and returns nothing when it does not hold a tile count.
std::optional<std::int32_t> ReadTileCount(const CLumoraDoc& doc, const std::u16string& text) {
    const std::optional<std::int32_t> number = ReadWholeNumber(text);
    if (!number) {
        doc.ShowMessage(u"Enter an integer.");
        return std::nullopt;
    }
    if (*number < kFewestBitmapTiles || *number > kMostBitmapTiles) {
        doc.ShowMessage(RangeMessage());
        return std::nullopt;
    }
    return number;
}

}  // namespace

AddBitmapCheck CheckAddBitmapValues(const CLumoraDoc& doc, const AddBitmapValues& values) {
    AddBitmapCheck check;
    // Width is checked first and returns at once, so only one message appears even when both
    // fields are wrong.
    const std::optional<std::int32_t> width = ReadTileCount(doc, values.widthText);
    if (!width) {
        check.focus = AddBitmapField::Width;
        return check;
    }
    const std::optional<std::int32_t> height = ReadTileCount(doc, values.heightText);
    if (!height) {
        check.focus = AddBitmapField::Height;
        return check;
    }
    check.accepted = true;
    check.widthTiles = *width;
    check.heightTiles = *height;
    // A type the dialog cannot offer is read as the one it can.
    check.bitDepth = (values.bitmapType == 1 && IsBitmapTypeChoosable(1)) ? 2 : 1;
    return check;
}

Refresh AddBitmapAfterOk(CLumoraDoc& doc, const AddBitmapCheck& check) {
    if (!check.accepted) {
        // A rejected check leaves the document untouched and needs no refresh.
        return Refresh::None;
    }
    doc.AddBitmap(check.widthTiles, check.heightTiles, check.bitDepth);
    return Refresh::Repaint;
}

}  // namespace lumora
