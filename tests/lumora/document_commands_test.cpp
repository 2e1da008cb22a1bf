/*
 * Tests the main frame's file commands through the scripted dialogs: New, Open, Save, Save As,
 * Close and Exit, the save-changes question with its three answers, and the window title and
 * modified mark that follow the document. It also covers opening a file that is not an
 * application, and the guard question Save asks before replacing a file that changed elsewhere, is
 * read-only or has other hard links. Further tests cover a path given at start, the recent files
 * across a relaunch, the application menu's order and print heading, and dropped files.
 * ScriptedDialogs fields set the answer the next question or path dialog gets, and its questions
 * and messages lists record what was shown.
 */
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <fstream>
#include <functional>

#include "designer/frame_texts.h"
#include "frame_fixture.h"
#include "model/text_encoding.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "shell/ribbon_bar.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

class DocumentCommandsTest : public FrameTest {
  protected:
    // Adds a form and refreshes the commands; the assertion makes sure later checks start from a
    // window showing the modified mark.
    void Modify() {
        doc().AddForm();
        frame().Commands().UpdateAll();
        ASSERT_TRUE(frame().isWindowModified());
    }
    // Save As through the command, using the path the scripted save dialog returns.
    std::filesystem::path SaveAs(const std::string& name) {
        dialogs.savePath = dir / name;
        Trigger(kFileSaveAs);
        return dir / name;
    }
};

TEST_F(DocumentCommandsTest, SaveAsThenOpenThroughTheCommands) {
    Modify();
    const auto path = SaveAs("Demo.lmd");
    EXPECT_TRUE(std::filesystem::exists(path));
    // The title keeps Qt's [*] placeholder, which shows a mark only while the window is modified.
    EXPECT_EQ(frame().windowTitle(), "Demo.lmd[*] - Lumora");
    EXPECT_FALSE(frame().isWindowModified());
    // The object tree's root is named after the file's base name.
    EXPECT_EQ(frame().ObjectTree().Tree()->topLevelItem(0)->text(0), "Demo Objects");

    int replaced = 0;
    QObject::connect(&frame(), &shell::MainFrame::documentReplaced, [&replaced] { ++replaced; });
    Trigger(kFileNew);
    EXPECT_EQ(doc().forms.size(), 1u);
    EXPECT_EQ(frame().windowTitle(), "Untitled[*] - Lumora");
    dialogs.openPath = path;
    Trigger(kFileOpen);
    EXPECT_EQ(doc().forms.size(), 2u);
    EXPECT_EQ(frame().windowTitle(), "Demo.lmd[*] - Lumora");
    // New and Open each replace the document, so the signal fires twice; nothing was modified
    // between them, so no question is asked.
    EXPECT_EQ(replaced, 2);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DocumentCommandsTest, SavePromptsThreeAnswers) {
    Modify();
    dialogs.saveAnswer = SaveAnswer::Cancel;
    Trigger(kFileNew);
    // Cancel keeps the document with its two forms after one question that names the untitled
    // document.
    EXPECT_EQ(doc().forms.size(), 2u);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], u"Save changes to Untitled?");

    dialogs.saveAnswer = SaveAnswer::Yes;
    dialogs.savePath = dir / "Answered.lmd";
    // Yes on an untitled document goes through Save As, so the file lands at the scripted path,
    // and then Close leaves a new one-form document.
    Trigger(kFileClose);
    EXPECT_TRUE(std::filesystem::exists(dir / "Answered.lmd"));
    EXPECT_EQ(doc().forms.size(), 1u);
    EXPECT_EQ(frame().windowTitle(), "Untitled[*] - Lumora");

    Modify();
    dialogs.saveAnswer = SaveAnswer::No;
    dialogs.openPath = dir / "Answered.lmd";
    Trigger(kFileOpen);
    EXPECT_EQ(doc().Title(), u"Answered.lmd");
    // The Cancel, the Yes and now this No make three questions in all.
    EXPECT_EQ(dialogs.questions.size(), 3u);
}

TEST_F(DocumentCommandsTest, ClosingTheWindowAsksAndCancelKeepsItOpen) {
    Modify();
    dialogs.saveAnswer = SaveAnswer::Cancel;
    // Both close() and Exit ask, and Cancel keeps the window open each time: two questions.
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    Trigger(kAppExit);
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(dialogs.questions.size(), 2u);
    dialogs.saveAnswer = SaveAnswer::No;
    EXPECT_TRUE(frame().close());
}

