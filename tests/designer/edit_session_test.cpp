#include "designer/edit_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "designer_test_support.h"
#include "model/document_serialize.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

constexpr Refresh kEverything =
    Refresh::Render | Refresh::RefillGrid | Refresh::Commands | Refresh::RebuildTree;

TEST(EditSessionTest, EachChangeUndoAndRedoAnswersWithItsRefresh) {
    DesignerDocument fixture;
    CLumoraDoc& doc = fixture.doc;
    EditSession session(doc);
    EXPECT_EQ(session.Reset(), kEverything);
    EXPECT_EQ(session.Undo(), Refresh::None);  // nothing to undo yet
    EXPECT_EQ(session.Redo(), Refresh::None);

    const std::string before = SerializeDocument(doc);
    const Refresh added = session.Apply(u"Add Form2", [&] {
        doc.AddForm();
        return Refresh::Render | Refresh::RefillGrid;
    });
    EXPECT_EQ(added, kEverything);
    EXPECT_EQ(session.History().UndoLabel(), u"Add Form2");

    // A change that changes nothing still asks for the command states, and leaves no step.
    EXPECT_EQ(session.Apply(u"Nothing", [] { return Refresh::None; }), Refresh::Commands);
    EXPECT_EQ(session.History().UndoSteps(), 1u);

    EXPECT_EQ(session.Undo(), kEverything);
    EXPECT_EQ(SerializeDocument(doc), before);
    EXPECT_EQ(session.Redo(), kEverything);
    EXPECT_NE(SerializeDocument(doc), before);
}

TEST(EditSessionTest, BeginAndEndBracketAnActionOfSeveralCalls) {
    DesignerDocument fixture;
    CLumoraDoc& doc = fixture.doc;
    EditSession session(doc);
    session.Reset();
    doc.SelectByName(u"Button1");
    session.Begin();
    EXPECT_TRUE(session.InAction());
    doc.NudgeSelection(ArrowKey::Right, false);
    doc.NudgeSelection(ArrowKey::Right, false);
    EXPECT_EQ(session.End(u"Move Button1", true), Refresh::Commands);
    EXPECT_FALSE(session.InAction());
    EXPECT_EQ(session.History().UndoSteps(), 1u);
    const auto nudge = [&] {
        doc.NudgeSelection(ArrowKey::Right, false);
        return Refresh::Render;
    };
    // The same label, mergeable, grows that step; without mergeable it is a step of its own.
    EXPECT_EQ(session.Apply(u"Move Button1", nudge, true), Refresh::Render | Refresh::Commands);
    EXPECT_EQ(session.History().UndoSteps(), 1u);
    session.Apply(u"Move Button1", nudge);
    EXPECT_EQ(session.History().UndoSteps(), 2u);
}

// The Object View is rebuilt when what it lists changes, whoever made the change, and only
// then: a new selection moves its highlight, a move or a colour changes nothing it shows.
TEST(EditSessionTest, AsksForATreeRebuildExactlyWhenAnItemIsAddedDeletedOrRenamed) {
    const struct {
        const char* name;
        std::function<void(CLumoraDoc&)> change;
        bool rebuild;
    } cases[] = {
        {"add a form", [](CLumoraDoc& d) { d.AddForm(); }, true},
        {"add a component", [](CLumoraDoc& d) { d.AddComponent(AddTool::CheckBox); }, true},
        {"add a bitmap", [](CLumoraDoc& d) { d.AddBitmap(1, 1, 1); }, true},
        {"delete a component",
         [](CLumoraDoc& d) {
             d.SelectByName(u"Text1");
             d.DeleteSelection();
         },
         true},
        {"rename a form", [](CLumoraDoc& d) { d.forms[0]->name = u"FormMain"; }, true},
        {"rename the application", [](CLumoraDoc& d) { d.appName = u"Robot"; }, true},
        {"select another item", [](CLumoraDoc& d) { d.SelectByName(u"BitmapData1"); }, false},
        {"move a component",
         [](CLumoraDoc& d) {
             d.SelectByName(u"Button1");
             d.NudgeSelection(ArrowKey::Down, false);
         },
         false},
        {"change a caption", [](CLumoraDoc& d) { d.forms[0]->caption = u"Main"; }, false},
        {"refused delete of the main form",
         [](CLumoraDoc& d) {
             d.SelectByName(u"Form1");
             d.DeleteSelection();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesignerDocument fixture;
        EditSession session(fixture.doc);
        session.Reset();
        const Refresh applied = session.Apply(u"Edit", [&] {
            c.change(fixture.doc);
            return Refresh::None;
        });
        EXPECT_EQ(Includes(applied, Refresh::RebuildTree), c.rebuild);
        // The same change as an action of several calls.
        DesignerDocument bracketed;
        EditSession second(bracketed.doc);
        second.Begin();
        second.Begin();  // nested: the outer bracket decides
        c.change(bracketed.doc);
        EXPECT_EQ(second.End(u"Edit"), Refresh::Commands);
        EXPECT_EQ(Includes(second.End(u"Edit"), Refresh::RebuildTree), c.rebuild);
    }
}

}  // namespace
}  // namespace lumora
