#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "frame_fixture.h"
#include "shell/about_box.h"
#include "shell/key_tips.h"
#include "shell/ribbon_bar.h"
#include "shell/ribbon_panel.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;
using Level = shell::KeyTips::Level;

class RibbonTest : public FrameTest {
  protected:
    void SetUp() override {
        QApplication::setActiveWindow(&frame());
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    void PressAlt() {
        QTest::keyPress(&frame(), Qt::Key_Alt);
        QTest::keyRelease(&frame(), Qt::Key_Alt);
    }
    QStringList TipTexts() {
        QStringList texts;
        for (QLabel* label : frame().Tips().Labels()) {
            texts.append(label->text());
        }
        texts.sort();
        return texts;
    }
};

TEST_F(RibbonTest, AltShowsTheTabRowTipsAndANumberRunsItsQuickAccessCommand) {
    PressAlt();
    EXPECT_EQ(frame().Tips().Shown(), Level::TabRow);
    EXPECT_EQ(TipTexts(), (QStringList{"1", "2", "3", "4", "5", "A", "F", "H"}));
    doc().AddForm();
    doc().SetModifiedFlag(false);
    QTest::keyClick(&frame(), Qt::Key_1);
    EXPECT_EQ(frame().Tips().Shown(), Level::Hidden);
    EXPECT_EQ(doc().forms.size(), 1u);  // New ran
}

TEST_F(RibbonTest, HomeTipsThenEscapeStepsBack) {
    QGuiApplication::clipboard()->clear();  // another test may have left a component there
    frame().Commands().UpdateAll();
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    EXPECT_EQ(frame().Tips().Shown(), Level::Home);
    EXPECT_EQ(TipTexts(), (QStringList{"A", "C", "V", "X"}));
    // With the form selected there is no component to copy, and nothing of ours to paste.
    for (QLabel* label : frame().Tips().Labels()) {
        EXPECT_EQ(label->isEnabled(),
                  label->text() == QStringLiteral("X") || label->text() == QStringLiteral("A"))
            << label->text().toStdString();
    }
    QTest::keyClick(&frame(), Qt::Key_C);  // greyed: nothing happens
    EXPECT_EQ(frame().Tips().Shown(), Level::Home);
    QTest::keyClick(&frame(), Qt::Key_Escape);
    EXPECT_EQ(frame().Tips().Shown(), Level::TabRow);
    QTest::keyClick(&frame(), Qt::Key_Escape);
    EXPECT_EQ(frame().Tips().Shown(), Level::Hidden);
    // Alt followed by another key is a shortcut, not keyboard access.
    QTest::keyPress(&frame(), Qt::Key_Alt);
    QTest::keyClick(&frame(), Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyRelease(&frame(), Qt::Key_Alt);
    EXPECT_EQ(frame().Tips().Shown(), Level::Hidden);
}

TEST_F(RibbonTest, AboutTipOpensTheAboutBox) {
    QString title;
    QString version;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<shell::AboutBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            version = box->findChild<QLabel*>("aboutVersion")->text();
            box->accept();
        }
    });
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_A);
    EXPECT_EQ(title, "About Lumora");
    EXPECT_EQ(version, "Lumora, Version 1.0");
}

TEST_F(RibbonTest, StaysUsableAt1024PixelsWide) {
    frame().resize(1024, 700);
    QCoreApplication::processEvents();
    shell::RibbonBar& ribbon = frame().Ribbon();
    EXPECT_LE(frame().width(), 1024);
    // Every element is on screen inside the ribbon.
    for (int id : {57637, 32784, 186, 32793, 32786}) {
        QWidget* element = ribbon.ElementFor(id);
        ASSERT_NE(element, nullptr) << id;
        const QRect inRibbon(element->mapTo(&ribbon, QPoint(0, 0)), element->size());
        EXPECT_TRUE(ribbon.rect().contains(inRibbon)) << id;
        EXPECT_TRUE(element->isVisible()) << id;
    }
    EXPECT_TRUE(ribbon.rect().contains(
        QRect(ribbon.AboutButton()->mapTo(&ribbon, QPoint(0, 0)), ribbon.AboutButton()->size())));
}

