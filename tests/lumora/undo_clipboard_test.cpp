/*
 * Drives the main frame as a user would, through command triggers, key shortcuts in the designer
 * view, typing into the property grid and mouse drags. It checks undo, redo and the clipboard by
 * comparing the whole serialized document before and after. UndoTip reads the Undo command's tool
 * tip, which names the step an undo would take back, so the tests also check how each step is
 * named. Copy puts a component on the system clipboard under a private MIME type together with
 * plain text. Paste refuses clipboard contents it cannot use, adding no undo step.
 */
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMimeData>

#include "designer/component_clipboard.h"
#include "frame_fixture.h"
#include "model/document_serialize.h"
#include "propertiespane/grid_test_support.h"
#include "propertiespane/properties_pane.h"
#include "view/lumora_view.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

class UndoClipboardTest : public FrameTest {
  protected:
    // Dereferences the cast without a check, so the fixture's central view must be the designer
    // view.
    designer::CLumoraView& view() {
        return *qobject_cast<designer::CLumoraView*>(frame().CentralView());
    }
    // Reaches the property grid through the properties pane's dock widget; both casts are
    // dereferenced unchecked.
    ui::PropertyGrid& grid() {
        return *qobject_cast<ui::PropertiesPane*>(frame().Pane(shell::kPropertiesPaneId)->widget())
                    ->Grid();
    }
    // Equality of two results from this function is how the tests prove that an undo restored
    // everything, not just the fields they look at.
    std::string Bytes() { return SerializeDocument(doc()); }
    // The shortcuts as a user presses them, in the designer view.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // Focuses the view first, so the key arrives at the view as a user's key press would.
        view().setFocus();
        QTest::keyClick(&view(), key, modifiers);
    }
    QString UndoTip() { return command(kEditUndo)->toolTip(); }
    // Returns the centre pixel of a 16-pixel tile; for example, Tile(27, 30) is (440, 488).
    static QPoint Tile(int column, int row) { return {column * 16 + 8, row * 16 + 8}; }
    // Searches only the first form's components and returns null when no component has the name,
    // which the tests use to check that one was removed.
    CLmComponent* Named(std::u16string_view name) {
        for (const auto& c : doc().forms[0]->components) {
            if (c->name == name) {
                return c.get();
            }
        }
        return nullptr;
    }
};

