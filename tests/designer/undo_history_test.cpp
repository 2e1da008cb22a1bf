/*
 * Tests the designer's snapshot-based undo history. Each action is bracketed by Begin and End on
 * an UndoHistory, or run through EditSession::Apply. Undo and redo are judged by comparing the
 * serialized document bytes and the selected item's name before and after. The fixture clears its
 * history against its own document when constructed, so each test starts with no steps and with
 * that document as the saved state. The tests cover every kind of change, merging of consecutive
 * nudges, the modified mark, step and byte limits, dropped redo steps, labels, and restoring
 * snapshots that have duplicate names or truncated bytes.
 */
#include "designer/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "designer/edit_session.h"
#include "designer/undo_labels.h"
#include "designer/view_input.h"
#include "designer_test_support.h"
#include "model/document_serialize.h"
#include "properties/property_change.h"
#include "properties/property_set.h"
#include "properties/settings_rules.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

// Pairs the shared designer document with an UndoHistory that the tests drive directly; only the
// first test and the bitmap test go through an EditSession.
class UndoHistoryTest : public ::testing::Test, protected DesignerDocument {
  protected:
    // Clear takes the current document as the base state, so the first Begin/End pair records
    // against it and the untouched document counts as saved.
    UndoHistoryTest() { history.Clear(doc); }
    // One user action as the designer brackets it.
    bool Act(const std::function<void()>& change, std::u16string label = u"Edit",
             bool mergeable = false) {
        history.Begin(doc);
        change();
        // End reports whether a step was recorded. The tests read false as "nothing added", either
        // because the bytes did not change or because only an inner bracket closed. Passing
        // mergeable lets a step fold into the one before it.
        return history.End(doc, std::move(label), mergeable);
    }
    // Serialized bytes are the tests' measure of document state: equal bytes mean an undo or redo
    // restored it exactly.
    std::string Bytes() const { return SerializeDocument(doc); }
    // The label comes from the selected item's name and the Ctrl flag, and the step is mergeable.
    // Consecutive moves of one item therefore share a step, while a resize (Ctrl) or a different
    // item starts a new one.
    void Nudge(ArrowKey key, bool ctrl = false) {
        Act([&] { doc.NudgeSelection(key, ctrl); }, NudgeStepLabel(SelectedItemName(doc), ctrl),
            true);
    }

    UndoHistory history;
};

// Undo and redo through EditSession must report this full set, whatever the applied change
// returned. The first test checks this even for a change that returned Refresh::None.
constexpr Refresh kEverythingChanged =
    Refresh::Render | Refresh::RefillGrid | Refresh::Commands | Refresh::RebuildTree;