TEST_F(RibbonTest, CaptionsGoPanelByPanelFromTheRight) {
    shell::RibbonBar& ribbon = frame().Ribbon();
    const QList<shell::RibbonPanel*>& panels = ribbon.Panels();
    frame().resize(1900, 700);
    QCoreApplication::processEvents();
    for (shell::RibbonPanel* panel : panels) {
        EXPECT_FALSE(panel->IsCompact()) << panel->Title().toStdString();
    }
    for (int width : {1400, 1280, 1100, 1024, 900}) {
        frame().resize(width, 700);
        QCoreApplication::processEvents();
        // The compact panels are always the rightmost ones.
        bool compactSeen = false;
        for (shell::RibbonPanel* panel : panels) {
            compactSeen = compactSeen || panel->IsCompact();
            EXPECT_EQ(panel->IsCompact(), compactSeen)
                << width << " " << panel->Title().toStdString();
        }
    }
    // At 1024 pixels only some panels need to give up their captions.
    frame().resize(1024, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panels.back()->IsCompact());
    EXPECT_FALSE(panels.front()->IsCompact());
}

TEST_F(RibbonTest, NarrowRibbonFoldsPanelsFromTheLeftAndKeepsTheirCommands) {
    shell::RibbonBar& ribbon = frame().Ribbon();
    const QList<shell::RibbonPanel*>& panels = ribbon.Panels();
    ASSERT_GE(panels.size(), 2);
    for (shell::RibbonPanel* panel : panels) {
        EXPECT_FALSE(panel->IsCollapsed()) << panel->Title().toStdString();
    }

    frame().resize(560, 700);
    QCoreApplication::processEvents();
    ASSERT_LT(ribbon.width(), 700);
    ASSERT_TRUE(panels.front()->IsCollapsed());
    EXPECT_FALSE(panels.back()->IsCollapsed());
    // Folding stops at the first panel that makes the rest fit.
    bool seenOpen = false;
    for (shell::RibbonPanel* panel : panels) {
        if (!panel->IsCollapsed()) {
            seenOpen = true;
        }
        EXPECT_FALSE(seenOpen && panel->IsCollapsed()) << panel->Title().toStdString();
    }
    // The folded Clipboard panel's button offers its four commands.
    QList<int> ids;
    for (QAction* action : panels.front()->CollapsedButton()->menu()->actions()) {
        ids.append(action->data().toInt());
    }
    EXPECT_EQ(ids, (QList<int>{kEditPaste, kEditCut, kEditCopy, kEditSelectAll}));
    // Its key tip "D" is offered and opens that menu.
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    EXPECT_TRUE(TipTexts().contains(QStringLiteral("D")));
    QMenu* opened = nullptr;
    QTimer::singleShot(0, [&opened] {
        opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (opened != nullptr) {
            opened->close();
        }
    });
    QTest::keyClick(&frame(), Qt::Key_D);
    EXPECT_EQ(opened, panels.front()->CollapsedButton()->menu());

    frame().resize(1400, 700);
    QCoreApplication::processEvents();
    for (shell::RibbonPanel* panel : panels) {
        EXPECT_FALSE(panel->IsCollapsed()) << panel->Title().toStdString();
    }
}

TEST_F(RibbonTest, WInTheFileMenuOpensThePrintSubMenu) {
    QString title;
    QTimer::singleShot(0, [&title] {
        auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (file == nullptr) {
            return;
        }
        QTest::keyClick(file, Qt::Key_W);
        if (auto* print = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            title = print->objectName();
            print->close();
        }
        file->close();
    });
    frame().Ribbon().ApplicationButton()->showMenu();
    EXPECT_EQ(title, QStringLiteral("printMenu"));
}

}  // namespace
}  // namespace lumora::testing
