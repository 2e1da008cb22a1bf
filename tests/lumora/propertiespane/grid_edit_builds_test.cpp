/*
 * Measures how often a single grid edit rebuilds the pane's property set and refills the grid, for
 * accepted, refused and clamping edits. The pane is built with a callback that counts each call
 * before delegating to BuildPropertySet, and a signal spy on gridFilled counts refills. Both
 * counts start after the initial fill, so only the edit itself is measured.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "grid_test_support.h"
#include "model/records.h"
#include "propertiespane/properties_pane.h"

namespace lumora {
namespace {

using testing::Shown;
using testing::TypeInto;

// A pane whose property sets are counted as they are built.
struct CountingFixture : ::testing::Test {
    CountingFixture()
        : pane(doc, nullptr, [this](const CLumoraDoc& d) {
              ++builds;
              return BuildPropertySet(d);
          }) {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        // Sized and shown so the grid's tree is on screen when its editors are opened by key.
        pane.resize(300, 500);
        pane.show();
    }
    ui::PropertyGrid& grid() { return *pane.Grid(); }

    CLumoraDoc doc;
    testing::RecordingMessages messages;
    int builds = 0;
    // Declared after doc and builds, which the builder lambda and the constructor use, because
    // members are built in declaration order.
    ui::PropertiesPane pane;
};

struct EditCase {
    const char* name;
    AddTool tool;
    QString entry;
    QString text;
    int builds;
    int fills;
    QString shownAfter;  // what the entry shows once the edit is done
};

// Refused and non-numeric entries must build nothing and keep the old text, which an empty
// shownAfter expresses.
const EditCase kEdits[] = {
    {"accepted caption", AddTool::Button, "Caption", "Go", 1, 0, "Go"},
    {"accepted rename", AddTool::Button, "Name", "ButtonGo", 1, 0, "ButtonGo"},
    {"accepted flag", AddTool::CheckBox, "Value", "True", 1, 0, "True"},
    {"rejected value", AddTool::Button, "Top", "999", 0, 0, ""},
    {"not a number", AddTool::Button, "Top", "abc", 0, 0, ""},
    // The refill is the one build: the clamped value shows without a second one.
    {"limit that refills", AddTool::NumberEdit, "Max. Value", "50", 1, 1, "50"},
};

TEST_F(CountingFixture, AGridEditBuildsItsPropertySetAtMostOnce) {
    for (const EditCase& c : kEdits) {
        // Each case adds a fresh component on Form1, so cases do not share a selection.
        doc.SelectByName(u"Form1");
        doc.AddComponent(c.tool);
        // A value of 80 under a maximum of 100, so lowering the maximum to 50 forces the value
        // down, read back afterwards from Init. Value.
        if (c.tool == AddTool::NumberEdit) {
            doc.currentComponent->value = 80;
            doc.currentComponent->maxValue = 100;
        }
        pane.FillPropertyGrid();
        const QString before = Shown(grid(), c.entry);
        QSignalSpy fills(&pane, &ui::PropertiesPane::gridFilled);
        // Reset after the fill above, so the fill does not count as one of the edit's builds.
        builds = 0;

        if (c.entry == "Value") {
            // A Boolean entry is chosen from its list, not typed.
            auto* list = qobject_cast<QComboBox*>(testing::OpenEditor(grid(), c.entry));
            ASSERT_NE(list, nullptr) << c.name;
            const int index = list->findText(c.text);
            list->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it
            // is emitted by hand to commit the choice.
            emit list->activated(index);
        } else {
            TypeInto(grid(), c.entry, c.text);
        }

        EXPECT_EQ(builds, c.builds) << c.name;
        EXPECT_EQ(fills.count(), c.fills) << c.name;
        // An empty shownAfter means the entry must still show what it showed before the edit.
        EXPECT_EQ(Shown(grid(), c.entry), c.shownAfter.isEmpty() ? before : c.shownAfter) << c.name;
        if (c.fills > 0) {
            EXPECT_EQ(Shown(grid(), "Init. Value"), "50") << c.name;
        }
    }
}

}  // namespace
}  // namespace lumora
