/*
 * Checks the designer view's commands on a ViewTest fixture that shows Form1 on a 1024 by 768
 * screen. It tests which commands are enabled or checked, that cancelled dialogs leave the
 * document, its saved bytes and the screen unchanged, and that accepted dialogs repaint and
 * rebuild the tree once. It also covers the half-size toggle, the scroll extent, the selection
 * outline, pixel equality with the command-line renderer, and printing scaled to the page.
 * Commands are run by numeric id through RunCommand, and their state is read back through
 * FindCommand.
 */
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "designer/home_commands.h"
#include "model/archive_writer.h"
#include "run_cli.h"
#include "test_files.h"
#include "view/view_printing.h"
#include "view_fixture.h"

namespace lumora {
namespace {

using testing::ViewTest;

// An id that FindCommand does not know counts as disabled instead of failing the lookup.
bool Enabled(designer::CLumoraView& view, int id) {
    const designer::ViewCommand* command = view.FindCommand(id);
    return command != nullptr && command->enabled();
}

bool Checked(designer::CLumoraView& view, int id) {
    const designer::ViewCommand* command = view.FindCommand(id);
    // A command without a checked callback is reported as unchecked, and the callback is called
    // only when it is present.
    return command != nullptr && command->checked && command->checked();
}

// Serialising into an ArchiveWriter gives the bytes a save would write, so tests can compare whole
// documents before and after a command.
std::string SavedBytes(const CLumoraDoc& doc) {
    ArchiveWriter writer;
    doc.Serialize(writer);
    return writer.TakeBytes();
}

// Dialogs that are cancelled and count their openings.
designer::HomeDialogs CancellingDialogs(int& opened) {
    // addBitmap cancels with nullopt, and settings and colors cancel with false, the comma
    // operator incrementing before yielding it; objects has no result and only counts.
    designer::HomeDialogs dialogs;
    dialogs.addBitmap = [&opened](QWidget*, CLumoraDoc&) -> std::optional<AddBitmapCheck> {
        ++opened;
        return std::nullopt;
    };
    dialogs.settings = [&opened](QWidget*, CLumoraDoc&) { return ++opened, false; };
    dialogs.colors = [&opened](QWidget*, CLumoraDoc&) { return ++opened, false; };
    dialogs.objects = [&opened](QWidget*, CLumoraDoc&) { ++opened; };
    return dialogs;
}

TEST_F(ViewTest, WithABitmapShownTheFormCommandsAreDisabled) {
    int opened = 0;
    view.SetHomeDialogs(CancellingDialogs(opened));
    // formOnly ids must be enabled while a form shows, then disabled once a bitmap is selected,
    // where running them returns false; the always ids stay enabled either way.
    const int formOnly[] = {180, 181, 182, 183, 184, 185, 186, 57635, 32786};
    const int always[] = {190, 191, 192, 32782, 32791, 32793, 57607, 57608, 57609};
    for (int id : formOnly) {
        EXPECT_TRUE(Enabled(view, id)) << id;
    }
    doc.SelectByName(u"BitmapData1");
    view.Perform(Refresh::Repaint);
    for (int id : formOnly) {
        EXPECT_FALSE(Enabled(view, id)) << id;
        EXPECT_FALSE(view.RunCommand(id)) << id;
    }
    for (int id : always) {
        EXPECT_TRUE(Enabled(view, id)) << id;
    }
    // Neither the selection change nor the refused commands mark the document modified.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewTest, DialogCommandsStayDisabledUntilTheirDialogsExist) {
    // Before SetHomeDialogs is called, these dialog commands start disabled.
    for (int id : {191, 192, 32782, 32793}) {
        EXPECT_FALSE(Enabled(view, id)) << id;
    }
}

TEST_F(ViewTest, HalfSizeCheckFollowsTheFlagAndTheScreenShrinks) {
    EXPECT_FALSE(Checked(view, 32786));
    view.RunCommand(32786);
    EXPECT_TRUE(Checked(view, 32786));
    EXPECT_TRUE(view.ZoomHalf());
    const QImage half = Grab();
    EXPECT_EQ(half.pixel(600, 500), QColor(50, 180, 130).rgb());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);  // the range stays the full screen's
    view.resize(500, 300);
    // With the view narrower than the screen, the scroll maximum plus the viewport width still
    // adds up to the full 1024-pixel width, not half of it.
    EXPECT_EQ(view.horizontalScrollBar()->maximum() + view.viewport()->width(), 1024);
    view.RunCommand(32786);
    EXPECT_FALSE(Checked(view, 32786));
}

TEST_F(ViewTest, CancellingAnyDialogChangesNothing) {
    int opened = 0;
    view.SetHomeDialogs(CancellingDialogs(opened));
    const std::string bytes = SavedBytes(doc);
    const QImage screen = Grab();
    for (int id : {191, 192, 32782, 32791, 32793}) {
        EXPECT_TRUE(view.RunCommand(id)) << id;
    }
    // Five ids run but only four dialogs count; the fifth opens the code editor, which is counted
    // through editor.opened.
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(editor.opened.size(), 1u);  // Handler Code, cancelled
    EXPECT_EQ(SavedBytes(doc), bytes);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Grab(), screen);
    // gridFills staying zero shows that no cancelled dialog refilled the grid.
    EXPECT_EQ(gridFills, 0);
}

