#include "designer/edit_session.h"

#include <gtest/gtest.h>

#include "designer_test_support.h"
#include "model/document_serialize.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

constexpr Refresh kEverything = Refresh::Render | Refresh::RefillGrid | Refresh::Commands;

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

}  // namespace
}  // namespace lumora
