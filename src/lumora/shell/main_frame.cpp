/*
 * The application's main window. The constructor builds the command table first, then the menus
 * and ribbon that read its actions, a central area with the caption bar over a stacked view slot,
 * three docks, the status bar panes and the key tips. Many changes end in CommandTable::UpdateAll:
 * dock visibility, closing the caption bar, hiding the output, and changing the look. Its updated
 * signal refreshes the title and modified mark. Closing asks the session to save first, and a
 * dropped .lmd file is re-emitted as fileDropped on the next event-loop turn.
 */
#include "shell/main_frame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/icons.h"
#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/document_session.h"
#include "designer/frame_texts.h"
#include "designer/ribbon_keys.h"
#include "model/document.h"
#include "objecttree/object_tree_pane.h"
#include "shell/application_menu.h"
#include "shell/caption_bar.h"
#include "shell/command_table.h"
#include "shell/key_tips.h"
#include "shell/output_pane.h"
#include "shell/pane_width_keeper.h"
#include "shell/ribbon_bar.h"
#include "shell/ribbon_panel.h"
#include "shell/shell_dialogs.h"
#include "shell/visual_styles.h"

namespace lumora::shell {

namespace {

bool IsDocumentFile(const QUrl& url) {
    // The extension test is case-sensitive, so a file ending in ".LMD" is refused.
    return url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".lmd"));
}

}  // namespace

MainFrame::MainFrame(CLumoraDoc& doc, DocumentSession& session, ShellDialogs& dialogs,
                     const RecentFileList& recent, QWidget* parent)
    : QMainWindow(parent), doc_(doc), dialogs_(dialogs), session_(session) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(LumoraIcon("lumora"));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Must come before the menus, the ribbon and the key tips, which all read its actions.
    commands_ = new CommandTable(this);

    QMenu* applicationMenu = BuildApplicationMenu(*commands_, recent, this);
    QMenu* styleMenu = BuildStyleMenu(*commands_, this);
    ribbon_ = new RibbonBar(*commands_, applicationMenu, styleMenu, this);
    setMenuWidget(ribbon_);
    // The popup takes the pointer before the button it opened from sees it leave, so the
    // button's prompt would otherwise outlive the menu.
    for (QMenu* menu : {applicationMenu, styleMenu}) {
        connect(menu, &QMenu::aboutToHide, this, [this] { statusBar()->clearMessage(); });
    }

    auto* middle = new QWidget(this);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    captionBar_ = new CaptionBar(middle);
    middleLayout->addWidget(captionBar_);
    // Shows one widget at a time: the central view, or another widget put there by
    // ShowInViewPlace.
    viewSlot_ = new QStackedLayout;
    middleLayout->addLayout(viewSlot_, 1);
    auto* emptyView = new QWidget(middle);
    emptyView->setObjectName(QStringLiteral("emptyView"));
    emptyView->setBackgroundRole(QPalette::Dark);
    emptyView->setAutoFillBackground(true);
    emptyView->setFocusPolicy(Qt::StrongFocus);
    // Requires viewSlot_ to exist already. The empty view can take focus, so the window has a
    // focus target before any document view is set.
    SetCentralView(emptyView);
    setCentralWidget(middle);

    objectTree_ = new objecttree::ObjectTreePane(this);
    connect(objectTree_, &objecttree::ObjectTreePane::noticeRequested, this,
            [this](const QString& text) { dialogs_.ShowNotice(text); });
    output_ = new OutputPane(dialogs_, this);
    auto* propertiesPlaceholder = new QWidget(this);
    objectViewDock_ = AddPane(kObjectViewPaneId, QStringLiteral("Object View"), "pane-object-view",
                              objectTree_, Qt::LeftDockWidgetArea);
    propertiesDock_ = AddPane(kPropertiesPaneId, QStringLiteral("Properties"), "pane-properties",
                              propertiesPlaceholder, Qt::RightDockWidgetArea);
    outputDock_ = AddPane(kOutputPaneId, QStringLiteral("Output"), "pane-output", output_,
                          Qt::BottomDockWidgetArea);
    // Initial widths of 200 and 280 pixels for the side panes and a height of 100 for the output.
    resizeDocks({objectViewDock_, propertiesDock_}, {200, 280}, Qt::Horizontal);
    resizeDocks({outputDock_}, {100}, Qt::Vertical);
    // The tree's names and the grid's two columns.
    new PaneWidthKeeper(*this, {{objectViewDock_, 160}, {propertiesDock_, 240}});
    connect(output_, &OutputPane::hideRequested, this, [this] {
        // Focus moves to the frame first, so it does not stay inside the pane being hidden.
        setFocus();
        outputDock_->hide();
        commands_->UpdateAll();
    });

    BuildStatusBar();
    // Created after the ribbon, whose buttons RegisterKeyTips uses as anchors.
    keyTips_ = new KeyTips(this);
    RegisterKeyTips();
    connect(captionBar_, &CaptionBar::closed, commands_, &CommandTable::UpdateAll);
    // Refreshes the title after every command and every menu opening.
    connect(commands_, &CommandTable::updated, this, &MainFrame::UpdateTitle);

    resize(1280, 800);
}

