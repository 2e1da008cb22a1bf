/*
 * Tests the application objects dialog and the add/edit object dialog against a document freshly
 * set up as a new application. The fixture builds each objects dialog over the document, a
 * scripted code editor and a seams struct whose entry prompt records what it was shown and returns
 * a scripted answer, and whose library folder comes from a fixture field read at call time.
 * Messages go to a recorder attached to the document, and the modified flag is cleared first, so
 * each test can check the list order, the three labels, the messages and the document's state
 * after clicking the dialog's buttons by id.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "model/document.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"
#include "toolchain/object_add_dialog.h"
#include "toolchain/objects_dialog.h"
#include "view/handler_code_editor.h"

namespace lumora::testing {
namespace {

using toolchain::CLmObjectAddDlg;
using toolchain::CLmObjectsDlg;

// Code editor that records each code text and handler name it is given and returns the scripted
// answer; an empty answer leaves the object's code untouched, as a cancelled edit does.
class ScriptedCodeEditor : public designer::HandlerCodeEditor {
  public:
    std::optional<std::u16string> Edit(QWidget*, const std::u16string& code,
                                       const std::u16string& handler) override {
        opened.push_back(code);
        handlers.push_back(handler);
        return answer;
    }
    std::vector<std::u16string> opened;
    std::vector<std::u16string> handlers;
    std::optional<std::u16string> answer;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // Binary and truncating, so the bytes land exactly as given, newlines included; the temporary
    // stream closes at the end of the statement, so the file is complete before the dialog reads
    // it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct ObjectsDialogTest : ::testing::Test {
    // Setting up the new application leaves the document modified, so the flag is cleared and any
    // later IsModified() comes from the dialog.
    ObjectsDialogTest() {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        doc.SetModifiedFlag(false);
    }

    toolchain::ObjectsDialogSeams Seams() {
        toolchain::ObjectsDialogSeams seams;
        // Records the entry the dialog asks about and returns the scripted answer; an empty
        // optional acts as the user cancelling.
        seams.askEntry = [this](QWidget*, const ObjectEntry& entry,
                                UserMessages&) -> std::optional<ObjectEntry> {
            asked.push_back(entry);
            return answer;
        };
        // Returns the field's value at the time of the call, so a test can set the library folder
        // after the dialog is open.
        seams.libraryFolder = [this] { return library; };
        return seams;
    }
    std::unique_ptr<CLmObjectsDlg> Open() {
        return std::make_unique<CLmObjectsDlg>(doc, editor, Seams());
    }
    // The list's texts in row order.
    static QStringList Entries(const CLmObjectsDlg& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.List()->count(); ++i) {
            names.append(dialog.List()->item(i)->text());
        }
        return names;
    }
    // Reads the labels by control id in the order name, required, filename, matching texts such as
    // "Name: vga".
    static QStringList Labels(const CLmObjectsDlg& dialog) {
        return {dialog.Label(1017)->text(), dialog.Label(1016)->text(), dialog.Label(1015)->text()};
    }
    // occurrence counts down over matching rows: with 1, the first match sees 1 == 0 fail and
    // leaves 0, so the second match is chosen. A missing entry is a non-fatal failure.
    void Select(CLmObjectsDlg& dialog, const QString& name, int occurrence = 0) {
        for (int i = 0; i < dialog.List()->count(); ++i) {
            if (dialog.List()->item(i)->text() == name && occurrence-- == 0) {
                dialog.List()->setCurrentRow(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
    std::u16string PathText(const std::string& name) {
        // The scratch path as UTF-16, the form the document's file names take.
        return std::filesystem::path(dir / name).u16string();
    }

    CLumoraDoc doc;
    RecordingMessages messages;
    ScriptedCodeEditor editor;
    ScratchDir dir;
    // Empty until a test sets it.
    std::filesystem::path library;
    std::vector<ObjectEntry> asked;
    // Answer for the entry prompt; empty means cancelled.
    std::optional<ObjectEntry> answer;
};

TEST_F(ObjectsDialogTest, OpensOnTheDocumentsObjectsWithTheFirstSelected) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Edit Application Objects");
    // A new application holds four objects, listed in this order with the first row current.
    EXPECT_EQ(Entries(*dialog), (QStringList{"vga", "mouse", "num", "kb"}));
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    EXPECT_EQ(Labels(*dialog), (QStringList{"Name: vga", "Required:  Yes",
                                            "Filename: VGA_1024x768_Tile_Driver_With_Cursor"}));
    const QStringList captions = {"Add Object", "Rename Object", "View/Edit Code", "Reload Object",
                                  "Remove Object"};
    // The button control ids, paired by position with the captions above.
    const int ids[] = {1011, 1018, 1012, 1014, 1013};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(dialog->Button(ids[i]), nullptr) << ids[i];
        EXPECT_EQ(dialog->Button(ids[i])->text(), captions[i]);
    }
    // Selecting another row refreshes all three labels.
    Select(*dialog, "kb");
    EXPECT_EQ(Labels(*dialog), (QStringList{"Name: kb", "Required:  Yes", "Filename: Keyboard"}));
}

TEST_F(ObjectsDialogTest, AMouseClickOnAnEntryShowsItsLabels) {
    auto dialog = Open();
    dialog->show();
    // The window must be exposed before visualItemRect gives a usable position for a real click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QListWidget* list = dialog->List();
    for (const QString name : {"num", "mouse"}) {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
        EXPECT_EQ(list->currentItem(), found[0]);
        EXPECT_EQ(dialog->Label(1017)->text(), "Name: " + name);
        EXPECT_EQ(dialog->Label(1016)->text(), "Required:  Yes");
        // Every object shows some file name after the label's colon.
        EXPECT_FALSE(dialog->Label(1015)->text().endsWith(": ")) << name.toStdString();
    }
}

TEST_F(ObjectsDialogTest, AddedObjectsGoInAlphabeticallyAndMarkTheDocument) {
    WriteFile(dir / "Servo.spin", "PUB Move\n");
    auto dialog = Open();
    answer = ObjectEntry{u"servo", PathText("Servo.spin")};
    // The add prompt opens with an empty name and file name.
    dialog->Button(1011)->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].name.empty() && asked[0].fileName.empty());
    // The new object's entry goes to the top and becomes current, while the document appends it as
    // its fifth object.
    EXPECT_EQ(Entries(*dialog), (QStringList{"servo", "vga", "mouse", "num", "kb"}));
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    // A user object shows "No " with a trailing space.
    EXPECT_EQ(Labels(*dialog)[1], "Required:  No ");
    ASSERT_EQ(doc.objects.size(), 5u);
    // The file's "\n" becomes "\r\n" and a further "\r\n" is added, so "PUB Move\n" is stored as
    // "PUB Move\r\n\r\n".
    EXPECT_EQ(doc.objects.back()->code, u"PUB Move\r\n\r\n");
    EXPECT_TRUE(doc.IsModified());

    // A second object of the same name is accepted; its entry shows the later object.
    WriteFile(dir / "Other.spin", "x");
    answer = ObjectEntry{u"servo", PathText("Other.spin")};
    dialog->Button(1011)->click();
    EXPECT_EQ(Entries(*dialog), (QStringList{"servo", "servo", "vga", "mouse", "num", "kb"}));
    // The first of the two "servo" entries shows Other.spin, the object added last.
    Select(*dialog, "servo", 0);
    EXPECT_EQ(Labels(*dialog)[2],
              QString::fromStdU16String(u"Filename: " + PathText("Other.spin")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ObjectsDialogTest, CancelledOrUnreadableAddsChangeNothing) {
    auto dialog = Open();
    // A cancelled prompt changes nothing and shows no message; only the missing file below reports
    // one.
    answer.reset();
    dialog->Button(1011)->click();
    answer = ObjectEntry{u"ghost", PathText("missing.spin")};
    dialog->Button(1011)->click();
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Failed to open given filename."});
    EXPECT_EQ(Entries(*dialog), (QStringList{"vga", "mouse", "num", "kb"}));
    EXPECT_EQ(doc.objects.size(), 4u);
    // Neither attempt touched the object list or the modified flag.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ObjectsDialogTest, RenameKeepsTheFileAndMovesTheEntry) {
    auto dialog = Open();
    Select(*dialog, "mouse");
    answer = ObjectEntry{u"mouse", u"ignored"};
    // Rename asks with the current name in both fields; the answer's file name is not used.
    dialog->Button(1018)->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, u"mouse");
    EXPECT_EQ(asked[0].fileName, u"mouse");
    EXPECT_TRUE(messages.shown.empty());  // the same name: nothing to do
    EXPECT_FALSE(doc.IsModified());

    answer = ObjectEntry{u"pointer", u"ignored"};
    dialog->Button(1018)->click();
    // The renamed entry moves to the top of the list, while the document keeps it at index 1 with
    // its file name and stem unchanged.
    EXPECT_EQ(Entries(*dialog), (QStringList{"pointer", "vga", "num", "kb"}));
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Object Name Changed"});
    EXPECT_EQ(doc.objects[1]->name, u"pointer");
    EXPECT_EQ(doc.objects[1]->fileName, u"mouse");
    EXPECT_EQ(doc.objects[1]->fileStem, u"mouse");
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ObjectsDialogTest, RemoveRefusesDriversAndTakesUserObjects) {
    WriteFile(dir / "Servo.spin", "x");
    auto dialog = Open();
    // The required first object is refused with a message and the document stays unmodified.
    dialog->Button(1013)->click();  // vga is selected
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{
                                  u"This is a GUI required resource and connot be removed."});
    EXPECT_EQ(doc.objects.size(), 4u);
    EXPECT_FALSE(doc.IsModified());

    answer = ObjectEntry{u"servo", PathText("Servo.spin")};
    dialog->Button(1011)->click();
    // The add marked the document; clearing the flag shows that the removal marks it again.
    doc.SetModifiedFlag(false);
    Select(*dialog, "servo");
    dialog->Button(1013)->click();
    // Removing the user object restores the original four entries and selects row 0.
    EXPECT_EQ(Entries(*dialog), (QStringList{"vga", "mouse", "num", "kb"}));
    EXPECT_EQ(doc.objects.size(), 4u);
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ObjectsDialogTest, WithoutASelectionTheActionsAskForOne) {
    auto dialog = Open();
    // With no row selected, each of the four buttons only shows the same request, without
    // prompting or opening the editor.
    dialog->List()->clearSelection();
    for (int id : {1018, 1012, 1014, 1013}) {
        dialog->Button(id)->click();
    }
    EXPECT_EQ(messages.shown, std::vector<std::u16string>(4, u"Select object from list."));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(editor.opened.empty());
}

TEST_F(ObjectsDialogTest, ViewEditCodeReplacesTheCodeOnlyOnOk) {
    auto dialog = Open();
    Select(*dialog, "num");
    const std::u16string before = doc.objects[2]->code;
    // The editor receives the object's current code and an empty handler name; the empty answer
    // leaves the code as it was.
    dialog->Button(1012)->click();
    ASSERT_EQ(editor.opened.size(), 1u);
    EXPECT_EQ(editor.opened[0], before);
    EXPECT_EQ(editor.handlers[0], u"");
    EXPECT_EQ(doc.objects[2]->code, before);
    EXPECT_FALSE(doc.IsModified());

    editor.answer = u"PUB dec(value)\r\n";
    // A returned text replaces the code and marks the document.
    dialog->Button(1012)->click();
    EXPECT_EQ(doc.objects[2]->code, u"PUB dec(value)\r\n");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ObjectsDialogTest, ReloadReadsAChangedFileAndTakesRealDriversFromTheLibrary) {
    WriteFile(dir / "Servo.spin", "PUB Old\n");
    auto dialog = Open();
    answer = ObjectEntry{u"servo", PathText("Servo.spin")};
    dialog->Button(1011)->click();
    // Rewriting the file after the add checks that reload reads it again, applying the same
    // newline conversion.
    WriteFile(dir / "Servo.spin", "PUB New\n");
    doc.SetModifiedFlag(false);
    Select(*dialog, "servo");
    dialog->Button(1014)->click();
    EXPECT_EQ(doc.objects.back()->code, u"PUB New\r\n\r\n");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.shown.empty());

    // A driver: its stem in the library folder; without the file nothing changes.
    Select(*dialog, "kb");
    const std::u16string standIn = doc.objects[3]->code;
    doc.SetModifiedFlag(false);
    // The library folder exists but lacks the file, so the reload fails with a message and leaves
    // the code and flag alone.
    library = dir / "library";
    std::filesystem::create_directory(library);
    dialog->Button(1014)->click();
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Failed to open given filename."});
    EXPECT_EQ(doc.objects[3]->code, standIn);
    EXPECT_FALSE(doc.IsModified());
    // kb's Filename label shows "Keyboard", so reload looks for Keyboard.spin in the library
    // folder; the object keeps its name.
    WriteFile(library / "Keyboard.spin", "PUB start(d, c)\n");
    dialog->Button(1014)->click();
    EXPECT_EQ(doc.objects[3]->code, u"PUB start(d, c)\r\n\r\n");
    EXPECT_EQ(Labels(*dialog)[0], "Name: kb");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ObjectsDialogTest, LibraryDriversAreOfferedOnlyWhileTheyCanReplaceTheStandIns) {
    library = dir / "library";
    std::filesystem::create_directory(library);
    // Three of the four file names the drivers use; the fourth, Keyboard, is written only later.
    const char* const stems[] = {"VGA_1024x768_Tile_Driver_With_Cursor", "mouse", "numbers"};
    for (const char* stem : stems) {
        WriteFile(library / (std::string(stem) + ".spin"), "PUB start ' real\n");
    }
    QPushButton* use = nullptr;
    {
        // One of the four is missing: nothing to offer.
        auto dialog = Open();
        use = dialog->Button(1019);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->text(), "Use the library's drivers");
        EXPECT_TRUE(use->isHidden());
    }
    WriteFile(library / "Keyboard.spin", "PUB start ' real\n");
    auto dialog = Open();
    use = dialog->Button(1019);
    // With all four files present the button shows, and one click replaces the code of every
    // object in the document.
    EXPECT_FALSE(use->isHidden());
    use->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(doc.IsModified());
    for (const auto& object : doc.objects) {
        EXPECT_EQ(object->code, u"PUB start ' real\r\n\r\n") << ToUtf8(object->name);
    }
    // Replaced: the offer goes.
    EXPECT_TRUE(use->isHidden());
}

TEST(ObjectAddDialog, OkNeedsANameAndAFileAndBrowseFillsTheName) {
    RecordingMessages messages;
    QString initialSeen;
    QString chosen = QStringLiteral("/home/u/lib/Servo.SPIN");
    // Records the initial path it is given and returns the chosen path; an empty choice acts as a
    // cancelled browse.
    auto browse = [&](QWidget*, const QString& initial) {
        initialSeen = initial;
        return chosen;
    };
    CLmObjectAddDlg dialog({}, browse, &messages);
    EXPECT_EQ(dialog.windowTitle(), "Add/Edit Spin Object");
    EXPECT_EQ(dialog.BrowseButton()->text(), "Browse for Object");
    dialog.show();
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // Ok checks the name first, then the file name, and keeps the dialog open with a message for
    // each failure.
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown.back(), u"Objects require a name.");
    dialog.NameField()->setText("servo");
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown.back(), u"A filename must be provided.");

    // A name already typed stays; an empty one takes the file's title.
    dialog.FileField()->setText("old.spin");
    dialog.BrowseButton()->click();
    // Browse starts from the file field's text and keeps a name the user already typed.
    EXPECT_EQ(initialSeen, "old.spin");
    EXPECT_EQ(dialog.NameField()->text(), "servo");
    EXPECT_EQ(dialog.FileField()->text(), chosen);
    dialog.NameField()->clear();
    dialog.BrowseButton()->click();
    // With the name empty, the name becomes the chosen file's base name with case kept:
    // "Servo.SPIN" gives "Servo".
    EXPECT_EQ(dialog.NameField()->text(), "Servo");
    chosen.clear();  // cancelled: the fields stay
    dialog.BrowseButton()->click();
    // A cancelled browse leaves the earlier choice in the file field.
    EXPECT_EQ(dialog.FileField()->text(), "/home/u/lib/Servo.SPIN");

    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Entry().name, u"Servo");
    // Only the two validation messages were shown; the accepted entry carries the name filled in
    // by browsing.
    EXPECT_EQ(messages.shown.size(), 2u);
}

}  // namespace
}  // namespace lumora::testing
