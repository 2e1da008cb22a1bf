/*
 * Builds the ribbon. A tab row holds the File menu button, quick-access buttons, the tab bar, the
 * Style menu button and About. Below it, a stacked area holds the Home page of RibbonPanels. Every
 * button is driven by an action from the CommandTable, so its enabled and checked state follow the
 * command. The bar paints its own vertical gradient from the colours SetColors gives it. On each
 * resize, FitToWidth moves panels through compact and collapsed states until the Home page fits.
 */
#include "shell/ribbon_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/icons.h"
#include "designer/command_ids.h"
#include "designer/text_contrast.h"
#include "shell/command_table.h"
#include "shell/ribbon_panel.h"

namespace lumora::shell {

namespace {

// The commandId property mirrors the action's data, as on panel elements.
QToolButton* TabRowButton(QAction* action, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setProperty("commandId", action->data());
    return button;
}

}  // namespace

RibbonBar::RibbonBar(CommandTable& commands, QMenu* applicationMenu, QMenu* styleMenu,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ribbonBar"));
    // The window may be narrower than the ribbon's natural width; the ribbon then compacts.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(2);
    applicationButton_ = new QToolButton(this);
    applicationButton_->setObjectName(QStringLiteral("applicationButton"));
    applicationButton_->setText(QStringLiteral("File"));
    applicationButton_->setToolTip(QStringLiteral("File"));
    applicationButton_->setIcon(LumoraIcon("lumora"));
    applicationButton_->setIconSize(QSize(20, 20));
    applicationButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    applicationButton_->setPopupMode(QToolButton::InstantPopup);
    applicationButton_->setMenu(applicationMenu);
    applicationButton_->setFocusPolicy(Qt::NoFocus);
    tabRow->addWidget(applicationButton_);

    // The quick-access buttons appear in this order, left of the tabs.
    for (int id :
         {cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, cmd::kFilePrintDirect, cmd::kEditUndo}) {
        QToolButton* button = TabRowButton(commands.command(id), this);
        quickAccess_.append(button);
        tabRow->addWidget(button);
    }
    tabRow->addSpacing(12);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ribbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    // This is the only tab. Its index 0 matches the Home page's index in pages_.
    tabs_->addTab(QStringLiteral("&Home"));
    tabRow->addWidget(tabs_, 0, Qt::AlignBottom);
    tabRow->addStretch(1);

    styleButton_ = new QToolButton(this);
    styleButton_->setObjectName(QStringLiteral("styleButton"));
    styleButton_->setText(QStringLiteral("Style"));
    styleButton_->setToolTip(
        QStringLiteral("<b>Modify Visual Style</b><br>Choose one of the Office 2007 themes"));
    styleButton_->setStatusTip(QStringLiteral("Choose one of the Office 2007 themes"));
    styleButton_->setIcon(LumoraIcon("style"));
    styleButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    styleButton_->setPopupMode(QToolButton::InstantPopup);
    styleButton_->setAutoRaise(true);
    styleButton_->setFocusPolicy(Qt::NoFocus);
    styleButton_->setMenu(styleMenu);
    tabRow->addWidget(styleButton_);
    aboutButton_ = TabRowButton(commands.command(cmd::kAppAbout), this);
    tabRow->addWidget(aboutButton_);
    layout->addLayout(tabRow);

    pages_ = new QStackedWidget(this);
    homePage_ = BuildHomePage(commands);
    pages_->addWidget(homePage_);
    layout->addWidget(pages_);
    // The tab index selects the page index, so tabs and pages must be added in the same order.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    // The height is fixed from the hint with every panel at full size. Compacting later changes
    // only widths.
    setFixedHeight(sizeHint().height());
}

QWidget* RibbonBar::BuildHomePage(CommandTable& commands) {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    // c looks up the shared action for an id, so ribbon buttons and other users of the table drive
    // the same command.
    auto c = [&commands](int id) { return commands.command(id); };
    auto panel = [&](const QString& title) {
        auto* p = new RibbonPanel(title, page);
        panels_.append(p);
        row->addWidget(p);
        return p;
    };
    RibbonPanel* clipboard = panel(QStringLiteral("Clipboard"));
    clipboard->AddLarge(c(cmd::kEditPaste));
    clipboard->AddSmallColumn({c(cmd::kEditCut), c(cmd::kEditCopy), c(cmd::kEditSelectAll)});

    RibbonPanel* view = panel(QStringLiteral("View"));
    view->AddCheckColumn(
        {c(cmd::kViewStatusBar), c(cmd::kViewCaptionBar), c(cmd::kViewProperties)});
    view->AddCheckColumn({c(cmd::kViewObjectTree), c(cmd::kViewOutput), c(cmd::kViewFormsHalf)});

    RibbonPanel* application = panel(QStringLiteral("Application"));
    application->AddLarge(c(cmd::kAddForm));
    application->AddLarge(c(cmd::kAddBitmap));
    application->AddSmallColumn({c(cmd::kSettings), c(cmd::kColors), c(cmd::kHandlerCode)});
    application->AddSmallColumn({c(cmd::kObjects), c(cmd::kImportImage)});

    RibbonPanel* addToForm = panel(QStringLiteral("Add to Form"));
    addToForm->AddLarge(c(180));
    addToForm->AddSmallColumn({c(181), c(182), c(184)});
    addToForm->AddSmallColumn({c(183), c(185), c(186)});

    RibbonPanel* build = panel(QStringLiteral("Build"));
    build->AddLarge(c(cmd::kBuildApp));
    build->AddLarge(c(cmd::kRunMode));
    build->AddSmallColumn({c(cmd::kToolchainSettings)});
    // The stretch packs the panels to the left. The Home page's hint still counts every panel,
    // which is what FitToWidth measures.
    row->addStretch(1);
    return page;
}

QWidget* RibbonBar::ElementFor(int id) const {
    for (RibbonPanel* panel : panels_) {
        if (QWidget* element = panel->ElementFor(id)) {
            return element;
        }
    }
    return nullptr;
}

void RibbonBar::SetColors(const QColor& top, const QColor& bottom) {
    top_ = top;
    bottom_ = bottom;
    // Captions read as secondary text, yet stay legible over the whole gradient.
    const PackedRgb grounds[] = {top.rgb() & 0xFFFFFFu, bottom.rgb() & 0xFFFFFFu};
    const QColor caption(static_cast<QRgb>(
        MutedTextColor(QApplication::palette().color(QPalette::WindowText).rgb(), grounds)));
    for (RibbonPanel* panel : panels_) {
        panel->SetTitleColor(caption);
    }
    update();
}

void RibbonBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    // Before SetColors, the colours are invalid, so the gradient runs from a slightly lighter
    // window colour at the top to the window colour at the bottom.
    gradient.setColorAt(0, top_.isValid() ? top_ : palette().window().color().lighter(110));
    gradient.setColorAt(1, bottom_.isValid() ? bottom_ : palette().window().color());
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().mid().color());
    // A one-pixel line in the mid colour marks the bar's bottom edge.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void RibbonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handler runs first, so width() already holds the new size when fitting.
    FitToWidth();
}

