/*
 * Exercises the Import Image dialog on its own and through the designer command. The dialog tests
 * build it with a file-chooser callback that returns whatever path the fixture's chosen holds, an
 * empty path acting as a cancelled chooser. They then read the preview pixel by pixel after
 * browsing, thresholding, dithering, inverting or forcing opacity. The command tests run the real
 * frame and answer the modal dialog from a zero-delay timer. They then check the added bitmap, the
 * view, the object tree and undo. Test images are written into a scratch directory.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "../frame_fixture.h"
#include "view/lumora_view.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "propertiespane/import_image_dialog.h"
#include "recording_messages.h"
#include "shell/ribbon_bar.h"
#include "test_files.h"

namespace lumora {
namespace {

constexpr QRgb kSetPixel = 0xFFAAAAAA;    // light grey: a set pixel in a new bitmap's colours
constexpr QRgb kClearPixel = 0xFF0000AA;  // dark blue: a clear one

// 40 x 20: white, a black 8 x 8 square at (4, 2), a grey (100) band over x 20..23 and
// transparent columns from x 30 on.
QString WriteScene(const testing::ScratchDir& dir) {
    // ARGB32 keeps the alpha channel, so the columns from x 30 are saved transparent.
    QImage image(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            QRgb color = qRgba(255, 255, 255, 255);
            if (x >= 30) {
                color = qRgba(255, 255, 255, 0);
            } else if (x >= 4 && x < 12 && y >= 2 && y < 10) {
                color = qRgba(0, 0, 0, 255);
            } else if (x >= 20 && x < 24) {
                color = qRgba(100, 100, 100, 255);
            }
            image.setPixel(x, y, color);
        }
    }
    const QString path = QString::fromStdString((dir / "scene.png").string());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QString WriteText(const testing::ScratchDir& dir) {
    const auto path = dir / "notes.png";
    // Named .png but holding text, so the file exists and only its decoding fails.
    std::ofstream(path, std::ios::binary) << "not an image";
    return QString::fromStdString(path.string());
}

// The preview pixel that shows bitmap pixel (x, y).
QRgb PreviewPixel(const ui::ImportImageDialog& dialog, int x, int y) {
    // The preview is twice the tile-padded bitmap in each direction, 96 x 64 for the scene's 48 x
    // 32. Each bitmap pixel therefore covers a 2 x 2 block, and (2x + 1, 2y + 1) falls inside it.
    return dialog.PreviewImage().pixel(2 * x + 1, 2 * y + 1);
}

struct ImportDialogTest : ::testing::Test {
    ImportDialogTest() {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        doc.SetModifiedFlag(false);
        scene = WriteScene(dir);
    }
    // Detaches the sink before the members go, since messages is destroyed ahead of doc, which
    // would otherwise keep a pointer to it.
    ~ImportDialogTest() override { doc.AttachMessages(nullptr); }
    // A dialog whose file chooser answers with the next path of the list.
    std::unique_ptr<ui::ImportImageDialog> Open() {
        // chosen is read on every call, so a test sets it before clicking Browse; chooserCalls
        // counts the calls.
        return std::make_unique<ui::ImportImageDialog>(doc, nullptr, [this](QWidget*) {
            ++chooserCalls;
            return chosen;
        });
    }
    void ExpectDocumentUntouched() {
        // The new application has exactly one bitmap. The dialog only hands its result over, so
        // these tests expect no bitmap added, no modified flag and a current form still set.
        EXPECT_EQ(doc.bitmaps.size(), 1u);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_NE(doc.currentForm, nullptr);
    }
    testing::ScratchDir dir;
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    QString scene;
    QString chosen;
    int chooserCalls = 0;
};

TEST_F(ImportDialogTest, ThePreviewFollowsTheChosenFileAndShading) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Import Image");
    // Before a file is chosen, OK is disabled and the preview empty. The name placeholder offers
    // BitmapData2, one past the existing BitmapData1.
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_TRUE(dialog->PreviewImage().isNull());
    EXPECT_EQ(dialog->NameField()->placeholderText(), "BitmapData2");
    EXPECT_EQ(dialog->ThresholdSlider()->value(), 128);

    chosen = scene;
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(dialog->FileField()->text(), scene);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // 40 x 20 pixels round up to whole 16-pixel tiles: 3 x 2 tiles, or 48 x 32 pixels, doubled to
    // the 96 x 64 preview.
    EXPECT_EQ(dialog->SizeLabel()->text(), "3 x 2 tiles (40 x 20 pixels)");
    ASSERT_EQ(dialog->PreviewImage().size(), QSize(96, 64));
    struct Probe {
        int x, y;
        QRgb shown;
    };
    auto expectPreview = [&](std::initializer_list<Probe> probes, const char* what) {
        for (const Probe& p : probes) {
            EXPECT_EQ(PreviewPixel(*dialog, p.x, p.y), p.shown)
                << what << " " << p.x << ", " << p.y;
        }
    };
    // At threshold 128, white (0, 0) and the white just past the square at (12, 9) are set. The
    // black square, the grey-100 band, the transparent column at x 30 and the padding pixel (47,
    // 31) beyond the 40 x 20 image are clear.
    expectPreview({{0, 0, kSetPixel},
                   {4, 2, kClearPixel},
                   {12, 9, kSetPixel},
                   {20, 5, kClearPixel},
                   {30, 0, kClearPixel},
                   {47, 31, kClearPixel}},
                  "threshold 128");

    // At 100 the grey band, whose level equals the threshold, turns set, so a level equal to the
    // threshold counts as set.
    dialog->ThresholdSlider()->setValue(100);
    expectPreview({{20, 5, kSetPixel}, {4, 2, kClearPixel}}, "threshold 100");

    QTest::mouseClick(dialog->DitherButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->DitherButton()->isChecked());
    // Dithering breaks the even grey band into a pattern, so its neighbours (20, 0) and (21, 0)
    // differ, while pure white stays set.
    expectPreview({{20, 0, kSetPixel}, {21, 0, kClearPixel}, {0, 0, kSetPixel}}, "dither");

    // A larger image is scaled down, which the size line says.
    QImage wide(800, 400, QImage::Format_RGB32);
    wide.fill(Qt::white);
    const QString widePath = QString::fromStdString((dir / "wide.png").string());
    ASSERT_TRUE(wide.save(widePath, "PNG"));
    chosen = widePath;
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    // 800 x 400 is scaled by a fifth to 160 x 80, exactly 10 x 5 tiles, and the preview doubles
    // that to 320 x 160.
    EXPECT_EQ(dialog->SizeLabel()->text(),
              "10 x 5 tiles (160 x 80 pixels, scaled down from 800 x 400)");
    EXPECT_EQ(dialog->PreviewImage().size(), QSize(320, 160));
    EXPECT_TRUE(messages.shown.empty());
    ExpectDocumentUntouched();
}

TEST_F(ImportDialogTest, InvertAndOpaqueChangeWhichPixelsThePreviewShowsSet) {
    auto dialog = Open();
    chosen = scene;
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    ASSERT_FALSE(dialog->PreviewImage().isNull());
    EXPECT_TRUE(dialog->OpaqueButton()->isEnabled());  // the scene has transparent columns

    struct Probe {
        int x, y;
        QRgb shown;
    };
    auto expectPreview = [&](std::initializer_list<Probe> probes, const char* what) {
        for (const Probe& p : probes) {
            EXPECT_EQ(PreviewPixel(*dialog, p.x, p.y), p.shown)
                << what << " " << p.x << ", " << p.y;
        }
    };
    QTest::mouseClick(dialog->InvertBox(), Qt::LeftButton);
    ASSERT_TRUE(dialog->InvertBox()->isChecked());
    // Inverting swaps white and black and sets the grey band, but transparent and padding pixels
    // stay clear.
    expectPreview({{0, 0, kClearPixel},
                   {4, 2, kSetPixel},
                   {20, 5, kSetPixel},
                   {30, 0, kClearPixel},
                   {47, 31, kClearPixel}},
                  "inverted");

    QTest::mouseClick(dialog->OpaqueButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->OpaqueButton()->isChecked());
    // Opaque mode sets every opaque pixel whatever its shade, so threshold and invert no longer
    // apply and are disabled. Transparent columns and the padding rows from y 20 stay clear.
    EXPECT_FALSE(dialog->ThresholdSlider()->isEnabled());
    EXPECT_FALSE(dialog->InvertBox()->isEnabled());
    expectPreview({{0, 0, kSetPixel},
                   {4, 2, kSetPixel},
                   {20, 5, kSetPixel},
                   {30, 0, kClearPixel},
                   {0, 20, kClearPixel}},
                  "opaque");
    dialog->accept();
    // Accepting hands over a bitmap that agrees with the opaque preview.
    EXPECT_TRUE(dialog->Result().bitmap.PixelSet(4, 2));
    EXPECT_FALSE(dialog->Result().bitmap.PixelSet(30, 0));

    // An image without transparency offers no opacity choice.
    QImage solid(16, 16, QImage::Format_RGB32);
    // RGB32 has no alpha channel, so the saved image has no transparency and the opacity choice
    // stays disabled.
    solid.fill(Qt::black);
    const QString solidPath = QString::fromStdString((dir / "solid.png").string());
    ASSERT_TRUE(solid.save(solidPath, "PNG"));
    auto second = Open();
    chosen = solidPath;
    QTest::mouseClick(second->BrowseButton(), Qt::LeftButton);
    EXPECT_FALSE(second->OpaqueButton()->isEnabled());
}

TEST_F(ImportDialogTest, AnUnreadableFileIsReportedAndKeepsWhatWasShown) {
    auto dialog = Open();
    const QString notes = WriteText(dir);
    chosen = notes;
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The text file fails to decode: one message quoting the path after two spaces. The file field
    // and OK stay as they were before any file was chosen.
    EXPECT_EQ(messages.shown[0], u"Cannot read the image file:  " + notes.toStdU16String());
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_TRUE(dialog->FileField()->text().isEmpty());

    chosen = scene;
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    const QImage shown = dialog->PreviewImage();
    chosen = QString::fromStdString((dir / "missing.bmp").string());
    // A missing file after a good one must leave the earlier file, its preview and the enabled OK
    // in place.
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], u"Cannot read the image file:  " + chosen.toStdU16String());
    EXPECT_EQ(dialog->FileField()->text(), scene);
    EXPECT_EQ(dialog->PreviewImage(), shown);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());

    // A cancelled file dialog changes nothing either.
    chosen.clear();
    QTest::mouseClick(dialog->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->FileField()->text(), scene);
    EXPECT_EQ(messages.shown.size(), 2u);
    ExpectDocumentUntouched();
}

TEST_F(ImportDialogTest, OkChecksTheNameAndHandsOverTheBitmap) {
    auto dialog = Open();
    // LoadImage fills the dialog directly, without the chooser. Showing the dialog lets isVisible
    // tell that a refused name keeps it open.
    ASSERT_TRUE(dialog->LoadImage(scene));
    dialog->show();
    dialog->NameField()->setText("Logo");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], u"Bitmap name must begin with 'BitmapData'");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);

    // BitmapData1 is the new application's own bitmap, so the name is already taken.
    dialog->NameField()->setText("BitmapData1");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages.shown.back(), u"Name already in use:  BitmapData1");
    EXPECT_TRUE(dialog->isVisible());

    dialog->NameField()->setText("BitmapDataScene");
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Result().name, u"BitmapDataScene");
    // The scene gives a 3-tile-wide bitmap with white (0, 0) set and the square's corner (4, 2)
    // clear, as the preview showed at threshold 128.
    EXPECT_EQ(dialog->Result().bitmap.widthTiles, 3);
    EXPECT_TRUE(dialog->Result().bitmap.PixelSet(0, 0));
    EXPECT_FALSE(dialog->Result().bitmap.PixelSet(4, 2));
    // Accepting only fills Result; adding the bitmap to the document is left to the command.
    ExpectDocumentUntouched();
}

// The command in the running designer, its dialog answered as a user would.
class ImportCommandTest : public testing::FrameTest {
  protected:
    // Triggers Import Image and lets act work the modal dialog; false if it did not open.
    bool RunImport(const std::function<void(ui::ImportImageDialog&)>& act) {
        bool opened = false;
        // Trigger shows the dialog modally and returns only once it closes. The zero-delay timer
        // therefore fires inside the dialog's event loop, where the active modal widget is the
        // dialog, and act works it there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::ImportImageDialog*>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (dialog != nullptr) {
                act(*dialog);
            }
            // Whatever act left modal is closed with Escape, so Trigger can return instead of
            // waiting for input.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        Trigger(cmd::kImportImage);
        // Stays false if no Import Image dialog was the modal widget when the timer fired.
        return opened;
    }
    QImage ViewImage() {
        auto* view = qobject_cast<QAbstractScrollArea*>(frame().CentralView());
        // Grabs what the viewport paints now, converted to RGB32 so its pixels compare with the
        // opaque kSetPixel and kClearPixel.
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ImportCommandTest, SitsNextToAddBitmapAndOkShowsTheNewBitmap) {
    QAction* action = command(cmd::kImportImage);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Import Image...");
    QWidget* importButton = frame().Ribbon().ElementFor(cmd::kImportImage);
    QWidget* addButton = frame().Ribbon().ElementFor(cmd::kAddBitmap);
    ASSERT_NE(importButton, nullptr);
    ASSERT_NE(addButton, nullptr);
    // A shared parent widget places Import Image alongside Add Bitmap on the ribbon.
    EXPECT_EQ(importButton->parentWidget(), addButton->parentWidget());
    EXPECT_TRUE(action->isEnabled());

    const QString scene = WriteScene(dir);
    ASSERT_TRUE(RunImport([&](ui::ImportImageDialog& dialog) {
        ASSERT_TRUE(dialog.LoadImage(scene));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    }));
    ASSERT_EQ(doc().bitmaps.size(), 2u);
    const CLmBitmap& added = *doc().bitmaps.back();
    // The name field was left empty, and the bitmap is added as BitmapData2, the placeholder
    // shown. It becomes the current bitmap, and no form stays current.
    EXPECT_EQ(added.name, u"BitmapData2");
    EXPECT_EQ(doc().currentBitmap, &added);
    EXPECT_EQ(doc().currentForm, nullptr);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_TRUE(dialogs.messages.empty());
    const auto items = frame().ObjectTree().Tree()->findItems(
        "BitmapData2", Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(items.size(), 1);

    // The view now edits the bitmap from the top left, each bitmap pixel a square of the
    // view's zoom (five screen pixels at least).
    QCoreApplication::processEvents();
    const QImage view = ViewImage();
    const int zoom = qobject_cast<designer::CLumoraView*>(frame().CentralView())->BitmapZoom();
    ASSERT_GE(zoom, 5);
    // Screen centre of bitmap pixel (x, y). With zoom 5, pixel (4, 2) is sampled at (22, 12).
    auto centre = [zoom](int x, int y) { return QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2); };
    EXPECT_EQ(view.pixel(centre(0, 0)), kSetPixel);
    EXPECT_EQ(view.pixel(centre(4, 2)), kClearPixel);
    EXPECT_EQ(view.pixel(centre(12, 9)), kSetPixel);

    // One undo step takes the import back; redo brings it again.
    QAction* undo = command(cmd::kEditUndo);
    frame().Commands().UpdateAll();
    ASSERT_TRUE(undo->isEnabled());
    // The import is one undo step named after the added bitmap, and undoing it also restores the
    // unmodified state.
    EXPECT_EQ(undo->toolTip(), "Undo Add BitmapData2");
    undo->trigger();
    EXPECT_EQ(doc().bitmaps.size(), 1u);
    EXPECT_FALSE(doc().IsModified());
    command(cmd::kEditRedo)->trigger();
    ASSERT_EQ(doc().bitmaps.size(), 2u);
    EXPECT_EQ(doc().bitmaps.back()->name, u"BitmapData2");
}

TEST_F(ImportCommandTest, CancelAndUnreadableImagesChangeNothing) {
    const QString scene = WriteScene(dir);
    const QString notes = WriteText(dir);
    // First run: an image loaded and named, then left to the Escape, which cancels.
    ASSERT_TRUE(RunImport([&](ui::ImportImageDialog& dialog) {
        ASSERT_TRUE(dialog.LoadImage(scene));
        dialog.NameField()->setText("BitmapDataScene");
    }));
    ASSERT_TRUE(RunImport([&](ui::ImportImageDialog& dialog) {
        EXPECT_FALSE(dialog.LoadImage(notes));
        // Second run: the failed load leaves OK disabled, so this click adds nothing before Escape
        // closes the dialog.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    }));
    // Only the unreadable file produced a message. Neither run added a bitmap, changed the bitmap
    // counter, cleared the current form or marked the document.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], u"Cannot read the image file:  " + notes.toStdU16String());
    EXPECT_EQ(doc().bitmaps.size(), 1u);
    EXPECT_EQ(doc().bitmapCounter, 1);
    EXPECT_NE(doc().currentForm, nullptr);
    EXPECT_FALSE(doc().IsModified());
}

}  // namespace
}  // namespace lumora