TEST_F(ViewTest, AcceptedDialogsRefreshTheScreen) {
    designer::HomeDialogs dialogs;
    dialogs.addBitmap = [](QWidget*, CLumoraDoc&) -> std::optional<AddBitmapCheck> {
        AddBitmapCheck check;
        // The accepted check asks for a bitmap 3 tiles wide and 2 high.
        check.accepted = true, check.widthTiles = 3, check.heightTiles = 2;
        return check;
    };
    dialogs.colors = [](QWidget*, CLumoraDoc& d) {
        d.appColors[2] = 0xFCFCFCFC;  // text colour 1, even codes: all white
        return true;
    };
    view.SetHomeDialogs(dialogs);
    const QImage before = Grab();
    view.RunCommand(32782);
    EXPECT_NE(Grab(), before);

    // The counter is reset so that only rebuilds caused by command 191 are counted.
    treeRebuilds = 0;
    view.RunCommand(191);
    EXPECT_EQ(doc.bitmaps.size(), 2u);
    EXPECT_EQ(treeRebuilds, 1);            // once, after the dialog
    // Adding a bitmap through the dialog leaves currentForm on Form1 instead of switching to the
    // new bitmap.
    EXPECT_EQ(doc.currentForm, &Form1());  // the form stays on the screen
}

TEST_F(ViewTest, AddCommandsAddSelectAndFocusTheView) {
    QWidget other;
    // Ids 180 to 186 each add one component to Form1, select it as currentComponent and focus the
    // view, so the later key click reaches the view.
    for (int id = 180; id <= 186; ++id) {
        ASSERT_TRUE(view.RunCommand(id)) << id;
        EXPECT_EQ(doc.currentComponent, Form1().components.back().get());
    }
    // Seven additions bring Form1 to 13 components, so it started with 6, and each addition fills
    // the grid once.
    EXPECT_EQ(Form1().components.size(), 13u);
    EXPECT_EQ(gridFills, 7);
    QTest::keyClick(&view, Qt::Key_Right);  // acts on the newest one, a Number Edit
    // One right arrow moves the newest component one tile, from left 10 to 11.
    EXPECT_EQ(Form1().components.back()->left, 11);
}

TEST_F(ViewTest, ExtentFollowsTheBitmapAndComesBackWithAddForm) {
    view.resize(200, 100);
    // The expected maxima show this bitmap spans 320 by 160 pixels; in a 200 by 100 view each
    // maximum is that size minus the viewport.
    doc.AddBitmap(4, 2, 1);
    doc.SelectByName(doc.currentBitmap->name);
    view.Perform(Refresh::Repaint);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 320 - view.viewport()->width());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 160 - view.viewport()->height());
    // Command 190 brings the extent back to the full 1024 by 768 screen.
    view.RunCommand(190);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 1024 - view.viewport()->width());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 768 - view.viewport()->height());
}