void RibbonBar::FitToWidth() {
    // Every panel is reset to full before measuring. Without this, a window widened again would
    // keep the compact or collapsed states from a narrower size.
    for (RibbonPanel* panel : panels_) {
        panel->SetCompact(false);
        panel->SetCollapsed(false);
    }
    const auto fits = [this] {
        for (RibbonPanel* panel : panels_) {
            // WidthNeeded is called here for its invalidation, so the page hint reflects the
            // current button styles.
            panel->WidthNeeded();
        }
        homePage_->layout()->invalidate();
        // For example, a page hint of 900 in an 850-wide bar does not fit, and compacting starts.
        return homePage_->sizeHint().width() <= width();
    };
    if (fits()) {
        return;
    }
    // Small buttons lose their captions a panel at a time, the rightmost first, so that a
    // window just short of room keeps most of its labels.
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
        (*it)->SetCompact(true);
        // Fitting is checked after each panel compacts, so panels to the left keep their captions
        // once there is room.
        if (fits()) {
            return;
        }
    }
    // Still too wide: panels fold into single buttons, the leftmost first.
    for (RibbonPanel* panel : panels_) {
        // Fitting is checked before each collapse, so collapsing stops as soon as the page fits.
        // After the last panel collapses, the loop simply ends.
        if (fits()) {
            return;
        }
        panel->SetCollapsed(true);
    }
}

}  // namespace lumora::shell
