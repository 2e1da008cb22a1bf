/*
 * Checks three property-pane dialogs against a freshly started application: the app-colours dialog
 * with its palette drop-downs, the Add Bitmap size dialog and the application settings dialog.
 * Each test builds a dialog on the fixture's document, drives it with QTest clicks and keys, then
 * compares the document before and after. For the colours and settings dialogs, edits stay in the
 * dialog until OK. Cancel or Escape leaves the document and its modified flag alone, and so does
 * an OK with nothing changed. Refusals go to the document's attached message sink, where the tests
 * read them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "grid_test_support.h"
#include "model/records.h"
#include "propertiespane/add_bitmap_dialog.h"
#include "propertiespane/color_button.h"
#include "propertiespane/colors_dialog.h"
#include "propertiespane/settings_dialog.h"

namespace lumora {
namespace {

// Gives every test a document started as a new application, with its messages recorded instead of
// shown.
struct DialogFixture : ::testing::Test {
    DialogFixture() {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        // Cleared after the start-up, so any later true comes from the dialog under test.
        doc.SetModifiedFlag(false);
    }
    CLumoraDoc doc;
    testing::RecordingMessages messages;
};

// Looks up the dialog's button box and the given standard button in it; the result is nullptr if
// there is no box or the box lacks that button.
QPushButton* DialogButton(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box == nullptr ? nullptr : box->button(which);
}

// Reads the colour a button shows by turning its palette index into the palette entry; the cast
// lets the int index subscript the array.
RgbColor ShownColor(const ui::AppColorsDialog& dialog, int controlId) {
    return kPropellerPalette[static_cast<std::size_t>(dialog.Button(controlId)->PaletteIndex())];
}

// A new application's colour sets must appear on these controls as these palette colours. The loop
// checks that several ids have buttons, while 1019 must answer nullptr.
TEST_F(DialogFixture, ColoursOpenOnTheNewApplicationsSets) {
    ui::AppColorsDialog dialog(doc, kPropellerPalette);
    EXPECT_EQ(dialog.windowTitle(), "View/Edit App Colors");
    EXPECT_EQ(ShownColor(dialog, 1005), (RgbColor{255, 255, 0}));
    EXPECT_EQ(ShownColor(dialog, 1006), (RgbColor{0, 0, 85}));
    EXPECT_EQ(ShownColor(dialog, 1047), (RgbColor{0, 0, 85}));
    EXPECT_EQ(ShownColor(dialog, 1048), (RgbColor{0, 0, 85}));
    EXPECT_EQ(ShownColor(dialog, 1049), (RgbColor{170, 170, 170}));
    EXPECT_EQ(ShownColor(dialog, 1050), (RgbColor{170, 170, 170}));
    for (int id : {1005, 1014, 1015, 1054}) {
        EXPECT_NE(dialog.Button(id), nullptr) << id;
    }
    EXPECT_EQ(dialog.Button(1019), nullptr);
}

// Opens no menu. It inspects the drop-down that the button installs as its menu(), which must be
// the same object as DropDown().
TEST_F(DialogFixture, EachColourDropDownOffersThePaletteInEightColumns) {
    ui::AppColorsDialog dialog(doc, kPropellerPalette);
    ui::ColorButton* button = dialog.Button(1023);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), button->DropDown());
    const auto swatches = button->DropDown()->findChildren<QToolButton*>();
    // findChildren counts every tool button under the drop-down, so any tool button besides the
    // swatches breaks this count.
    EXPECT_EQ(swatches.size(), kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        QToolButton* swatch = button->Swatch(i);
        ASSERT_NE(swatch, nullptr) << i;
        // Palette order, 8 to a row, each swatch its palette colour.
        auto* grid = qobject_cast<QGridLayout*>(swatch->parentWidget()->layout());
        ASSERT_NE(grid, nullptr);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(swatch), &row, &column, &rowSpan, &columnSpan);
        // For eight columns, swatch 19 must sit at row 19 / 8 = 2, column 19 % 8 = 3.
        EXPECT_EQ(row, i / ui::ColorButton::kColumns) << i;
        EXPECT_EQ(column, i % ui::ColorButton::kColumns) << i;
        const RgbColor rgb = kPropellerPalette[static_cast<std::size_t>(i)];
        // (8, 8) is the middle of the 16 x 16 icon pixmap, away from its edges.
        EXPECT_EQ(swatch->icon().pixmap(16, 16).toImage().pixelColor(8, 8),
                  QColor(rgb.red, rgb.green, rgb.blue))
            << i;
    }
}

// An unchanged OK still accepts and reports Refresh::Render, but leaves every colour long and the
// modified flag as they were.
TEST_F(DialogFixture, ColoursOkWithoutChangesKeepsEveryLong) {
    const auto before = doc.appColors;
    ui::AppColorsDialog dialog(doc, kPropellerPalette);
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.appColors, before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(dialog.Result(), Refresh::Render);
}

TEST_F(DialogFixture, AChosenSwatchChangesExactlyItsLongAndItsShadow) {
    const auto before = doc.appColors;
    ui::AppColorsDialog dialog(doc, kPropellerPalette);
    ui::ColorButton* button = dialog.Button(1026);  // graphics set 1, colour 4: byte 0 of long 11
    QTest::mouseClick(button->Swatch(63), Qt::LeftButton);
    EXPECT_EQ(button->PaletteIndex(), 63);
    EXPECT_EQ(doc.appColors, before);  // nothing before OK
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    auto expected = before;
    // Only byte 0 of long 11 may change. The mask keeps the upper three bytes, and the new byte is
    // 0xFC, which is 252, four times the chosen index 63.
    expected[11] = (before[11] & 0xFFFFFF00u) | 0xFCu;
    // Long 27 must be recomputed with ShadowColor from the new long 11; every other long must
    // match its value from before.
    expected[27] = ShadowColor(expected[11]);
    EXPECT_EQ(doc.appColors, expected);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DialogFixture, ColoursCancelChangesNothing) {
    const auto before = doc.appColors;
    ui::AppColorsDialog dialog(doc, kPropellerPalette);
    // A swatch is chosen first so that Escape has a pending change to discard; Escape rejects the
    // dialog through QDialog's own key handling.
    QTest::mouseClick(dialog.Button(1005)->Swatch(0), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(doc.appColors, before);
    EXPECT_FALSE(doc.IsModified());
}

// Each case is one bad entry. The message tells a non-integer, empty text included, from an
// integer outside 1 to 10, and the focus must return to the field at fault. The height cases give
// a valid width, so only the height is wrong.
TEST_F(DialogFixture, AddBitmapRefusesBadSizesAndKeepsTheFocusInTheField) {
    struct Case {
        QString width;
        QString height;
        std::u16string message;
        const char* focused;
    };
    const Case cases[] = {
        {"x", "1", u"Enter an integer.", "widthField"},
        {"11", "1", u"Enter an integer between 1 and 10.", "widthField"},
        {"", "1", u"Enter an integer.", "widthField"},
        {"2", "x", u"Enter an integer.", "heightField"},
        {"2", "11", u"Enter an integer between 1 and 10.", "heightField"},
    };
    const std::size_t bitmaps = doc.bitmaps.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toStdString() + " x " + c.height.toStdString());
        // Cleared per case, so the size check counts only this attempt's messages.
        messages.shown.clear();
        ui::AddBitmapDialog dialog(doc);
        // Shown and made active so that QApplication::focusWidget reports which of the dialog's
        // fields holds the focus.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.WidthField()->setText(c.width);
        dialog.HeightField()->setText(c.height);
        // Return in the field presses the dialog's default button, which runs the size checks.
        QTest::keyClick(dialog.HeightField(), Qt::Key_Return);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], c.message);
        EXPECT_TRUE(dialog.isVisible());
        // An empty name stands in when nothing has the focus, so that case fails the comparison
        // instead of dereferencing null.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "",
                  c.focused);
        // Closed by hand because a refusal keeps the dialog open. The check after the loop proves
        // that no refused case added a bitmap.
        dialog.reject();
    }
    EXPECT_EQ(doc.bitmaps.size(), bitmaps);
}

// Only 1-bit depth is offered: the 2-bit radio is disabled, and a click on it leaves it unchecked.
// Surrounding spaces are tolerated and 10 is inside the range, so OK accepts without a message and
// Check() reports the parsed sizes.
TEST_F(DialogFixture, AddBitmapOffersOnlyOneBitAndAcceptsTenByTen) {
    ui::AddBitmapDialog dialog(doc);
    EXPECT_EQ(dialog.windowTitle(), "Add Bitmap to Application");
    EXPECT_EQ(dialog.WidthField()->text(), "1");
    EXPECT_EQ(dialog.HeightField()->text(), "1");
    EXPECT_TRUE(dialog.OneBitButton()->isChecked());
    EXPECT_FALSE(dialog.TwoBitButton()->isEnabled());
    QTest::mouseClick(dialog.TwoBitButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.TwoBitButton()->isChecked());

    dialog.WidthField()->setText(" 10 ");
    dialog.HeightField()->setText("10");
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialog.Check().widthTiles, 10);
    EXPECT_EQ(dialog.Check().heightTiles, 10);
    EXPECT_EQ(dialog.Check().bitDepth, 1);
}

// FormA is added last, so the main-form list must keep document order instead of sorting. The
// bitmap list likewise follows doc.bitmaps, and the colour list offers 0 to 5.
TEST_F(DialogFixture, SettingsListTheNamesInDocumentOrderAndOkWritesTheChoice) {
    doc.AddForm();
    doc.forms.back()->name = u"FormA";  // sorts before Form1 and Form2 alphabetically
    doc.AddBitmap(1, 1, 1);
    ui::SettingsDialog dialog(doc);
    EXPECT_EQ(dialog.windowTitle(), "Application Settings");
    auto items = [](const QComboBox* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->itemText(i);
        }
        return names;
    };
    QStringList forms;
    for (const auto& form : doc.forms) {
        forms << testing::Q(form->name);
    }
    QStringList bitmaps;
    for (const auto& bitmap : doc.bitmaps) {
        bitmaps << testing::Q(bitmap->name);
    }
    EXPECT_EQ(items(dialog.MainFormList()), forms);
    EXPECT_EQ(forms.last(), "FormA");
    EXPECT_EQ(items(dialog.BackgroundBitmapList()), bitmaps);
    EXPECT_EQ(items(dialog.BackgroundColorList()), (QStringList{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(dialog.MainFormList()->currentText(), testing::Q(doc.mainFormName));
    EXPECT_EQ(dialog.BackgroundBitmapList()->currentText(), testing::Q(doc.backgroundBitmapName));
    // None of the three lists is editable, so only a listed entry can be chosen.
    for (const QComboBox* list :
         {dialog.MainFormList(), dialog.BackgroundBitmapList(), dialog.BackgroundColorList()}) {
        EXPECT_FALSE(list->isEditable());
    }

    // The last index is FormA, and 5 is the last of the six colour choices.
    dialog.MainFormList()->setCurrentIndex(static_cast<int>(forms.size()) - 1);
    dialog.BackgroundColorList()->setCurrentIndex(5);
    // OK writes both choices into the document and marks it modified.
    QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(doc.mainFormName, u"FormA");
    EXPECT_EQ(doc.backgroundBitmapColor, 5);
    EXPECT_TRUE(doc.IsModified());
}

// Covers the two ways the settings dialog must leave the document alone: a changed choice that is
// cancelled, and OK with nothing changed.
TEST_F(DialogFixture, SettingsCancelAndUnchangedOkLeaveTheDocument) {
    const std::u16string mainForm = doc.mainFormName;
    const std::int32_t color = doc.backgroundBitmapColor;
    {
        ui::SettingsDialog dialog(doc);
        // Picks whichever of 4 and 5 differs from the current colour, so there is a real change to
        // cancel. With colour 5 it picks 4; with any other colour it picks 5.
        dialog.BackgroundColorList()->setCurrentIndex(color == 5 ? 4 : 5);
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(doc.backgroundBitmapColor, color);
    {
        ui::SettingsDialog dialog(doc);
        QTest::mouseClick(DialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        // Even an unchanged OK reports Refresh::Render, while the document stays unmodified.
        EXPECT_EQ(dialog.Result(), Refresh::Render);
    }
    EXPECT_EQ(doc.mainFormName, mainForm);
    EXPECT_EQ(doc.backgroundBitmapColor, color);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumora
