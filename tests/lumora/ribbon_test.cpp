/*
 * Tests the ribbon's key tips and layout on the shown frame. SetUp activates the frame so key
 * events reach it. PressAlt presses and releases Alt alone, which shows the tab-row tips, and
 * TipTexts returns the shown tip labels sorted. The tests walk the tip levels (TabRow, Home,
 * Hidden) with letters, digits, arrows and Escape, then check how panels turn compact or fold as
 * the frame narrows. They also cover caption contrast for each look, the About box, and the print
 * submenu reached from the File menu.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "designer/ribbon_keys.h"
#include "designer/text_contrast.h"
#include "frame_fixture.h"
#include "shell/about_box.h"
#include "shell/key_tips.h"
#include "shell/ribbon_bar.h"
#include "shell/ribbon_panel.h"
#include "shell/visual_styles.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;
using Level = shell::KeyTips::Level;

class RibbonTest : public FrameTest {
  protected:
    // Key tips are driven by key events sent to the frame, which only have effect once the frame
    // is the active window.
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
    // The tab row offers five digits for quick-access commands plus A, F and H.
    EXPECT_EQ(TipTexts(), (QStringList{"1", "2", "3", "4", "5", "A", "F", "H"}));
    doc().AddForm();
    // With the modified flag cleared, key 1 (New) replaces the document; one form remaining is the
    // sign that New ran.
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
    // Keeps only the single-letter tips A, C, V and X.
    QStringList clipboardTips = TipTexts().filter(QRegularExpression("^[ACVX]$"));
    EXPECT_EQ(clipboardTips, (QStringList{"A", "C", "V", "X"}));
    // With the form selected there is no component to copy, and nothing of ours to paste.
    for (QLabel* label : frame().Tips().Labels()) {
        if (!clipboardTips.contains(label->text())) {
            continue;
        }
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

// Each Home command's tip letter must appear exactly once. The label's horizontal centre must lie
// within the span of the command's element.
TEST_F(RibbonTest, EveryHomeCommandHasAKeyTipBesideItsElement) {
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    ASSERT_EQ(frame().Tips().Shown(), Level::Home);
    const QList<QLabel*> labels = frame().Tips().Labels();
    for (const HomeKeyTip& tip : HomeKeyTips()) {
        QWidget* element = frame().Ribbon().ElementFor(tip.commandId);
        ASSERT_NE(element, nullptr) << tip.commandId;
        const QRect area(element->mapTo(&frame(), QPoint(0, 0)), element->size());
        int shown = 0;
        for (QLabel* label : labels) {
            if (label->text() == QString(QLatin1Char(tip.key))) {
                ++shown;
                EXPECT_TRUE(area.contains(label->geometry().center().x(), area.center().y()))
                    << tip.key << " not beside command " << tip.commandId;
            }
        }
        EXPECT_EQ(shown, 1) << tip.key;
    }

    // A letter runs its command; a digit toggles its View pane.
    QTest::keyClick(&frame(), Qt::Key_F);
    EXPECT_EQ(frame().Tips().Shown(), Level::Hidden);
    EXPECT_EQ(doc().forms.size(), 2u);
    const bool outputShown = command(kViewOutput)->isChecked();
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    // Digit 5 at the Home level must flip the View Output command's checked state.
    QTest::keyClick(&frame(), Qt::Key_5);
    EXPECT_NE(command(kViewOutput)->isChecked(), outputShown);
}

// Home opens with no element current; the first Right reaches Paste, then Copy, Up moves to Cut
// and Left returns to Paste.
TEST_F(RibbonTest, ArrowKeysWalkTheShownTipsAndEnterActs) {
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    EXPECT_EQ(frame().Tips().Current(), nullptr);
    QTest::keyClick(&frame(), Qt::Key_Right);
    QWidget* paste = frame().Ribbon().ElementFor(kEditPaste);
    EXPECT_EQ(frame().Tips().Current(), paste);
    QTest::keyClick(&frame(), Qt::Key_Right);
    EXPECT_EQ(frame().Tips().Current(), frame().Ribbon().ElementFor(kEditCopy));
    QTest::keyClick(&frame(), Qt::Key_Up);
    EXPECT_EQ(frame().Tips().Current(), frame().Ribbon().ElementFor(kEditCut));
    QTest::keyClick(&frame(), Qt::Key_Left);
    EXPECT_EQ(frame().Tips().Current(), paste);
    // Walking right reaches the Application panel; Enter acts on the element reached.
    QWidget* addForm = frame().Ribbon().ElementFor(kAddForm);
    // Capped at 20 steps so a missing Add Form element fails the assert below instead of looping
    // forever.
    for (int step = 0; step < 20 && frame().Tips().Current() != addForm; ++step) {
        QTest::keyClick(&frame(), Qt::Key_Right);
    }
    ASSERT_EQ(frame().Tips().Current(), addForm);
    // The element reached is marked among the tips.
    int marked = 0;
    for (QLabel* label : frame().Tips().Labels()) {
        marked += label->backgroundRole() == QPalette::Highlight ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    // Return acts on the reached element, so a form is added and the tips close.
    QTest::keyClick(&frame(), Qt::Key_Return);
    EXPECT_EQ(frame().Tips().Shown(), Level::Hidden);
    EXPECT_EQ(doc().forms.size(), 2u);
}

TEST_F(RibbonTest, AboutTipOpensTheAboutBox) {
    QString title;
    QString version;
    // The zero-delay timer runs inside the modal loop the A key opens. It reads the box and
    // accepts it so keyClick can return.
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
    // At each width, once a panel is compact every panel after it must be too, so compact panels
    // always form a run at the right end.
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

    // At 560 pixels the first panel folds and the last stays open. The loop checks that folded
    // panels form a run at the left: none follows an open one.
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
    // The folded button's menu carries the command ids in each action's data, in the order Paste,
    // Cut, Copy, Select All.
    for (QAction* action : panels.front()->CollapsedButton()->menu()->actions()) {
        ids.append(action->data().toInt());
    }
    EXPECT_EQ(ids, (QList<int>{kEditPaste, kEditCut, kEditCopy, kEditSelectAll}));
    // Its key tip "D" is offered and opens that menu.
    PressAlt();
    QTest::keyClick(&frame(), Qt::Key_H);
    EXPECT_TRUE(TipTexts().contains(QStringLiteral("D")));
    QMenu* opened = nullptr;
    // The timer fires inside the menu's own loop started by D, captures the open popup and closes
    // it so the key click returns.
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

TEST_F(RibbonTest, PanelCaptionsAreReadableInEveryStyle) {
    // Every look in the range must give each panel caption a contrast ratio of at least
    // kReadableContrast against both ribbon gradient colours, using the colour group matching the
    // caption's enabled state.
    for (int look = 210; look <= 218; ++look) {
        frame().SetApplicationLook(look);
        const shell::VisualStyle style = shell::VisualStyleFor(look);
        for (shell::RibbonPanel* panel : frame().Ribbon().Panels()) {
            QLabel* caption = panel->TitleLabel();
            const QPalette::ColorGroup group =
                caption->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const PackedRgb text = caption->palette().color(group, QPalette::WindowText).rgb();
            for (const QColor& ground : {style.ribbonTop, style.ribbonBottom}) {
                EXPECT_GE(ContrastRatio(text, ground.rgb()), kReadableContrast)
                    << look << " " << panel->Title().toStdString() << std::hex << " text " << text
                    << " on " << ground.rgb();
            }
        }
    }
    // Leaves the frame on look 215 for the tests that follow.
    frame().SetApplicationLook(215);
}

TEST_F(RibbonTest, WInTheFileMenuOpensThePrintSubMenu) {
    QString title;
    // showMenu blocks in the menu's loop, so this timer runs while the File menu is open. It
    // presses W there, reads the submenu's object name and closes both menus so showMenu returns.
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