MainFrame::~MainFrame() {
    // Children hidden while the window goes must not ask the half-destroyed frame for state.
    for (QDockWidget* dock : {objectViewDock_, outputDock_, propertiesDock_}) {
        disconnect(dock, nullptr, this, nullptr);
    }
    disconnect(commands_, nullptr, this, nullptr);
    // Any UpdateAll reached during teardown then emits nothing.
    commands_->blockSignals(true);
}

QDockWidget* MainFrame::AddPane(int paneId, const QString& caption, const char* icon,
                                QWidget* content, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(caption, this);
    // saveState and restoreState match docks by object name, so these names must stay stable for
    // saved layouts to restore.
    dock->setObjectName(QStringLiteral("pane-%1").arg(paneId));
    dock->setWindowIcon(LumoraIcon(icon));
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    dock->setWidget(content);
    dock->setMinimumSize(80, 60);
    addDockWidget(area, dock);
    // Keeps the pane show/hide commands' checked state in step with the docks, including when a
    // pane is closed by its own button.
    connect(dock, &QDockWidget::visibilityChanged, this, [this] { commands_->UpdateAll(); });
    return dock;
}

void MainFrame::BuildStatusBar() {
    readyPane_ = new QLabel(QStringLiteral("Ready"), this);
    readyPane_->setObjectName(QStringLiteral("status-%1").arg(kStatusReadyPaneId));
    modePane_ = new QLabel(QStringLiteral("Edit Mode"), this);
    modePane_->setObjectName(QStringLiteral("status-%1").arg(kStatusModePaneId));
    statusBar()->addWidget(readyPane_, 1);
    // A permanent widget sits at the right and is not covered by temporary status messages, unlike
    // readyPane_.
    statusBar()->addPermanentWidget(modePane_);
}

// The tab row gets F for the application menu, H for the Home tab, 1, 2 and so on for the
// quick-access buttons in order, and A for About. The Home level comes from the HomeKeyTips table
// plus D below.
void MainFrame::RegisterKeyTips() {
    using L = KeyTips::Level;
    keyTips_->Add(L::TabRow, QStringLiteral("F"), ribbon_->ApplicationButton(),
                  [this] { ribbon_->ApplicationButton()->showMenu(); });
    keyTips_->Add(L::TabRow, QStringLiteral("H"), ribbon_->Tabs(), [this] {
        // Index 0 is taken to be the Home tab; the Home tips are then shown in place of the tab
        // row.
        ribbon_->Tabs()->setCurrentIndex(0);
        keyTips_->Show(L::Home);
    });
    int number = 1;
    for (QToolButton* button : ribbon_->QuickAccess()) {
        QAction* action = button->defaultAction();
        keyTips_->Add(L::TabRow, QString::number(number++), button,
                      [action] { action->trigger(); });
    }
    QAction* about = command(cmd::kAppAbout);
    keyTips_->Add(L::TabRow, QStringLiteral("A"), ribbon_->AboutButton(),
                  [about] { about->trigger(); });
    for (const HomeKeyTip& tip : HomeKeyTips()) {
        QAction* action = command(tip.commandId);
        keyTips_->Add(L::Home, QString(QLatin1Char(tip.key)), ribbon_->ElementFor(tip.commandId),
                      [action] { action->trigger(); });
    }
    // "D" opens the Clipboard panel when a narrow window has folded it into one button.
    RibbonPanel* clipboard = ribbon_->Panels().front();
    keyTips_->Add(L::Home, QStringLiteral("D"), clipboard->CollapsedButton(), [clipboard] {
        if (clipboard->IsCollapsed()) {
            clipboard->CollapsedButton()->showMenu();
        }
    });
}