// The window shows exactly what the chip shows: the view's pixels are lumora-cli render's.
TEST_F(ViewTest, GrabEqualsTheCommandLineRender) {
    testing::ScratchDir dir;
    view.RunCommand(182);
    view.RunCommand(184);
    const std::filesystem::path file = dir / "design.lmd";
    ASSERT_TRUE(doc.OnSaveDocument(file));
    // The outline is hidden so the grab holds only what the renderer draws.
    view.SetSelectionOutlineVisible(false);
    // Both sizes are compared, and the toggle is run only when the current zoom differs from the
    // wanted one, because each run flips it.
    for (const bool half : {false, true}) {
        if (view.ZoomHalf() != half) {
            view.RunCommand(32786);
        }
        const std::filesystem::path png = dir / (half ? "half.png" : "full.png");
        std::vector<std::string> args = {"render", file.string(), "--form",
                                         "Form1",  "-o",          png.string()};
        if (half) {
            args.push_back("--half");
        }
        const testing::CliResult result = testing::RunCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage expected =
            QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(expected.size(), QSize(1024, 768));
        EXPECT_TRUE(Grab() == expected) << (half ? "half size" : "full size");
    }
}

TEST_F(ViewTest, SelectionOutlineIsDrawnOverTheScreenOnly) {
    // Clicking inside Button1 selects it, so its outline is drawn.
    Click(Tile(30, 30));
    const QImage outlined = Grab();
    view.SetSelectionOutlineVisible(false);
    const QImage plain = Grab();
    // Button1 covers screen columns 26..35 and rows 29..32.
    const QRect box(26 * 16, 29 * 16, 10 * 16, 4 * 16);
    // Every differing pixel must lie on the one-pixel border of Button1's box, columns 416 to 575
    // and rows 464 to 527, and at least one pixel must differ.
    int differing = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (outlined.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                const bool onBorder = box.contains(x, y) && (x == box.left() || x == box.right() ||
                                                             y == box.top() || y == box.bottom());
                EXPECT_TRUE(onBorder) << x << "," << y;
            }
        }
    }
    EXPECT_GT(differing, 0);
}

TEST(ViewPrintingTest, TheScreenFillsThePageKeepingItsProportions) {
    // PrintTarget fits a 4:3 rectangle into the page from its top-left corner. For 2000 by 1000
    // the height limits it, and 1000 times 4/3 gives 1333. For 1000 by 2000 the width limits it,
    // giving 750 high. A zero-width page gives an empty size.
    EXPECT_EQ(designer::PrintTarget(QRect(0, 0, 2000, 1000)), QRect(0, 0, 1333, 1000));
    EXPECT_EQ(designer::PrintTarget(QRect(0, 0, 1000, 2000)), QRect(0, 0, 1000, 750));
    EXPECT_EQ(designer::PrintTarget(QRect(0, 0, 2048, 1536)), QRect(0, 0, 2048, 1536));
    EXPECT_EQ(designer::PrintTarget(QRect(0, 0, 0, 100)).size(), QSize(0, 0));

    // The blue corner pixel shows the scaled image reaches row 1535 at 2048 wide, while row 1536
    // below it stays white.
    QImage content(1024, 768, QImage::Format_RGB32);
    content.fill(Qt::red);
    content.setPixel(1023, 767, qRgb(0, 0, 255));
    QImage page(2048, 2048, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        designer::PaintPage(painter, page.rect(), content);
    }
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(2047, 1535), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(10, 1536), qRgb(255, 255, 255));
}

TEST_F(ViewTest, QuickPrintAndThePreviewPrintTheView) {
    testing::ScratchDir dir;
    const QString pdf = QString::fromStdString((dir / "view.pdf").string());
    view.Printer().setOutputFormat(QPrinter::PdfFormat);
    view.Printer().setOutputFileName(pdf);
    // Quick print goes straight to the printer set up above, here a PDF file, whose first five
    // bytes are then checked.
    ASSERT_TRUE(view.RunCommand(57608));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    printed.close();
    QFile::remove(pdf);

    // Command 57609 opens a one-page preview and reports itself checked while the preview shows.
    view.RunCommand(57609);
    ASSERT_NE(view.PrintPreview(), nullptr);
    EXPECT_TRUE(Checked(view, 57609));
    EXPECT_EQ(view.PrintPreview()->Preview()->pageCount(), 1);
    view.RunCommand(57607);  // while the preview shows, Print is the preview's own
    EXPECT_TRUE(QFile::exists(pdf));
    // The preview is removed by deferred deletion, so posted DeferredDelete events are delivered
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.PrintPreview(), nullptr);
    EXPECT_FALSE(Checked(view, 57609));

    view.RunCommand(57609);
    ASSERT_NE(view.PrintPreview(), nullptr);
    view.RunCommand(57609);  // a second time closes it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.PrintPreview(), nullptr);
}

}  // namespace
}  // namespace lumora
