#include <gtest/gtest.h>

#include <QStringList>

#include "app/document_controller.h"
#include "designer/edit_session.h"
#include "model/document.h"
#include "model/new_application.h"

namespace lumora {
namespace {

// A controller with every pane's signal written down in the order it came.
struct ControllerFixture : ::testing::Test {
    ControllerFixture() {
        StartNewApplication(doc);
        using C = app::DocumentController;
        QObject::connect(&controller, &C::viewRefreshRequested, [this](Refresh refresh) {
            heard.append(QStringLiteral("view %1").arg(static_cast<int>(refresh)));
        });
        QObject::connect(&controller, &C::objectTreeRefreshRequested, [this](bool rebuild) {
            heard.append(rebuild ? QStringLiteral("tree rebuild")
                                 : QStringLiteral("tree highlight"));
            // What the tree would show as selected when it is rebuilt or highlighted.
            selectedAtTree.append(doc.currentComponent != nullptr);
        });
        QObject::connect(&controller, &C::gridRefillRequested,
                         [this] { heard.append(QStringLiteral("grid")); });
        QObject::connect(&controller, &C::commandStatesRequested,
                         [this] { heard.append(QStringLiteral("commands")); });
        QObject::connect(&controller, &C::documentReplaced,
                         [this] { heard.append(QStringLiteral("replaced")); });
    }

    CLumoraDoc doc;
    EditSession editing{doc};
    app::DocumentController controller{doc, editing};
    QStringList heard;
    QList<bool> selectedAtTree;
};

TEST_F(ControllerFixture, EachPaneHearsOfARefreshOnceInAFixedOrder) {
    const struct {
        Refresh refresh;
        QStringList expected;
    } cases[] = {
        {Refresh::Render | Refresh::RefillGrid | Refresh::RebuildTree | Refresh::Commands,
         {"view 29", "tree rebuild", "grid", "commands"}},
        {Refresh::Repaint | Refresh::RefillGrid, {"view 6", "tree highlight", "grid", "commands"}},
        {Refresh::Render, {"view 1", "commands"}},
        {Refresh::RebuildTree, {"view 16", "tree rebuild", "commands"}},
        // Commands are asked again even when the refresh names nothing else.
        {Refresh::None, {"view 0", "commands"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        controller.Perform(c.refresh);
        EXPECT_EQ(heard, c.expected) << static_cast<int>(c.refresh);
    }
}

TEST_F(ControllerFixture, ANewDocumentIsShownOnceWithItsFormSelectedAndNothingToUndo) {
    editing.Apply(u"Add Form2", [this] {
        doc.AddForm();
        return Refresh::Render;
    });
    doc.SelectByName(u"Button1");
    ASSERT_TRUE(editing.History().CanUndo());
    heard.clear();
    controller.ShowNewDocument();
    // The tree is built while the last component is current, so that it opens with the
    // form's components in sight; the rest see the form selected.
    EXPECT_EQ(heard, (QStringList{"tree rebuild", "replaced", "view 13", "tree highlight", "grid",
                                  "commands"}));
    EXPECT_EQ(selectedAtTree, (QList<bool>{true, false}));
    EXPECT_EQ(doc.currentComponent, nullptr);
    EXPECT_FALSE(editing.History().CanUndo());
}

}  // namespace
}  // namespace lumora
