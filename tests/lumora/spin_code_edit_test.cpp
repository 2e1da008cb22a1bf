/*
 * Tests the Spin code edit dialog and the SpinCodeEditor seam that opens it. CodeEditTest opens a
 * shown dialog on given code, with RecordingMessages to capture messages and a FakeLauncher that
 * writes into a ScratchDir. The tests drive keys and signals, then check the editor's text, the
 * caret, the function list, the highlighting, the find bar and the code handed back. The editor
 * shows LF line ends and hides the byte-order mark, while Code() and the error places work in the
 * text as given, so several tests check the mapping between the two. The seam tests run the dialog
 * through an opened hook and queue their clicks so they land inside its loop.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/qt_text.h"
#include "model/new_application.h"
#include "recording_messages.h"
#include "test_files.h"
#include "toolchain/code_edit.h"
#include "toolchain/prop_tool_file.h"
#include "toolchain/prop_tool_launcher.h"
#include "toolchain/spin_code_edit_dialog.h"
#include "toolchain/spin_code_editor.h"
#include "toolchain/spin_highlighter.h"

namespace lumora::testing {
namespace {

using toolchain::CSpinCodeEditDlg;

// Records what would have been opened; writes into the test's own directory.
class FakeLauncher : public toolchain::PropToolLauncher {
  public:
    // The directory is fixed when the launcher is made; a test can pass a path that is not a
    // directory so that writing the file fails.
    explicit FakeLauncher(std::filesystem::path directory) : directory_(std::move(directory)) {}
    std::filesystem::path Directory() override { return directory_; }
    // Records each launch, and returns desktopHasProgram so a test can make the launch fail.
    bool Open(const std::filesystem::path& file) override {
        opened.push_back(file);
        return desktopHasProgram;
    }
    bool desktopHasProgram = true;
    std::vector<std::filesystem::path> opened;

  private:
    std::filesystem::path directory_;
};

struct CodeEditTest : ::testing::Test {
    // The dialog is shown and exposed before it is returned, so focus checks and scrolling to the
    // asked-for method work on a laid-out window.
    std::unique_ptr<CSpinCodeEditDlg> Open(const std::u16string& code,
                                           const std::u16string& method = {},
                                           const QString& fontFile = {}) {
        auto dialog =
            std::make_unique<CSpinCodeEditDlg>(code, method, fontFile, &messages, launcher);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // A position in the editor's document, where each line end counts as one character.
    static int Caret(const CSpinCodeEditDlg& dialog) {
        return dialog.Edit()->textCursor().position();
    }
    static QString EditText(const CSpinCodeEditDlg& dialog) { return dialog.Edit()->toPlainText(); }

    // Field order matters: launcher is built from dir, so dir must be declared first.
    ScratchDir dir;
    RecordingMessages messages;
    FakeLauncher launcher{dir / "private"};
};

TEST_F(CodeEditTest, TabTypesFiveSpacesAndTabStopsAreFiveCharactersApart) {
    auto dialog = Open(u"PUB A\r\nx\r\n");
    EXPECT_EQ(dialog->windowTitle(), "Spin Code Edit");
    QTextCursor cursor = dialog->Edit()->textCursor();
    cursor.setPosition(6);  // start of "x"
    dialog->Edit()->setTextCursor(cursor);
    QTest::keyClick(dialog->Edit(), Qt::Key_Tab);
    EXPECT_EQ(EditText(*dialog), "PUB A\n     x\n");
    // 6 plus the five spaces typed gives 11.
    EXPECT_EQ(Caret(*dialog), 11);
    EXPECT_TRUE(dialog->Edit()->hasFocus());  // the key did not move the focus either

    const QFontMetricsF metrics(dialog->Edit()->font());
    EXPECT_DOUBLE_EQ(dialog->Edit()->tabStopDistance(),
                     5 * metrics.horizontalAdvance(QLatin1Char(' ')));
    // Measured, not QFontInfo::fixedPitch(): fontconfig leaves the spacing of some monospaced
    // fonts (Debian's Noto Sans Mono) unset, and Qt then calls them proportional.
    for (const char wide : {'W', 'm', '@'}) {
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(wide)),
                         metrics.horizontalAdvance(QLatin1Char('i')))
            << wide;
    }
    EXPECT_FALSE(dialog->UsesFontFile());
    // Code() turns the LF line ends back into CR LF, even after an edit.
    EXPECT_EQ(dialog->Code(), u"PUB A\r\n     x\r\n");
}

TEST_F(CodeEditTest, TheFunctionListJumpsAndFollowsTheCaret) {
    const std::u16string code(DefaultCustomCode());
    auto dialog = Open(code);
    QComboBox* list = dialog->FunctionList();
    // DefaultCustomCode holds two methods, and the list shows them in text order.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "OnAppStarting");
    EXPECT_EQ(list->itemText(1), "IdleProcess");

    emit list->activated(1);
    // Block 4 is the IdleProcess header, and the jump lands at the start of the line after it,
    // block 5.
    const QTextBlock header = dialog->Edit()->document()->findBlockByNumber(4);
    ASSERT_TRUE(header.text().startsWith("PUB IdleProcess"));
    EXPECT_EQ(Caret(*dialog), header.next().position());
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 5);
    EXPECT_TRUE(dialog->Edit()->hasFocus());
    EXPECT_EQ(list->currentIndex(), 1);

    // Moving the caret into the first method's body shows that method in the list.
    QTextCursor cursor(dialog->Edit()->document()->findBlockByNumber(2));
    dialog->Edit()->setTextCursor(cursor);
    EXPECT_EQ(list->currentIndex(), 0);
    dialog->Edit()->moveCursor(QTextCursor::Start);
    EXPECT_EQ(list->currentIndex(), -1);  // the comment line before any method

    // A method typed in is listed at once, and a jump lands after its header.
    dialog->Edit()->moveCursor(QTextCursor::End);
    // The name is listed as "Added", without the " | t" that follows it in the header.
    dialog->Edit()->insertPlainText("PRI Added | t\nbody\n");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Added");
    EXPECT_EQ(list->currentIndex(), 2);
    emit list->activated(0);
    // Block 2 is the line after the OnAppStarting header.
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 2);
    emit list->activated(2);
    EXPECT_EQ(dialog->Edit()->textCursor().block().text(), "body");
}

TEST_F(CodeEditTest, TheMethodAskedForIsShownFirst) {
    std::u16string code(DefaultCustomCode());
    for (int i = 0; i < 80; ++i) {
        code.append(u"' filler\r\n");
    }
    // 80 filler lines come before the header, so showing it needs the view to scroll.
    code.append(u"\r\nPUB OnButton1\r\n\r\n");
    for (int i = 0; i < 80; ++i) {
        code.append(u"' after\r\n");
    }
    auto dialog = Open(code, u"OnButton1");
    const QTextBlock first =
        dialog->Edit()->document()->findBlockByNumber(dialog->Edit()->FirstVisibleLine());
    EXPECT_EQ(first.text(), "PUB OnButton1");
    // The caret sits at the start of the line below the header.
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), first.blockNumber() + 1);
    EXPECT_EQ(dialog->Edit()->textCursor().positionInBlock(), 0);
    EXPECT_EQ(dialog->FunctionList()->currentText(), "OnButton1");

    // Near the end the text cannot scroll further: the header is as high as it goes.
    std::u16string tail(DefaultCustomCode());
    for (int i = 0; i < 80; ++i) {
        tail.append(u"' filler\r\n");
    }
    tail.append(u"\r\nPUB OnButton1\r\n\r\n");
    auto last = Open(tail, u"OnButton1");
    // The text ends with the header, an empty line and the empty block after the last line end, so
    // the header is the third block from the end.
    const int header = last->Edit()->document()->blockCount() - 3;
    ASSERT_EQ(last->Edit()->document()->findBlockByNumber(header).text(), "PUB OnButton1");
    EXPECT_EQ(last->Edit()->FirstVisibleLine(),
              std::min(header, last->Edit()->verticalScrollBar()->maximum()));
    EXPECT_GT(last->Edit()->FirstVisibleLine(), 0);
    EXPECT_EQ(last->Edit()->textCursor().blockNumber(), header + 1);

    // A name in no header: the caret goes just after its first occurrence.
    auto other = Open(u"PUB A\r\n  filler\r\n", u"fill");
    // "PUB A" and its line end make 6, two spaces make 2, and "fill" makes 4, so the caret lands
    // at 12, just after the match.
    EXPECT_EQ(Caret(*other), 6 + 2 + 4);
    // A name nowhere: the text stays at its start.
    auto none = Open(u"PUB A\r\n", u"Missing");
    EXPECT_EQ(Caret(*none), 0);
    EXPECT_EQ(none->Edit()->verticalScrollBar()->value(), 0);
}

// The format the highlighter gave the character at a position of a block.
QTextCharFormat FormatAt(const QTextBlock& block, int position) {
    // Scans the ranges the highlighter set on the block's layout and returns the one that covers
    // the position. An uncovered character gets a default format with no foreground.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (position >= range.start && position < range.start + range.length) {
            return range.format;
        }
    }
    return {};
}

TEST_F(CodeEditTest, HighlightingMarksKeywordsCommentsAndStrings) {
    auto dialog = Open(
        u"PUB Start | i\r\n"
        u"  repeat i from 0 to $1F ' count\r\n"
        u"  s := string(\"PUB not a header\")\r\n"
        u"{ a block comment\r\n"
        u"  repeat inside it }\r\n"
        u"  mov t, #%1010 wc\r\n");
    const auto& highlighter = dialog->Highlighter();
    QTextDocument* doc = dialog->Edit()->document();
    auto colour = [&](SpinTokenKind kind) {
        return highlighter.FormatFor(kind).foreground().color();
    };
    auto colourAt = [&](int line, const QString& text) {
        const QTextBlock block = doc->findBlockByNumber(line);
        const int at = block.text().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        return FormatAt(block, at).foreground().color();
    };
    // The colours must differ, or the comment checks below could pass on keywords.
    ASSERT_NE(colour(SpinTokenKind::Keyword), colour(SpinTokenKind::Comment));
    EXPECT_EQ(colourAt(0, "PUB"), colour(SpinTokenKind::BlockKeyword));
    // Position 4 is the name after PUB, which the highlighter leaves unformatted.
    EXPECT_FALSE(FormatAt(doc->findBlockByNumber(0), 4).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(colourAt(1, "repeat"), colour(SpinTokenKind::Keyword));
    EXPECT_EQ(colourAt(1, "$1F"), colour(SpinTokenKind::Number));
    EXPECT_EQ(colourAt(1, "count"), colour(SpinTokenKind::Comment));
    // Text inside a string is coloured as a string, even when it reads like a header.
    EXPECT_EQ(colourAt(2, "PUB not"), colour(SpinTokenKind::String));
    EXPECT_EQ(colourAt(3, "block"), colour(SpinTokenKind::Comment));
    EXPECT_EQ(colourAt(4, "repeat"), colour(SpinTokenKind::Comment));  // still in the comment
    EXPECT_EQ(colourAt(5, "mov"), colour(SpinTokenKind::Pasm));
    EXPECT_EQ(colourAt(5, "%1010"), colour(SpinTokenKind::Number));
    EXPECT_TRUE(FormatAt(doc->findBlockByNumber(3), 2).fontItalic());

    // Closing the comment early re-colours the lines after it.
    QTextCursor cursor(doc->findBlockByNumber(3));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" }");
    EXPECT_EQ(colourAt(4, "repeat"), colour(SpinTokenKind::Keyword));
}

TEST_F(CodeEditTest, CodeComesBackWithItsLineEndsAndMark) {
    // Untouched: exactly as given, even with line ends the editor does not keep.
    const std::u16string mixed = u"\uFEFFPUB A\nx\r\n";
    auto same = Open(mixed);
    // Unedited, the code comes back unchanged, mixed line ends and byte-order mark included.
    EXPECT_EQ(same->Code(), mixed);
    // Edited: CR LF everywhere and the byte-order mark still first.
    same->Edit()->moveCursor(QTextCursor::End);
    same->Edit()->insertPlainText("y");
    // After an edit, every line end becomes CR LF and the mark is put back first.
    EXPECT_EQ(same->Code(), u"\uFEFFPUB A\r\nx\r\ny");
    EXPECT_FALSE(same->Edit()->toPlainText().startsWith(QChar(0xFEFF)));
}

TEST_F(CodeEditTest, EditWithPropToolWritesThePrivateFileAndStaysOpen) {
    auto dialog = Open(u"\uFEFFPUB A\r\n");
    dialog->Edit()->moveCursor(QTextCursor::End);
    dialog->Edit()->insertPlainText("  b");
    QTest::mouseClick(dialog->PropToolButton(), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              u"Lumora will now try to launch the Prop Tool to edit this code.  It may take a "
              u"few seconds to start.");
    const std::filesystem::path file = dir / "private" / "LumoraCode.spin";
    ASSERT_EQ(launcher.opened, std::vector<std::filesystem::path>{file});
    // The file holds ten UTF-16 characters, low byte first, with no byte-order mark: "PUB A", CR
    // LF, two spaces and "b", 20 bytes in all.
    EXPECT_EQ(ReadWholeFile(file), std::string("P\0U\0B\0 \0A\0\r\0\n\0 \0 \0b\0", 20));
    EXPECT_TRUE(dialog->isVisible());

    // A place that cannot take the file: said so, nothing launched.
    std::ofstream(dir / "blocked") << "a file, not a directory";
    FakeLauncher blocked(dir / "blocked");
    CSpinCodeEditDlg other(u"x", {}, {}, &messages, blocked);
    other.EditWithPropTool();
    EXPECT_TRUE(blocked.opened.empty());
    EXPECT_EQ(messages.shown.back(), u"Failed to write LumoraCode.spin for the Prop Tool.");
}

TEST_F(CodeEditTest, WithoutADesktopProgramTheFilesPlaceIsToldAndTheEditorOffered) {
    launcher.desktopHasProgram = false;
    auto dialog = Open(u"PUB A\r\n");
    std::vector<std::u16string> asked;
    bool answer = false;
    dialog->SetQuestionAsker([&](std::u16string_view question) {
        asked.emplace_back(question);
        return answer;
    });
    const std::filesystem::path file = dir / "private" / "LumoraCode.spin";
    dialog->EditWithPropTool();
    // When the launch fails, the dialog asks the question built for the path of the written file.
    EXPECT_EQ(asked, std::vector<std::u16string>{NoSpinProgramQuestion(file)});
    // No: the file is left to the user, and the bar says where it is.
    EXPECT_TRUE(dialog->InfoBar()->isVisible());
    EXPECT_TRUE(dialog->InfoBar()->text().endsWith(PathToQt(file)));
    EXPECT_TRUE(dialog->isVisible());

    answer = true;
    dialog->InfoBar()->hide();
    dialog->EditWithPropTool();
    EXPECT_EQ(asked.size(), 2u);
    // Answering yes leaves the info bar hidden, which the test did by hand, and puts focus back in
    // the editor.
    EXPECT_FALSE(dialog->InfoBar()->isVisible());
    EXPECT_TRUE(dialog->Edit()->hasFocus());

    // With a desktop program nothing is asked.
    launcher.desktopHasProgram = true;
    dialog->EditWithPropTool();
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(CodeEditTest, APlaceIsSelectedAcrossLineEndsAndF4VisitsTheBuildsErrors) {
    // The places count the text as given: a byte-order mark and CR LF line ends.
    const std::u16string code = u"\uFEFFPUB A\r\n  first\r\nPUB B\r\n  second\r\n";
    const auto placeOf = [&](std::u16string_view text, std::u16string note) {
        designer::CodePlace place;
        // Offsets are found in the given text, so they include the byte-order mark and both
        // characters of each CR LF.
        place.selectionStart = code.find(text);
        place.selectionLength = text.size();
        place.note = std::move(note);
        return place;
    };
    auto dialog = Open(code);
    designer::CodePlace shown = placeOf(u"second", u"an error");
    shown.readOnly = true;
    shown.title = u"MyApp.spin (generated, read only)";
    dialog->ShowPlace(shown);
    // Although the place is given in offsets of the raw text, the editor selects exactly "second".
    EXPECT_EQ(dialog->Edit()->textCursor().selectedText(), "second");
    EXPECT_TRUE(dialog->Edit()->isReadOnly());
    // The place's title follows the dialog's own title after " - ".
    EXPECT_EQ(dialog->windowTitle(), "Spin Code Edit - MyApp.spin (generated, read only)");
    EXPECT_EQ(dialog->InfoBar()->text(), "an error");

    // F4 goes to the next error after the caret, in the text's order, and wraps round.
    dialog->SetErrorPlaces({placeOf(u"second", u"two"), placeOf(u"first", u"one")});
    dialog->Edit()->moveCursor(QTextCursor::Start);
    // From the start of the text, F4 selects "first", then "second", then wraps round to "first".
    for (const char* expected : {"first", "second", "first"}) {
        QTest::keyClick(dialog->Edit(), Qt::Key_F4);
        EXPECT_EQ(dialog->Edit()->textCursor().selectedText(), expected);
    }
    // The info bar shows the note of the place just selected.
    EXPECT_EQ(dialog->InfoBar()->text(), "one");

    dialog->SetErrorPlaces({});
    EXPECT_FALSE(dialog->GoToNextError());
    // An empty list makes F4 find nothing and say so.
    EXPECT_EQ(dialog->InfoBar()->text(), "The last build found no error in this text.");
    // Nothing was edited: the text comes back as given.
    EXPECT_EQ(dialog->Code(), code);
}

TEST_F(CodeEditTest, FindIgnoresCaseAndWrapsAndGoToLineMovesTheCaret) {
    auto dialog = Open(u"PUB A\r\n  Repeat\r\nPUB B\r\n  repeat\r\n");
    QTest::keyClick(dialog->Edit(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(dialog->FindBar()->isVisible());
    EXPECT_TRUE(dialog->FindField()->hasFocus());
    // The search ignores case, so "REPEAT" matches both "Repeat" and "repeat".
    QTest::keyClicks(dialog->FindField(), "REPEAT");
    // Return in the find field searches instead of pressing the dialog's default button.
    QTest::keyClick(dialog->FindField(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());  // Return searched; it did not press OK
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 1);
    EXPECT_TRUE(dialog->FindNext());
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 3);
    EXPECT_TRUE(dialog->FindNext());  // wrapped to the first again
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 1);
    dialog->FindField()->setText("absent");
    // A failed search leaves the caret where it was.
    EXPECT_FALSE(dialog->FindNext());
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 1);
    QTest::keyClick(dialog->FindField(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());  // Escape closed the find bar, not the dialog
    EXPECT_FALSE(dialog->FindBar()->isVisible());

    dialog->GoToLine(3);
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 2);
    EXPECT_EQ(dialog->Edit()->textCursor().positionInBlock(), 0);
    dialog->GoToLine(99);
    // A line past the end goes to the last block, the empty one after the final line end.
    EXPECT_EQ(dialog->Edit()->textCursor().blockNumber(), 4);
}

TEST_F(CodeEditTest, TabAndShiftTabShiftSelectedLinesAsOneStepAndCtrlYRedoes) {
    auto dialog = Open(u"PUB A\r\n  x := 1\r\n  y := 2\r\nPUB B\r\n");
    toolchain::CLmEdit* edit = dialog->Edit();
    QTextCursor cursor(edit->document()->findBlockByNumber(1));
    // The selection runs from the start of block 1 to 3 characters into block 2, so it spans two
    // lines.
    cursor.setPosition(edit->document()->findBlockByNumber(2).position() + 3,
                       QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    QTest::keyClick(edit, Qt::Key_Tab);
    // Each selected line gains five spaces, so the two spaces before x and y become seven.
    EXPECT_EQ(EditText(*dialog), "PUB A\n       x := 1\n       y := 2\nPUB B\n");
    // The shifted lines stay selected, so a second Tab shifts them again.
    EXPECT_EQ(edit->textCursor().selectedText(),
              QString("       x := 1") + QChar::ParagraphSeparator + "       y := 2");
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    // The first Shift+Tab takes away five spaces and the second takes the two that remain, so it
    // removes no more than a line has.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(EditText(*dialog), "PUB A\nx := 1\ny := 2\nPUB B\n");

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // Each shift is undone as one step, for both lines together.
    EXPECT_EQ(EditText(*dialog), "PUB A\n  x := 1\n  y := 2\nPUB B\n");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditText(*dialog), "PUB A\n       x := 1\n       y := 2\nPUB B\n");
    // Ctrl+Y redoes the last undone shift.
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(EditText(*dialog), "PUB A\n  x := 1\n  y := 2\nPUB B\n");

    // Within one line Tab still types five spaces in place of the selection.
    cursor = QTextCursor(edit->document()->findBlockByNumber(3));
    // This selection covers "PUB" within one line.
    cursor.setPosition(cursor.position() + 3, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Five spaces replace "PUB", leaving six spaces before B.
    EXPECT_EQ(edit->document()->findBlockByNumber(3).text(), "      B");
}

TEST_F(CodeEditTest, FindSaysWhenNothingIsFoundAndWhenItWrapped) {
    auto dialog = Open(u"PUB A\r\n  repeat\r\nPUB B\r\n");
    dialog->ShowFindBar();
    dialog->FindField()->setText("repeat");
    // The first match is found without passing the end, so the status stays empty.
    EXPECT_TRUE(dialog->FindNext());
    EXPECT_EQ(dialog->FindStatus()->text(), "");
    // There is only one match, so the next search passes the end and wraps.
    EXPECT_TRUE(dialog->FindNext());
    EXPECT_EQ(dialog->FindStatus()->text(), "Passed the end; went on from the start.");
    // Searching backwards from that match passes the start instead.
    EXPECT_TRUE(dialog->FindNext(true));
    EXPECT_EQ(dialog->FindStatus()->text(), "Passed the start; went on from the end.");
    dialog->FindField()->setText("absent");
    QTest::keyClick(dialog->FindField(), Qt::Key_Return);
    EXPECT_EQ(dialog->FindStatus()->text(), "Not found");
    EXPECT_TRUE(dialog->FindStatus()->isVisible());
}

TEST_F(CodeEditTest, CancelAsksBeforeDiscardingChanges) {
    auto dialog = Open(u"PUB A\r\n");
    int asked = 0;
    bool discard = false;
    // The question receives the parent widget; its answer decides whether the edits are thrown
    // away.
    dialog->SetDiscardQuestion([&](QWidget*) {
        ++asked;
        return discard;
    });
    // Unchanged text closes without a question.
    dialog->reject();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(dialog->isVisible());

    dialog->show();
    dialog->Edit()->moveCursor(QTextCursor::End);
    // From here the text differs from what was given.
    QTest::keyClicks(dialog->Edit(), "x");
    auto* cancel = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    cancel->click();
    EXPECT_EQ(asked, 1);
    // Cancel asked, got no, and kept the dialog open with the edit.
    EXPECT_TRUE(dialog->isVisible());  // kept, with the edit
    EXPECT_EQ(EditText(*dialog), "PUB A\nx");
    // Escape goes through the same question as Cancel.
    QTest::keyClick(dialog->Edit(), Qt::Key_Escape);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(dialog->isVisible());
    discard = true;
    cancel->click();
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CodeEditTest, AFontFileIsUsedWhenItLoads) {
    const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    // A missing file and a file that is not a font both leave the built-in font in use.
    auto missing = Open(u"x", {}, (dir / "none.ttf").string().c_str());
    EXPECT_FALSE(missing->UsesFontFile());
    std::ofstream(dir / "junk.ttf") << "not a font";
    auto junk = Open(u"x", {}, (dir / "junk.ttf").string().c_str());
    EXPECT_FALSE(junk->UsesFontFile());
    // The test stops here on systems without this font file.
    if (!QFileInfo::exists(dejaVu)) {
        GTEST_SKIP() << "no font file to load";
    }
    auto font = Open(u"x", {}, dejaVu);
    EXPECT_TRUE(font->UsesFontFile());
    EXPECT_EQ(font->Edit()->font().family(), "DejaVu Sans Mono");
    // A loaded font file is used at 18 pixels.
    EXPECT_EQ(font->Edit()->font().pixelSize(), 18);
}

TEST_F(CodeEditTest, TheEditorSeamGivesTextBackOnlyOnOk) {
    toolchain::SpinCodeEditor editor([this]() -> UserMessages* { return &messages; });
    editor.SetPropToolLauncher(&launcher);
    bool cancel = false;
    // The hook runs once for each opened dialog. It answers yes to discarding, then queues the
    // typing and the button click for the dialog's event loop.
    editor.SetOpenedHook([&cancel](CSpinCodeEditDlg& dialog) {
        dialog.SetDiscardQuestion([](QWidget*) { return true; });
        // cancel is copied when the dialog opens, so changing it before the second Edit call takes
        // effect on that call.
        QTimer::singleShot(0, &dialog, [&dialog, cancel] {
            dialog.Edit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(dialog.Edit(), "beep");
            auto* box = dialog.findChild<QDialogButtonBox*>();
            box->button(cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)->click();
        });
    });
    const std::u16string code = u"PUB OnButton1\r\n";
    // OK hands back the text with the typed word.
    EXPECT_EQ(editor.Edit(nullptr, code, u"OnButton1"), u"PUB OnButton1\r\nbeep");
    cancel = true;
    // Cancel gives no text.
    EXPECT_EQ(editor.Edit(nullptr, code, u"OnButton1"), std::nullopt);
}

// The build's errors reach the editor of the text they lie in, and no other; a place opened
// read only gives no text back, even on OK.
TEST_F(CodeEditTest, TheEditorSeamOffersEachTextItsOwnErrors) {
    // An opened hook below records whether F4 finds an error, then queues accept, which closes the
    // dialog with OK.
    toolchain::SpinCodeEditor editor([this]() -> UserMessages* { return &messages; });
    editor.SetPropToolLauncher(&launcher);
    const std::u16string custom = u"PUB A\r\n  oops\r\n";
    const std::u16string object = u"PUB B\r\n";
    designer::CodePlace place;
    place.selectionStart = custom.find(u"oops");
    place.selectionLength = 4;
    // The build error is tied to the custom text, so only a dialog opened on that text finds it.
    editor.SetBuildErrors({{custom, place}});
    QString selected;
    bool found = false;
    editor.SetOpenedHook([&](CSpinCodeEditDlg& dialog) {
        found = dialog.GoToNextError();
        selected = dialog.Edit()->textCursor().selectedText();
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
    EXPECT_EQ(editor.Edit(nullptr, custom, {}), custom);
    EXPECT_TRUE(found);
    EXPECT_EQ(selected, "oops");
    // The object text has no error attached, so F4 finds nothing in it.
    EXPECT_EQ(editor.Edit(nullptr, object, {}), object);
    EXPECT_FALSE(found);

    place.readOnly = true;
    // A place opened read only gives no text back, even though the hook accepts the dialog.
    EXPECT_EQ(editor.EditAt(nullptr, custom, place), std::nullopt);
    // The dialog opened at the place still selects the error's text.
    EXPECT_EQ(selected, "oops");
}

}  // namespace
}  // namespace lumora::testing
