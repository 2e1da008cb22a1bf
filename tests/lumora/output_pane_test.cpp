/*
 * Tests the frame's output pane: its first line, how each build replaces the lines and opens a
 * build dialog holding generated code, and the context menu's copy, clear and hide commands.
 * Copying goes through the system clipboard, and hiding is checked against the dock's visibility
 * and the View menu's checked state.
 */
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPointer>

#include "frame_fixture.h"
#include "shell/output_pane.h"
#include "toolchain/app_build_dialog.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

TEST_F(FrameTest, OutputStartsWithItsLineAndBuildReplacesIt) {
    shell::OutputPane& output = frame().Output();
    EXPECT_EQ(output.Lines(), QStringList{"Build output is being displayed here."});
    // Each build replaces the line, and the dialog it opens holds the generated text.
    for (int build = 0; build < 2; ++build) {
        Trigger(kBuildApp);
        EXPECT_EQ(output.Lines(), QStringList{"Untitled.spin successfully created."});
        // The QPointer turns null once the dialog object is destroyed; QTRY_VERIFY processes
        // events until then, so the next round's findChild cannot find the old dialog.
        QPointer<toolchain::CLmAppBuildDlg> dialog =
            frame().findChild<toolchain::CLmAppBuildDlg*>();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_NE(dialog->Build().CodeText().find(u"Form1"), std::u16string::npos);
        dialog->reject();
        QTRY_VERIFY(dialog.isNull());
    }
}

TEST_F(FrameTest, OutputContextMenuCopiesSelectedOrAllLinesClearsAndHides) {
    shell::OutputPane& output = frame().Output();
    output.AddOutputLine(u"second");
    output.AddOutputLine(u"third");
    QStringList captions;
    for (QAction* action : output.ContextMenu()->actions()) {
        // Separators are listed as "-" so the menu's layout compares as one list.
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(captions, (QStringList{"&Copy", "&Clear", "-", "&Hide"}));

    QClipboard* clipboard = QGuiApplication::clipboard();
    // Seeding the clipboard proves that the copy below overwrote it.
    clipboard->setText(QStringLiteral("before"));
    // With no selection, every line is copied, joined by "\n".
    output.ContextCommand(kEditCopy)->trigger();
    EXPECT_EQ(clipboard->text(), "Build output is being displayed here.\nsecond\nthird");
    // Selected lines alone, in list order whatever order they were picked in.
    output.List()->item(2)->setSelected(true);
    output.List()->item(0)->setSelected(true);
    output.ContextCommand(kEditCopy)->trigger();
    EXPECT_EQ(clipboard->text(), "Build output is being displayed here.\nthird");
    EXPECT_EQ(output.Lines().size(), 3);

    output.ContextCommand(kEditClear)->trigger();
    EXPECT_TRUE(output.Lines().isEmpty());
    // Copy on an empty list sets empty text and raises no notice.
    output.ContextCommand(kEditCopy)->trigger();  // an empty list copies an empty text
    EXPECT_EQ(clipboard->text(), "");
    EXPECT_TRUE(dialogs.notices.isEmpty());

    output.ContextCommand(kOutputHide)->trigger();
    // Hiding closes the dock and unchecks the View Output command, which shows it again.
    EXPECT_FALSE(frame().Pane(shell::kOutputPaneId)->isVisible());
    EXPECT_FALSE(command(kViewOutput)->isChecked());
    Trigger(kViewOutput);
    EXPECT_TRUE(frame().Pane(shell::kOutputPaneId)->isVisible());
}

}  // namespace
}  // namespace lumora::testing