TEST_F(UndoHistoryTest, EveryKindOfChangeUndoesToTheBytesBeforeAndRedoesToTheBytesAfter) {
    // Each case runs its select and its change on a fresh document, so no case sees another's
    // edits.
    struct Case {
        const char* what;
        std::function<void(CLumoraDoc&)> select;  // the selection the change starts from
        std::function<void(CLumoraDoc&)> change;
    };
    const auto selectButton = [](CLumoraDoc& d) { d.SelectByName(u"Button1"); };
    const auto selectNumber = [](CLumoraDoc& d) { d.SelectByName(u"Number1"); };
    const auto selectForm = [](CLumoraDoc& d) { d.SelectByName(u"Form1"); };
    const auto selectBitmap = [](CLumoraDoc& d) { d.SelectByName(u"BitmapData1"); };
    const Case cases[] = {
        {"add each component type", selectForm,
         [](CLumoraDoc& d) {
             // Adds one component per AddTool value, counting from zero up to kAddToolCount minus
             // one.
             for (int tool = 0; tool < kAddToolCount; ++tool) {
                 d.AddComponent(static_cast<AddTool>(tool));
             }
         }},
        {"add a form", selectButton, [](CLumoraDoc& d) { d.AddForm(); }},
        {"add a bitmap", selectButton, [](CLumoraDoc& d) { d.AddBitmap(3, 2, 2); }},
        {"delete a component", selectButton, [](CLumoraDoc& d) { d.DeleteSelection(); }},
        {"delete a form",
         [](CLumoraDoc& d) {
             // The form to delete is created in the selection step, so it is already part of the
             // before bytes and only the deletion is recorded.
             d.AddForm();
             d.SelectByName(u"Form2");
         },
         [](CLumoraDoc& d) { d.DeleteSelection(); }},
        {"delete a bitmap",
         [](CLumoraDoc& d) {
             // As with the form case, the bitmap is created before the base state is taken, so the
             // step holds only DeleteCurrentBitmap.
             d.AddBitmap(1, 1, 1);
             d.SelectByName(u"BitmapData2");
         },
         [](CLumoraDoc& d) { d.DeleteCurrentBitmap(); }},
        {"move", selectButton, [](CLumoraDoc& d) { d.NudgeSelection(ArrowKey::Left, false); }},
        {"resize the form", selectForm,
         [](CLumoraDoc& d) { d.NudgeSelection(ArrowKey::Down, true); }},
        {"caption", selectButton,
         [](CLumoraDoc& d) { ChangeProperty(d, u"Caption", u"A much longer caption"); }},
        {"rename", selectButton, [](CLumoraDoc& d) { ChangeProperty(d, u"Name", u"ButtonOk"); }},
        {"value limit kept after the records", selectNumber,
         [](CLumoraDoc& d) { ChangeProperty(d, u"Max. Value", u"250"); }},
        {"settings dialog OK", selectForm,
         [](CLumoraDoc& d) {
             SettingsChoices choices = OpenSettings(d);
             choices.backgroundColor.selected = 3;
             ApplySettings(d, choices);
         }},
        {"colours", selectForm, [](CLumoraDoc& d) { d.appColors[2] ^= 0x00FC0000u; }},
        {"pixel toggle", selectBitmap,
         [](CLumoraDoc& d) {
             ViewState state;
             // A fresh ViewState holds no drag in progress, so this release on the selected bitmap
             // acts as a single pixel toggle.
             LeftButtonReleased(d, state, ContentPoint{10, 10});
         }},
        {"handler stub by double click", selectForm,
         [](CLumoraDoc& d) {
             ViewState state;
             // Release, double-click and release on the same tile is the event order of a double
             // click; that sequence is what creates the handler stub.
             LeftButtonReleased(d, state, DesignerDocument::Tile(27, 30));
             LeftButtonDoubleClicked(state);
             LeftButtonReleased(d, state, DesignerDocument::Tile(27, 30));
         }},
        {"handler code edited", selectForm,
         [](CLumoraDoc& d) { HandlerEditAccepted(d, d.customCode + u"\r\nPUB Extra\r\n"); }},
        {"objects changed", selectForm,
         [](CLumoraDoc& d) {
             // Appends an object directly to the document's object list, showing that objects are
             // part of the snapshot.
             auto object = std::make_unique<CLmObject>();
             object->name = u"extra";
             object->fileStem = u"Extra";
             d.objects.push_back(std::move(object));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerDocument fresh;
        CLumoraDoc& d = fresh.doc;
        EditSession session(d);
        c.select(d);
        // The flag is cleared before Reset so the pre-change state becomes the saved one, and undo
        // must come back to unmodified.
        d.SetModifiedFlag(false);
        // Reset after the select step makes the case's setup the base, so only the change itself
        // forms the step.
        session.Reset();
        const std::string before = SerializeDocument(d);
        const std::u16string selectedBefore(SelectedItemName(d));
        // Apply brackets the change as one step labelled Step.
        session.Apply(u"Step", [&] {
            c.change(d);
            return Refresh::None;
        });
        ASSERT_EQ(session.History().UndoSteps(), 1u);
        EXPECT_TRUE(d.IsModified());  // also where the change itself did not say so
        const std::string after = SerializeDocument(d);
        const std::u16string selectedAfter(SelectedItemName(d));
        // Stops a case whose change leaves the bytes identical, since every following comparison
        // would then prove nothing.
        ASSERT_NE(before, after);

        // Undo must give back the exact bytes, the selection and the unmodified mark, and must
        // leave nothing further to undo.
        ASSERT_EQ(session.Undo(), kEverythingChanged);
        EXPECT_EQ(SerializeDocument(d), before);
        EXPECT_EQ(SelectedItemName(d), selectedBefore);
        EXPECT_FALSE(d.IsModified());
        EXPECT_FALSE(session.History().CanUndo());
        // Redo must land on the after bytes and selection and mark the document modified again.
        ASSERT_EQ(session.Redo(), kEverythingChanged);
        EXPECT_EQ(SerializeDocument(d), after);
        EXPECT_EQ(SelectedItemName(d), selectedAfter);
        EXPECT_TRUE(d.IsModified());
        // After the round trip the document must also report ready.
        EXPECT_TRUE(d.ready);
    }
}

TEST_F(UndoHistoryTest, UndoRestoresTheBitmapViewAndRebuildsTheTree) {
    doc.SelectByName(u"BitmapData1");
    EditSession session(doc);
    session.Reset();
    // The change asks only for a repaint, yet undo must still include a tree rebuild.
    session.Apply(u"Add Bitmap", [&] {
        doc.AddBitmap(2, 2, 1);
        return Refresh::Repaint;
    });
    // Selecting Form1 after the step shows that undo brings back the selection held at Begin (the
    // bitmap view, with no current form), not the current one.
    doc.SelectByName(u"Form1");
    EXPECT_TRUE(Includes(session.Undo(), Refresh::RebuildTree));
    EXPECT_EQ(doc.currentForm, nullptr);
    ASSERT_NE(doc.currentBitmap, nullptr);
    EXPECT_EQ(doc.currentBitmap->name, u"BitmapData1");
}

TEST_F(UndoHistoryTest, NothingChangedLeavesNoStepAndNestedBracketsRecordOnce) {
    // A cancelled dialog, a selection, a nudge against a bound.
    EXPECT_FALSE(Act([] {}));
    EXPECT_FALSE(Act([&] { doc.SelectByName(u"Button1"); }));
    // Button1 is placed at left 1 and then Clear makes that the base state, so the following left
    // nudge meets the bound and leaves the bytes unchanged.
    Named(u"Button1").left = 1;
    history.Clear(doc);
    EXPECT_FALSE(Act([&] { doc.NudgeSelection(ArrowKey::Left, false); }));
    EXPECT_FALSE(history.CanUndo());

    // With an outer Begin open, the inner Act's End only closes the nested bracket and returns
    // false. The outer End then records the added form once, under the outer label.
    history.Begin(doc);
    EXPECT_FALSE(Act([&] { doc.AddForm(); }, u"inner"));
    EXPECT_FALSE(history.CanUndo());  // still inside the outer action
    EXPECT_TRUE(history.End(doc, u"outer"));
    EXPECT_EQ(history.UndoSteps(), 1u);
    EXPECT_EQ(history.UndoLabel(), u"outer");
}

TEST_F(UndoHistoryTest, ConsecutiveNudgesOfOneItemAreOneStep) {
    doc.SelectByName(u"Button1");
    const std::string start = Bytes();
    Nudge(ArrowKey::Right);
    Nudge(ArrowKey::Right);
    Nudge(ArrowKey::Down);
    // Right, Right and Down merge into one step because each is mergeable and carries the same
    // label.
    EXPECT_EQ(history.UndoSteps(), 1u);
    EXPECT_EQ(history.UndoLabel(), u"Move Button1");
    Nudge(ArrowKey::Right, true);  // a resize is another step
    Nudge(ArrowKey::Right, true);
    const std::string afterResize = Bytes();
    doc.SelectByName(u"Group1");
    Nudge(ArrowKey::Left);  // another item is another step
    // Three steps: the merged moves, the two merged resizes, and the Group1 move.
    EXPECT_EQ(history.UndoSteps(), 3u);
    EXPECT_EQ(history.UndoLabel(), u"Move Group1");

    // The first undo removes only the Group1 move and returns to the state after the resizes; two
    // more undos bring back the start.
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(Bytes(), afterResize);
    ASSERT_TRUE(history.Undo(doc));
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(Bytes(), start);
    // After an undo, the next nudge starts a step of its own.
    doc.SelectByName(u"Button1");
    // This nudge has the same label as the step that was undone, but it does not merge. It also
    // discards the three steps that could have been redone.
    Nudge(ArrowKey::Right);
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(Bytes(), start);
}

TEST_F(UndoHistoryTest, ModifiedMarkFollowsTheSavedState) {
    doc.SelectByName(u"Button1");
    Act([&] { doc.AddForm(); });
    Act([&] { doc.AddForm(); });
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);  // saved here
    // Undoing away from the saved step marks the document modified; only returning to that exact
    // step clears the mark again.
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(history.Redo(doc));
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_FALSE(doc.IsModified());

    // A nudge after the save is a new step, so undo stops at the saved state.
    doc.SelectByName(u"Form3");
    // Form3 is the later of the two forms added above.
    Nudge(ArrowKey::Down);
    doc.SetModifiedFlag(false);
    const std::string saved = Bytes();
    Nudge(ArrowKey::Down);
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(Bytes(), saved);
    EXPECT_FALSE(doc.IsModified());

    // Clear (New, Open) forgets everything; an unmodified document is the saved state.
    history.Clear(doc);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    Act([&] { doc.AddForm(); });
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(UndoHistoryTest, HistoryStaysWithinItsBounds) {
    // The byte bounds are set in multiples of one snapshot's cost, which makes the expected step
    // counts follow from them.
    const std::size_t snapshotCost = TakeSnapshot(doc).Cost();
    // With {5, 2^30} only the step count binds, so 5 of the 12 steps remain. With 3.5 snapshot
    // costs, three snapshots fit. With half a cost, no snapshot fits and no step is kept.
    struct Case {
        UndoLimits limits;
        std::size_t expectedSteps;
    } cases[] = {
        {{5, std::size_t{1} << 30}, 5},
        {{200, snapshotCost * 3 + snapshotCost / 2}, 3},
        {{200, snapshotCost / 2}, 0},  // a snapshot larger than the bound is not kept
    };
    for (const Case& c : cases) {
        DesignerDocument fresh;
        UndoHistory h(c.limits);
        h.Clear(fresh.doc);
        fresh.doc.SelectByName(u"Form1");
        for (int i = 0; i < 12; ++i) {
            h.Begin(fresh.doc);
            fresh.doc.customCode.append(u"x");
            h.End(fresh.doc, u"Type");
            // The limits must hold after every End, with undo and redo steps counted together
            // against maxSteps.
            EXPECT_LE(h.UndoSteps() + h.RedoSteps(), c.limits.maxSteps);
            EXPECT_LE(h.Bytes(), c.limits.maxBytes);
        }
        EXPECT_EQ(h.UndoSteps(), c.expectedSteps);
        std::size_t undone = 0;
        while (h.Undo(fresh.doc)) {
            ++undone;
            // While undoing, the test only requires the byte total to stay within twice maxBytes.
            EXPECT_LE(h.Bytes(), c.limits.maxBytes * 2);
        }
        EXPECT_EQ(undone, c.expectedSteps);
        // Each undo takes back at most one appended x, so the remaining length plus the undo count
        // must reach the twelve appends.
        EXPECT_EQ(fresh.doc.customCode.size() + undone >= 12, true);
    }
}

TEST_F(UndoHistoryTest, NewStepDropsWhatCouldBeRedoneAndLabelsNameTheStep) {
    doc.SelectByName(u"Form1");
    history.Begin(doc);
    doc.AddComponent(AddTool::Button);
    // CommandStepLabel derives the label from the command and the document after the change, so it
    // names the newly added item.
    history.End(doc, CommandStepLabel(180, u"Form1", doc));
    EXPECT_EQ(history.UndoLabel(), u"Add Button2");  // named after the new item
    EXPECT_EQ(UndoToolTip(history.UndoLabel()), u"Undo Add Button2");
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(history.RedoLabel(), u"Add Button2");
    // With nothing left to undo, the tooltip is the bare word Undo.
    EXPECT_EQ(UndoToolTip(history.UndoLabel()), u"Undo");
    // Recording a new step after an undo discards the redo step, and the redo label becomes empty.
    Act([&] { doc.AddForm(); });
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.RedoLabel(), u"");
}

TEST(UndoSnapshotTest, SelectionComesBackByPositionEvenWithDuplicateNames) {
    DesignerDocument d;
    d.doc.AddComponent(AddTool::Button);
    d.doc.currentComponent->name = u"Button1";  // a rename may repeat a name
    CLmComponent* second = d.doc.currentComponent;
    // The snapshot is taken with the second Button1 selected. Its name matches the first button's,
    // so the restore must find the selection by its place among the form's components.
    const DocumentSnapshot snapshot = TakeSnapshot(d.doc);
    d.doc.AddForm();
    ASSERT_TRUE(RestoreSnapshot(d.doc, snapshot));
    ASSERT_NE(d.doc.currentComponent, nullptr);
    EXPECT_NE(d.doc.currentComponent, second);                                   // a new object ...
    EXPECT_EQ(d.doc.currentComponent, d.doc.forms[0]->components.back().get());  // ... same place
}

TEST(UndoSnapshotTest, BytesThatDoNotLoadLeaveTheDocumentAsItWas) {
    DesignerDocument d;
    d.doc.SelectByName(u"Button1");
    const std::string before = SerializeDocument(d.doc);
    DocumentSnapshot bad = TakeSnapshot(d.doc);
    // Halving the bytes gives a snapshot that fails to load. RestoreSnapshot must report false and
    // leave the bytes and the selection unchanged.
    bad.bytes.resize(bad.bytes.size() / 2);
    EXPECT_FALSE(RestoreSnapshot(d.doc, bad));
    EXPECT_EQ(SerializeDocument(d.doc), before);
    EXPECT_EQ(SelectedItemName(d.doc), u"Button1");
}

}  // namespace
}  // namespace lumora