QAction* MainFrame::command(int id) const {
    // nullptr for an id the table does not know.
    return commands_->command(id);
}

QDockWidget* MainFrame::Pane(int paneId) const {
    switch (paneId) {
        case kObjectViewPaneId:
            return objectViewDock_;
        case kOutputPaneId:
            return outputDock_;
        case kPropertiesPaneId:
            return propertiesDock_;
        default:
            // Any other id gives nullptr.
            return nullptr;
    }
}

QLabel* MainFrame::StatusPane(int paneId) const {
    if (paneId == kStatusReadyPaneId) {
        return readyPane_;
    }
    return paneId == kStatusModePaneId ? modePane_ : nullptr;
}

// Ignores null and the view already set. The new view is added and shown before the old one is
// removed, so the slot is never empty. The old view is deleted through deleteLater, so a call made
// from inside its own handler does not delete it while that handler runs.
void MainFrame::SetCentralView(QWidget* view) {
    if (view == nullptr || view == view_) {
        return;
    }
    QWidget* previous = view_;
    viewSlot_->addWidget(view);
    viewSlot_->setCurrentWidget(view);
    view_ = view;
    if (previous != nullptr) {
        viewSlot_->removeWidget(previous);
        previous->deleteLater();
    }
}

// Shows another widget in the view's place without replacing view_, adding it to the slot the
// first time. The widget stays in the slot afterwards; nullptr switches back to the central view.
void MainFrame::ShowInViewPlace(QWidget* other) {
    if (other == nullptr) {
        if (view_ != nullptr) {
            viewSlot_->setCurrentWidget(view_);
        }
        return;
    }
    if (viewSlot_->indexOf(other) < 0) {
        viewSlot_->addWidget(other);
    }
    viewSlot_->setCurrentWidget(other);
}

// Null is ignored. The old content is deleted later unless the same widget is set again.
void MainFrame::SetPropertiesContent(QWidget* content) {
    if (content == nullptr) {
        return;
    }
    QWidget* previous = propertiesDock_->widget();
    propertiesDock_->setWidget(content);
    if (previous != nullptr && previous != content) {
        previous->deleteLater();
    }
}

void MainFrame::SetApplicationLook(int look) {
    // Kept for Status to report.
    look_ = look;
    ApplyVisualStyle(look);
    const VisualStyle style = VisualStyleFor(look);
    ribbon_->SetColors(style.ribbonTop, style.ribbonBottom);
    // Lets the look commands' radio marks follow the new look.
    commands_->UpdateAll();
}

FrameStatus MainFrame::Status() const {
    FrameStatus status;
    // isHidden reports whether each part was hidden, even while the frame itself is not yet shown,
    // where isVisible would report false for all of them.
    status.statusBarVisible = !statusBar()->isHidden();
    status.captionBarVisible = !captionBar_->isHidden();
    status.propertiesVisible = !propertiesDock_->isHidden();
    status.objectTreeVisible = !objectViewDock_->isHidden();
    status.outputVisible = !outputDock_->isHidden();
    status.applicationLook = look_;
    return status;
}

void MainFrame::UpdateTitle() {
    // "[*]" is where Qt shows the modified mark.
    const QString title = ToQt(FrameTitle(doc_.Title() + u"[*]"));
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    setWindowModified(doc_.IsModified());
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // When SaveModified returns false, the event is ignored and the window stays open. Otherwise
    // closing is emitted before accepting, so listeners run while the window still exists.
    if (!session_.SaveModified()) {
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is checked; a drag whose first item is not a .lmd file is refused.
    if (!urls.isEmpty() && IsDocumentFile(urls.front())) {
        event->acceptProposedAction();
    }
}

void MainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !IsDocumentFile(urls.front())) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // Emitting on the next event-loop turn lets the drop finish before whatever the signal starts,
    // such as opening the file, runs.
    QTimer::singleShot(0, this, [this, path] { emit fileDropped(path); });
}

}  // namespace lumora::shell