TEST_F(DocumentCommandsTest, AFileThatIsNotAnApplicationShowsTheMessageAndKeepsTheDocument) {
    SaveAs("Before.lmd");
    Modify();
    const std::size_t forms = doc().forms.size();
    const QString root = frame().ObjectTree().Tree()->topLevelItem(0)->text(0);
    // No to the save question lets Open go on and read the bad file.
    dialogs.saveAnswer = SaveAnswer::No;
    const auto bad = dir / "bad.lmd";
    std::ofstream(bad) << "definitely not an application";
    dialogs.openPath = bad;
    Trigger(kFileOpen);
    // The message joins a fixed heading with the reader's reason; the document, its modified mark,
    // the title and the tree root stay as they were.
    EXPECT_EQ(dialogs.messages,
              std::vector<std::u16string>{u"Unexpected file format.\n"
                                          u"a string of 100 characters exceeds the data left at "
                                          u"byte 1"});
    EXPECT_EQ(frame().windowTitle(), "Before.lmd[*] - Lumora");
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(doc().forms.size(), forms);
    EXPECT_EQ(frame().ObjectTree().Tree()->topLevelItem(0)->text(0), root);
}

// Save on a file that another program changed, or that is write-protected or hard-linked, asks
// first; Cancel leaves the file's bytes and the window's modified mark as they were.
TEST_F(DocumentCommandsTest, SaveAsksBeforeReplacingAFileItShouldNotSilently) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> hazard;
        std::u16string asked;
    } cases[] = {
        {"Changed.lmd",
         [](const fs::path& path) { std::ofstream(path, std::ios::app) << "edited elsewhere"; },
         u"' was changed by another program since it was opened or last saved.\n"
         u"Save anyway and replace those changes?"},
        {"ReadOnly.lmd", [](const fs::path& path) { fs::permissions(path, fs::perms::owner_read); },
         u"' is read-only.\nSave anyway?"},
        {"Linked.lmd",
         [](const fs::path& path) { fs::create_hard_link(path, path.string() + ".twin"); },
         u"' has other hard links; saving replaces this name only, and the others keep the old "
         u"contents.\nSave anyway?"},
    };
    for (const auto& c : cases) {
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (answer ? " yes" : " no"));
            // Each case and answer gets its own file, prefixed yes- or no-, so the read-only mode
            // or hard link from one pass doesn't carry into the next.
            const fs::path path = SaveAs(std::string(answer ? "yes-" : "no-") + c.name);
            c.hazard(path);
            const std::string before = ReadWholeFile(path);
            Modify();
            // Earlier questions are cleared so only this Save's questions are compared.
            dialogs.questions.clear();
            dialogs.saveAnywayAnswer = answer;

            Trigger(kFileSave);
            // Exactly one question: the file's full path in quotes, then the case's text; neither
            // answer leads to an error message.
            EXPECT_EQ(dialogs.questions,
                      std::vector<std::u16string>{u"'" + FromUtf8(path.string()) + c.asked});
            EXPECT_TRUE(dialogs.messages.empty());
            // No leaves the bytes unchanged and both modified marks set; yes writes the file and
            // clears them.
            EXPECT_EQ(ReadWholeFile(path) == before, !answer);
            EXPECT_EQ(frame().isWindowModified(), !answer);
            EXPECT_EQ(doc().IsModified(), !answer);
            // Only the hard-link case has a twin, and even after Save Anyway the twin keeps the
            // old bytes, since saving replaces this name only.
            if (fs::exists(path.string() + ".twin")) {
                EXPECT_EQ(ReadWholeFile(path.string() + ".twin"), before);
            }
        }
    }
}

// Closing the window with "Save changes? Yes" on a file changed elsewhere asks too, and Cancel
// keeps the window, the document and the other program's file.
TEST_F(DocumentCommandsTest, ClosingOnAFileChangedElsewhereAsksAndCancelKeepsEverything) {
    const auto path = SaveAs("Shared.lmd");
    Modify();
    std::ofstream(path, std::ios::binary) << "their version";
    dialogs.saveAnswer = SaveAnswer::Yes;
    dialogs.saveAnywayAnswer = false;
    // Two questions: save changes, answered Yes, then the guard, answered no, which cancels the
    // close and keeps the other program's bytes.
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(ReadWholeFile(path), "their version");
    EXPECT_TRUE(frame().isWindowModified());

    dialogs.saveAnywayAnswer = true;
    // With yes the close writes over the other version; reopening the file shows the two forms
    // that were saved.
    EXPECT_TRUE(frame().close());
    EXPECT_NE(ReadWholeFile(path), "their version");
    ASSERT_TRUE(doc().OnOpenDocument(path));
    EXPECT_EQ(doc().forms.size(), 2u);
}

