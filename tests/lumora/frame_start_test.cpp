/*
 * Checks the designer window as a user first meets it and how its looks, panes and bars answer
 * their commands. Each test runs on a fresh FrameTest launch with cleared settings; tests that
 * need a restart call CloseAndRelaunch or Launch and read back what the earlier run stored. The
 * checks go through the frame's command actions, docks and status panes and through Qt's own
 * widgets, clicking real buttons where a user would.
 */
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>

#include "frame_fixture.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "shell/caption_bar.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

TEST_F(FrameTest, FirstStartShowsBlueStyleThreePanesAndCheckedToggles) {
    // 215 is the look a first start must use; the loop checks it alone among the look commands is
    // checked and that every look can be chosen.
    EXPECT_EQ(frame().ApplicationLook(), 215);
    for (int id = kLookFirst; id <= kLookLast; ++id) {
        EXPECT_EQ(command(id)->isChecked(), id == 215) << id;
        EXPECT_TRUE(command(id)->isEnabled()) << id;
    }
    // All three panes start shown and docked, on the left, right and bottom sides checked below.
    for (int pane : {shell::kObjectViewPaneId, shell::kOutputPaneId, shell::kPropertiesPaneId}) {
        EXPECT_TRUE(frame().Pane(pane)->isVisible()) << pane;
        EXPECT_FALSE(frame().Pane(pane)->isFloating()) << pane;
    }
    EXPECT_EQ(frame().dockWidgetArea(frame().Pane(shell::kObjectViewPaneId)),
              Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame().dockWidgetArea(frame().Pane(shell::kPropertiesPaneId)),
              Qt::RightDockWidgetArea);
    EXPECT_EQ(frame().dockWidgetArea(frame().Pane(shell::kOutputPaneId)), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame().Pane(shell::kObjectViewPaneId)->windowTitle(), "Object View");
    EXPECT_EQ(frame().Pane(shell::kPropertiesPaneId)->windowTitle(), "Properties");
    EXPECT_EQ(frame().Pane(shell::kOutputPaneId)->windowTitle(), "Output");
    for (int id :
         {kViewStatusBar, kViewCaptionBar, kViewProperties, kViewObjectTree, kViewOutput}) {
        EXPECT_TRUE(command(id)->isChecked()) << id;
    }
    EXPECT_EQ(frame().StatusPane(shell::kStatusReadyPaneId)->text(), "Ready");
    EXPECT_EQ(frame().StatusPane(shell::kStatusModePaneId)->text(), "Edit Mode");
    EXPECT_EQ(frame().Caption().Text()->text(), "A basic from is created with new projects.");
    // Qt replaces [*] with a modified mark only while isWindowModified is true, so a fresh
    // document shows none.
    EXPECT_EQ(frame().windowTitle(), "Untitled[*] - Lumora");
    EXPECT_FALSE(frame().isWindowModified());
}

TEST_F(FrameTest, ToggleAndOwnCloseButtonBothUncheckAndTheCommandBringsItBack) {
    struct Case {
        int command;
        int pane;
    };
    // For each pane, hiding it by its command and by the dock's own close button must both clear
    // the command's check, and the command must show it again.
    for (Case c :
         {Case{kViewOutput, shell::kOutputPaneId}, Case{kViewProperties, shell::kPropertiesPaneId},
          Case{kViewObjectTree, shell::kObjectViewPaneId}}) {
        QDockWidget* dock = frame().Pane(c.pane);
        Trigger(c.command);
        EXPECT_FALSE(dock->isVisible()) << c.command;
        EXPECT_FALSE(command(c.command)->isChecked()) << c.command;
        Trigger(c.command);
        EXPECT_TRUE(dock->isVisible()) << c.command;
        EXPECT_TRUE(command(c.command)->isChecked()) << c.command;

        // The dock's own close button, clicked as a user does.
        auto* close =
            dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(dock->isVisible()) << c.command;
        EXPECT_FALSE(command(c.command)->isChecked()) << c.command;
        Trigger(c.command);
        EXPECT_TRUE(dock->isVisible()) << c.command;
    }
}

