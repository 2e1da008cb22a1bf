/*
 * Exercises the Spin code editor that the designer view opens, inside a running main frame. Drive
 * installs a hook on the view's SpinCodeEditor; once the edit dialog is open, it records where the
 * dialog scrolled and the line above the caret, types the script's text at the end and clicks OK
 * or Cancel. Each editor call therefore returns without a user. The tests cover Handler Code,
 * double-clicking a button, the build tools sharing the same editor, the Objects dialog, and new
 * applications taking object code from the toolchain library folder.
 */
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "frame_fixture.h"
#include "shell/output_pane.h"
#include "toolchain/code_edit.h"
#include "toolchain/objects_dialog.h"
#include "toolchain/spin_code_edit_dialog.h"
#include "toolchain/spin_code_editor.h"
#include "toolchain/toolchain_settings_store.h"
#include "view/lumora_view.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

designer::CLumoraView& View(shell::MainFrame& frame) {
    return *qobject_cast<designer::CLumoraView*>(frame.CentralView());
}

// Drives the real code editor the view opens: types at the end, then OK or Cancel.
struct EditorScript {
    QString typed;
    bool accept = true;
    // Stays -1 until the dialog opens and records it.
    int firstVisibleLine = -1;  // when it opened
    std::u16string lineAboveCaret;
};

void Drive(shell::MainFrame& frame, EditorScript& script) {
    auto* editor = dynamic_cast<toolchain::SpinCodeEditor*>(&View(frame).CodeEditor());
    ASSERT_NE(editor, nullptr);
    editor->SetOpenedHook([&script](toolchain::CSpinCodeEditDlg& dialog) {
        // Cancel with typed changes asks before discarding; answering true lets Cancel end the
        // dialog.
        dialog.SetDiscardQuestion([](QWidget*) { return true; });  // Cancel means discard
        // Deferred to the next event-loop pass so the dialog is shown and has placed its caret
        // before it is read and typed into.
        QTimer::singleShot(0, &dialog, [&dialog, &script] {
            toolchain::CLmEdit* edit = dialog.Edit();
            script.firstVisibleLine = edit->FirstVisibleLine();
            script.lineAboveCaret = edit->textCursor().block().previous().text().toStdU16String();
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(script.typed);
            auto* box = dialog.findChild<QDialogButtonBox*>();
            box->button(script.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    });
}

TEST_F(FrameTest, HandlerCodeOpensTheSpinEditorAndOkReplacesTheCustomCode) {
    EditorScript script;
    Drive(frame(), script);
    // Cancel first: the code and the modified flag must stay as they were.
    const std::u16string before = doc().customCode;

    script.typed = "PUB Extra\n\tbeep\n";
    script.accept = false;
    Trigger(kHandlerCode);
    EXPECT_EQ(doc().customCode, before);
    EXPECT_FALSE(doc().IsModified());

    script.accept = true;
    Trigger(kHandlerCode);
    // The typed tab went through the tab replacement, after its message.
    std::u16string expected = before;
    // Five spaces take the tab's place, and each typed newline becomes CRLF.
    expected.append(u"PUB Extra\r\n     beep\r\n");
    EXPECT_EQ(doc().customCode, expected);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_FALSE(dialogs.messages.empty());
}

TEST_F(FrameTest, DoubleClickingAButtonShowsItsNewHandlerInTheEditor) {
    frame().resize(1600, 1000);
    QTest::qWait(0);
    EditorScript script;
    Drive(frame(), script);
    script.typed = "  beep";
    QWidget* port = View(frame()).viewport();
    // 30 * 16 + 8 gives 488 on each axis; the frame is resized to 1600x1000 so this point lies
    // inside the viewport, which the next assertion checks.
    const QPoint button(30 * 16 + 8, 30 * 16 + 8);  // Button1 of Form1
    ASSERT_TRUE(port->rect().contains(button)) << port->width() << "x" << port->height();
    // A click, a double click and a release at the same point; the double click is what creates
    // OnButton1 and opens the editor on it.
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, button);
    // The short text all fits: the header is in view with the caret on the line after it.
    EXPECT_EQ(script.firstVisibleLine, 0);
    EXPECT_EQ(script.lineAboveCaret, u"PUB OnButton1");
    const std::u16string& code = doc().customCode;
    // The new handler's header is followed by an empty line, and the typed text comes after that.
    EXPECT_NE(code.find(u"\r\nPUB OnButton1\r\n\r\n  beep"), std::u16string::npos);
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(FrameTest, TheBuildDialogEditsCodeInTheSameSpinEditor) {
    // The build tools are handed the view's own editor object, not a second one.
    EXPECT_EQ(app->BuildTools().codeEditor, &View(frame()).CodeEditor());
    EXPECT_NE(dynamic_cast<toolchain::SpinCodeEditor*>(app->BuildTools().codeEditor), nullptr);
}

TEST_F(FrameTest, TheObjectsCommandOpensTheObjectsDialog) {
    ASSERT_TRUE(command(kObjects)->isEnabled());
    QStringList entries;
    QString title;
    // Queued before Trigger, this runs inside the modal dialog's event loop; without a dialog it
    // returns, leaving entries empty so the checks fail.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<toolchain::CLmObjectsDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        title = dialog->windowTitle();
        for (int i = 0; i < dialog->List()->count(); ++i) {
            entries.append(dialog->List()->item(i)->text());
        }
        dialog->accept();
    });
    Trigger(kObjects);
    EXPECT_EQ(title, "Edit Application Objects");
    EXPECT_EQ(entries, (QStringList{"vga", "mouse", "num", "kb"}));
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(FrameTest, NewApplicationsCarryTheLibraryDriversWhenAllFourAreThere) {
    const std::filesystem::path library = dir / "library";
    std::filesystem::create_directory(library);
    const char* files[] = {"VGA_1024x768_Tile_Driver_With_Cursor.spin", "mouse.spin",
                           "numbers.spin", "Keyboard.spin"};
    // Only three of the four files at first; Keyboard.spin is left out.
    for (int i = 0; i < 3; ++i) {
        std::ofstream(library / files[i]) << "' real driver " << i << "\n";
    }
    {
        QSettings settings;
        ToolchainSettings toolchain = toolchain::ReadToolchainSettings(settings);
        toolchain.libraryFolder = library.string();
        toolchain::WriteToolchainSettings(settings, toolchain);
    }
    const std::u16string standIn = doc().objects[0]->code;

    Trigger(kFileNew);
    // With one file missing, the first object keeps the code it had, and the output's last line
    // names the missing file.
    EXPECT_EQ(doc().objects[0]->code, standIn);
    ASSERT_FALSE(frame().Output().Lines().isEmpty());
    EXPECT_TRUE(frame().Output().Lines().back().contains("stand-in"));
    EXPECT_TRUE(frame().Output().Lines().back().contains("Keyboard.spin"));

    std::ofstream(library / files[3]) << "' real driver 3\n";
    Trigger(kFileNew);
    for (int i = 0; i < 4; ++i) {
        // With all four present, object i takes file i's text with its newline made CRLF plus an
        // added CRLF, e.g. ' real driver 0 followed by two CRLFs.
        EXPECT_EQ(
            doc().objects[static_cast<std::size_t>(i)]->code,
            u"' real driver " + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"\r\n\r\n");
    }
    EXPECT_TRUE(frame().Output().Lines().back().contains(PathToQt(library)));
    // Loading the drivers doesn't mark the new document modified.
    EXPECT_FALSE(doc().IsModified());
}

}  // namespace
}  // namespace lumora::testing