TEST_F(DocumentCommandsTest, StartWithAPathOpensItAndAFailureLeavesANewApplication) {
    Modify();
    const auto path = SaveAs("Start.lmd");
    // Launch with one argument opens that file at start.
    Launch({PathToQt(path)});
    EXPECT_EQ(doc().Title(), u"Start.lmd");
    EXPECT_EQ(doc().forms.size(), 2u);

    // A missing path shows the failure message and leaves a new untitled document with one form.
    Launch({PathToQt(dir / "missing.lmd")});
    EXPECT_EQ(
        dialogs.messages.back(),
        u"Failed to open document.\n'" + (dir / "missing.lmd").u16string() + u"' does not exist.");
    EXPECT_EQ(doc().Title(), u"Untitled");
    EXPECT_EQ(doc().forms.size(), 1u);
}

TEST_F(DocumentCommandsTest, RecentFilesFillTheMenuAndPersist) {
    const auto one = SaveAs("One.lmd");
    const auto two = SaveAs("Two.lmd");
    // Emitting aboutToShow by hand runs what the menu does before it opens, which fills the recent
    // entries checked below.
    emit frame().findChild<QMenu*>("applicationMenu")->aboutToShow();
    EXPECT_TRUE(command(kFileMruFirst)->isEnabled());
    EXPECT_TRUE(command(kFileMruFirst + 1)->isEnabled());
    // Two files were saved, so only the first two entries are enabled.
    EXPECT_FALSE(command(kFileMruFirst + 2)->isEnabled());
    // After the relaunch the list is still there, newest first: Two.lmd is entry 0.
    CloseAndRelaunch();
    auto* recentMenu = frame().findChild<QMenu*>("recentMenu");
    ASSERT_NE(recentMenu, nullptr);
    emit frame().findChild<QMenu*>("applicationMenu")->aboutToShow();
    // Each entry names its folder too, and its tool tip the whole path.
    EXPECT_EQ(command(kFileMruFirst)->text(),
              ToQt(RecentFileMenuText(0, std::filesystem::canonical(two))));
    EXPECT_EQ(command(kFileMruFirst + 1)->text(),
              ToQt(RecentFileMenuText(1, std::filesystem::canonical(one))));
    // The first entry takes mnemonic &1, then the file name, two spaces and the folder in
    // parentheses.
    EXPECT_TRUE(command(kFileMruFirst)->text().startsWith("&1 Two.lmd  ("));
    EXPECT_EQ(command(kFileMruFirst)->toolTip(), PathToQt(std::filesystem::canonical(two)));
    EXPECT_FALSE(command(kFileMruFirst + 2)->isVisible());
    // Triggering the second entry opens One.lmd.
    Trigger(kFileMruFirst + 1);
    EXPECT_EQ(doc().Title(), u"One.lmd");
}

TEST_F(DocumentCommandsTest, ApplicationMenuHoldsTheFileCommandsInOrder) {
    QMenu* menu = frame().Ribbon().ApplicationButton()->menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // Separators are recorded as "-" so the expected order includes them.
    EXPECT_EQ(texts, (QStringList{"&New", "&Open...", "&Save", "Save &As...", "&Print", "-",
                                  "&Close", "Recent Documents", "-", "E&xit"}));
    auto* print = frame().findChild<QMenu*>("printMenu");
    QStringList printTexts;
    for (QAction* action : print->actions()) {
        if (!action->isSeparator()) {
            printTexts.append(action->text());
        }
    }
    EXPECT_EQ(printTexts, (QStringList{"Preview and print the document", "&Quick Print",
                                       "Print Pre&view", "Print Set&up"}));

    // The heading is shown whole.
    print->popup(QPoint(10, 10));
    // Popped up so the menu is laid out; the checks below fail if the heading is narrower than its
    // text and would be cut off.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(print));
    auto* heading = print->findChild<QLabel*>("printHeading");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->isVisible());
    EXPECT_GE(heading->width(), heading->sizeHint().width());
    EXPECT_GE(heading->contentsRect().width(),
              heading->fontMetrics().horizontalAdvance(heading->text()));
    print->close();
}

TEST_F(DocumentCommandsTest, ADroppedDocumentIsOpened) {
    Modify();
    const auto path = SaveAs("Dropped.lmd");
    Trigger(kFileNew);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(PathToQt(path))});
    // The drag enter must be accepted before a drop follows; the drop is then sent straight after
    // it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &drop);
    // Pending events are processed before the checks in case the drop's handling is queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc().Title(), u"Dropped.lmd");
    EXPECT_EQ(doc().forms.size(), 2u);

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Starts out not accepted so the check sees only the frame's own decision, which refuses a
    // .png.
    refused.setAccepted(false);
    QApplication::sendEvent(&frame(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
}  // namespace lumora::testing