TEST_F(FrameTest, CaptionAndStatusBarsToggleAndTheCaptionClosesItself) {
    Trigger(kViewStatusBar);
    EXPECT_FALSE(frame().statusBar()->isVisible());
    EXPECT_FALSE(command(kViewStatusBar)->isChecked());
    Trigger(kViewStatusBar);
    EXPECT_TRUE(frame().statusBar()->isVisible());

    // The caption bar's own close button must uncheck its command just as the command does.
    QTest::mouseClick(frame().Caption().CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(frame().Caption().isVisible());
    EXPECT_FALSE(command(kViewCaptionBar)->isChecked());
    Trigger(kViewCaptionBar);
    EXPECT_TRUE(frame().Caption().isVisible());
    EXPECT_TRUE(command(kViewCaptionBar)->isChecked());
}

TEST_F(FrameTest, StyleAndDockLayoutSurviveARestart) {
    Trigger(217);
    EXPECT_TRUE(command(217)->isChecked());
    EXPECT_FALSE(command(215)->isChecked());
    // The choice is stored at once, before any close.
    EXPECT_EQ(QSettings().value("ApplicationLook").toInt(), 217);
    // Moved by hand rather than by a command, so it only survives if the frame stores the dock
    // layout when it closes.
    frame().addDockWidget(Qt::RightDockWidgetArea, frame().Pane(shell::kOutputPaneId));
    Trigger(kViewObjectTree);

    // The close stores settings; the relaunch must restore the look, the Output pane's area and
    // the hidden Object View.
    CloseAndRelaunch();
    EXPECT_EQ(frame().ApplicationLook(), 217);
    EXPECT_TRUE(command(217)->isChecked());
    EXPECT_FALSE(command(215)->isChecked());
    EXPECT_EQ(frame().dockWidgetArea(frame().Pane(shell::kOutputPaneId)), Qt::RightDockWidgetArea);
    EXPECT_FALSE(frame().Pane(shell::kObjectViewPaneId)->isVisible());
    EXPECT_FALSE(command(kViewObjectTree)->isChecked());
}

TEST_F(FrameTest, StoredSettingsThatAreNotOursAreIgnored) {
    {
        QSettings settings;
        settings.setValue("ApplicationLook", "purple");
        settings.setValue("MainFrame/State", QByteArray("garbage"));
        // None of these values can be restored, so the frame must fall back to its defaults, with
        // the Output pane shown.
        settings.setValue("MainFrame/Geometry", QByteArray(64, '\xff'));
    }
    Launch();
    EXPECT_EQ(frame().ApplicationLook(), 215);
    EXPECT_TRUE(frame().Pane(shell::kOutputPaneId)->isVisible());
    // A number that is no look id is refused just like the text was, and 215 is used.
    QSettings().setValue("ApplicationLook", 9999);
    Launch();
    EXPECT_EQ(frame().ApplicationLook(), 215);
}

TEST_F(FrameTest, EveryStyleInstallsItsLook) {
    for (int id = kLookFirst; id <= kLookLast; ++id) {
        Trigger(id);
        EXPECT_EQ(frame().ApplicationLook(), id);
        EXPECT_EQ(command(id)->isChecked(), true) << id;
        // Only ids 210 and 212 expect Qt's Windows style; every other look expects Fusion. Names
        // are compared in lower case.
        const bool plain = id == 210 || id == 212;
        EXPECT_EQ(QApplication::style()->name().toLower(), plain ? "windows" : "fusion") << id;
    }
    // Black is the one dark theme.
    Trigger(216);
    // Lightness runs from 0 to 255, so 128 splits dark windows from light ones.
    EXPECT_LT(QApplication::palette().window().color().lightness(), 128);
    Trigger(215);
    EXPECT_GT(QApplication::palette().window().color().lightness(), 128);
}

TEST_F(FrameTest, StartUpRebuildsTheObjectTreeOnce) {
    // A new application, then a file named on the command line, as the program starts.
    const auto saved = dir / "Saved.lmd";
    ASSERT_TRUE(doc().OnSaveDocument(saved));
    const QStringList starts[] = {{}, {PathToQt(saved)}};
    for (const QStringList& arguments : starts) {
        // Built without Launch so the spy can be connected before Start, which does the rebuilds
        // being counted.
        app.reset();
        app = std::make_unique<shell::LumoraApplication>(dialogs);
        QSignalSpy rebuilds(&frame().ObjectTree(), &objecttree::ObjectTreePane::rebuilt);
        app->Start(arguments);
        // Exactly one rebuild for a plain start and for a start that opens the file named on the
        // command line.
        EXPECT_EQ(rebuilds.count(), 1) << arguments.join(' ').toStdString();
        EXPECT_NE(frame().ObjectTree().Tree()->topLevelItemCount(), 0);
    }
}

TEST_F(FrameTest, ModifiedDocumentShowsTheMarkInTheTitle) {
    doc().AddForm();
    frame().Commands().UpdateAll();
    EXPECT_TRUE(frame().isWindowModified());
}

TEST_F(FrameTest, FramesSlotsTakeTheViewAndThePropertiesContent) {
    auto* view = new QLabel("view");
    frame().SetCentralView(view);
    EXPECT_EQ(frame().CentralView(), view);
    EXPECT_TRUE(view->isVisible());
    auto* grid = new QLabel("grid");
    frame().SetPropertiesContent(grid);
    EXPECT_EQ(frame().Pane(shell::kPropertiesPaneId)->widget(), grid);

    // F6 moves the focus through the view and the panes that are shown.
    view->setFocusPolicy(Qt::StrongFocus);
    grid->setFocusPolicy(Qt::StrongFocus);
    // Focus only takes effect in the active window, so the frame is made active before focusing
    // the view.
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    Trigger(kNextPane);
    // From the view, F6 goes to the Object View pane, the next press reaches the properties grid,
    // and two steps back return to the view.
    EXPECT_TRUE(frame().Pane(shell::kObjectViewPaneId)->isAncestorOf(QApplication::focusWidget()));
    Trigger(kNextPane);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    Trigger(kPrevPane);
    Trigger(kPrevPane);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

}  // namespace
TEST_F(FrameTest, AMenuPromptLeavesTheStatusBarWhenTheMenuCloses) {
    QMenu* style = frame().findChild<QMenu*>(QStringLiteral("styleMenu"));
    ASSERT_NE(style, nullptr);
    QStatusTipEvent prompt(QStringLiteral("Choose one of the Office 2007 themes"));
    // A status tip event is what hovering a menu item sends; the frame shows its text in the
    // status bar.
    QCoreApplication::sendEvent(&frame(), &prompt);
    ASSERT_EQ(frame().statusBar()->currentMessage(), prompt.tip());
    style->popup(QPoint(0, 0));
    // Closing the menu must clear the prompt, so it does not linger after the menu is gone.
    style->close();
    EXPECT_TRUE(frame().statusBar()->currentMessage().isEmpty());
}

}  // namespace lumora::testing