TEST_F(UndoClipboardTest, CtrlZTakesBackAnAddAPropertyChangeAndADrag) {
    // With no history, Undo is disabled and its tip carries no step name.
    EXPECT_FALSE(command(kEditUndo)->isEnabled());
    EXPECT_EQ(UndoTip(), "Undo");
    const std::string start = Bytes();

    Trigger(kAddButton);
    const std::string added = Bytes();
    EXPECT_TRUE(command(kEditUndo)->isEnabled());
    EXPECT_EQ(UndoTip(), "Undo Add Button2");
    Key(Qt::Key_Z);
    // Compared with == inside EXPECT_TRUE, so a failure reports no serialized bytes.
    EXPECT_TRUE(Bytes() == start);
    EXPECT_EQ(Named(u"Button2"), nullptr);
    // Undoing back to the starting state also clears the modified flag.
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(command(kEditRedo)->toolTip(), "Redo Add Button2");
    Key(Qt::Key_Y);
    EXPECT_TRUE(Bytes() == added);
    // Redo selects the re-added component again, and the grid shows it.
    EXPECT_EQ(doc().currentComponent, Named(u"Button2"));
    EXPECT_EQ(Shown(grid(), "Name"), "Button2");
    Key(Qt::Key_Backspace, Qt::AltModifier);  // the other Undo shortcut
    EXPECT_TRUE(Bytes() == start);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // the other Redo shortcut
    EXPECT_TRUE(Bytes() == added);

    // A property typed into the grid, named after the item it changed.
    doc().SelectByName(u"Button1");
    view().Perform(Refresh::RefillGrid);
    TypeInto(grid(), "Caption", "Press me");
    EXPECT_EQ(Named(u"Button1")->caption, u"Press me");
    EXPECT_EQ(UndoTip(), "Undo Change Caption of Button1");
    Key(Qt::Key_Z);
    EXPECT_EQ(Named(u"Button1")->caption, u"OK");
    EXPECT_EQ(Shown(grid(), "Caption"), "OK");
    EXPECT_TRUE(Bytes() == added);
    // A refused value leaves no step.
    TypeInto(grid(), "Text Color", "9");
    EXPECT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(UndoTip(), "Undo Add Button2");

    // A drag, one step however many tiles it passes.
    QWidget* port = view().viewport();
    // Pressing at tile 27, moving through tiles 28 to 31 and releasing at 31 moves the button four
    // tiles but makes a single Move step.
    const int left = Named(u"Button1")->left;
    QTest::mousePress(port, Qt::LeftButton, {}, Tile(27, 30));
    for (int column = 28; column <= 31; ++column) {
        // Each move carries LeftButton as a held button, as during a real drag, and goes straight
        // to the viewport.
        QMouseEvent move(QEvent::MouseMove, QPointF(Tile(column, 30)),
                         port->mapToGlobal(QPointF(Tile(column, 30))), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, Tile(31, 30));
    EXPECT_EQ(Named(u"Button1")->left, left + 4);
    // Command states and tips are refreshed before the tip is read.
    frame().Commands().UpdateAll();
    EXPECT_EQ(UndoTip(), "Undo Move Button1");
    Key(Qt::Key_Z);
    EXPECT_EQ(Named(u"Button1")->left, left);
    EXPECT_TRUE(Bytes() == added);
}

TEST_F(UndoClipboardTest, SavingMovesTheUnmodifiedStateAndNewClearsTheHistory) {
    Trigger(kAddForm);
    doc().SetModifiedFlag(false);  // as a save leaves it
    Trigger(kAddForm);
    // Undoing the second add returns to the state the save left, so both the document and the
    // window are unmodified.
    Key(Qt::Key_Z);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_FALSE(frame().isWindowModified());
    // Undoing past the save point marks the document modified again.
    Key(Qt::Key_Z);
    EXPECT_TRUE(doc().IsModified());
    // Answering No to the save question lets the new document start, and its history is empty.
    dialogs.saveAnswer = SaveAnswer::No;
    Trigger(kFileNew);
    EXPECT_FALSE(command(kEditUndo)->isEnabled());
    EXPECT_FALSE(command(kEditRedo)->isEnabled());
}

TEST_F(UndoClipboardTest, EachComponentTypeCopiesAndPastesThroughTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString mime = QString::fromLatin1(kComponentMimeType.data());
    // Relies on the add-component command ids running without gaps from kAddButton to
    // kAddNumberEdit.
    for (int id = kAddButton; id <= kAddNumberEdit; ++id) {
        SCOPED_TRACE(id);
        Trigger(id);
        // Copied by value, because currentComponent points at the pasted component after the
        // paste.
        const CLmComponent original = *doc().currentComponent;
        Trigger(kEditCopy);
        const QMimeData* data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat(mime));
        // The plain-text copy starts with the component's name and lists its properties.
        EXPECT_TRUE(clipboard->text().startsWith(ToQt(original.name)));
        EXPECT_TRUE(clipboard->text().contains("Object Type"));

        const std::string before = Bytes();
        Key(Qt::Key_V);
        const CLmComponent& pasted = *doc().currentComponent;
        EXPECT_NE(pasted.name, original.name);
        EXPECT_EQ(pasted.type, original.type);
        EXPECT_EQ(pasted.caption, original.caption);
        // A paste beside its original is offset by one in both left and top and gets a new name.
        EXPECT_EQ(pasted.left, original.left + 1);
        EXPECT_EQ(pasted.top, original.top + 1);
        EXPECT_EQ(Shown(grid(), "Name"), ToQt(pasted.name));
        EXPECT_EQ(UndoTip(), "Undo Paste " + ToQt(pasted.name));
        Key(Qt::Key_Z);
        // One undo removes the whole paste.
        EXPECT_TRUE(Bytes() == before);
    }
}

TEST_F(UndoClipboardTest, CutCopiesFirstAndUndoesSelectAllSelectsTheForm) {
    doc().SelectByName(u"Button1");
    const std::string before = Bytes();
    Trigger(kEditCut);
    EXPECT_EQ(Named(u"Button1"), nullptr);
    EXPECT_EQ(UndoTip(), "Undo Cut Button1");
    Trigger(kEditPaste);
    ASSERT_NE(doc().currentComponent, nullptr);
    EXPECT_EQ(doc().currentComponent->caption, u"OK");
    EXPECT_EQ(doc().currentComponent->left, 18);  // its original is gone: no offset
    // Two undos: the first takes back the paste, the second the cut.
    Key(Qt::Key_Z);
    Key(Qt::Key_Z);
    EXPECT_TRUE(Bytes() == before);

    // Select All leaves no current component; the grid shows the form, and Copy is disabled.
    Trigger(kEditSelectAll);
    EXPECT_EQ(doc().currentComponent, nullptr);
    EXPECT_EQ(Shown(grid(), "Name"), "Form1");
    EXPECT_FALSE(command(kEditCopy)->isEnabled());  // the form itself is not copied
}

TEST_F(UndoClipboardTest, ForeignOrDamagedClipboardDataIsRefusedCleanly) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string before = Bytes();
    clipboard->setText(QStringLiteral("plain words"));
    frame().Commands().UpdateAll();
    // Plain text alone is not component data, so Paste stays disabled.
    EXPECT_FALSE(command(kEditPaste)->isEnabled());  // nothing of ours to paste
    // setMimeData hands this object to the clipboard, which then owns it.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kComponentMimeType.data()),
                  QByteArray("LMC1\xff\xfe\xff", 7));
    clipboard->setMimeData(data);
    frame().Commands().UpdateAll();
    Trigger(kEditPaste);
    // Exactly one message, the document's bytes unchanged and no undo step.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], kUnusableClipMessage);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_FALSE(command(kEditUndo)->isEnabled());
}

}  // namespace
}  // namespace lumora::testing
