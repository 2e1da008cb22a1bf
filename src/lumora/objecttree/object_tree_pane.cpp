/*
 * Builds the Object View pane: a toolbar, an owned tree widget, and a context menu of exclusive
 * sorting choices. Every toolbar and sorting action carries its command id in its data and is kept
 * in commands_, so PaneCommand can find any of them by id. RebuildObjectTree refills the tree from
 * the document's flat item list. While it does, rebuilding_ stops the tree's selection changes
 * from being reported as user selections. Afterwards it emits rebuilt.
 */
#include "objecttree/object_tree_pane.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/icons.h"
#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/object_tree_items.h"
#include "objecttree/object_tree_widget.h"

namespace lumora::objecttree {

namespace {

// Maps an item kind to its icon file name. Any value the switch does not list falls back to the
// application icon.
const char* IconName(TreeItemKind kind) {
    switch (kind) {
        case TreeItemKind::Application:
            return "tree-application";
        case TreeItemKind::Form:
            return "tree-form";
        case TreeItemKind::Component:
            return "tree-component";
        case TreeItemKind::Bitmap:
            return "tree-bitmap";
    }
    return "tree-application";
}

}  // namespace

ObjectTreePane::ObjectTreePane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    toolBar_ = new QToolBar(this);
    toolBar_->setIconSize(QSize(16, 16));
    // Each button's id goes into its action's data, and that id is what the enabling loop below
    // and PaneCommand compare against.
    AddToolButton(cmd::kTreeSortMenu, "tree-sort", QStringLiteral("Sort"));
    AddToolButton(cmd::kTreeNewFolder, "tree-new-form", QStringLiteral("New Form"));
    AddToolButton(cmd::kTreeAddHandler, "tree-add-handler", QStringLiteral("Add Handler"));
    AddToolButton(cmd::kTreeAddVariable, "tree-add-variable", QStringLiteral("Add Variable"));
    AddToolButton(cmd::kTreeDefinition, "tree-definition", QStringLiteral("Go to Definition"));
    // Only the new-form button does anything so far; the others have no action and say so
    // by being disabled.
    for (QAction* action : toolBar_->actions()) {
        // Only toolbar actions are visited, so the sorting actions added later keep their default
        // enabled state.
        action->setEnabled(action->data().toInt() == cmd::kTreeNewFolder);
    }
    // PaneCommand must find the action here, so this connection has to follow the AddToolButton
    // calls.
    connect(PaneCommand(cmd::kTreeNewFolder), &QAction::triggered, this,
            [this] { emit noticeRequested(QStringLiteral("New Form (one day)...")); });

    tree_ = new ObjectTreeWidget(this);
    tree_->setObjectName(QStringLiteral("objectTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setFrameShape(QFrame::Box);
    layout->addWidget(toolBar_);
    layout->addWidget(tree_, 1);
    setFocusProxy(tree_);

    sortingMenu_ = new QMenu(QStringLiteral("Sorting"), this);
    sorting_ = new QActionGroup(this);
    sorting_->setExclusive(true);
    AddSortingCommand(cmd::kTreeSortAlphabetic, QStringLiteral("&Sort Alphabeticaly"));
    AddSortingCommand(cmd::kTreeSortByType, QStringLiteral("Sort by &Type"));
    AddSortingCommand(cmd::kTreeSortByAccess, QStringLiteral("Sort by Acc&ess"));
    AddSortingCommand(cmd::kTreeGroupByType, QStringLiteral("Group by t&ype"));
    // Exactly one sorting choice is checked from the start, so SortingChoice does not return 0
    // unless the group is later emptied of checks.
    PaneCommand(cmd::kTreeGroupByType)->setChecked(true);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // clear() and the refill in RebuildObjectTree can change the current item. The
                // rebuilding_ flag keeps those changes from going out as a user's selection, and a
                // null current item is never reported.
                if (!rebuilding_ && current != nullptr) {
                    emit selectionChanged(current->text(0));
                }
            });
    // The tree widget reports where the menu was asked for, and that position is used directly as
    // the sorting menu's screen position.
    connect(tree_, &ObjectTreeWidget::menuRequested, this,
            [this](const QPoint& pos) { sortingMenu_->exec(pos); });
}

void ObjectTreePane::AddToolButton(int id, const char* icon, const QString& toolTip) {
    QAction* action = toolBar_->addAction(LumoraIcon(icon), toolTip);
    action->setData(id);
    commands_.append(action);
}

void ObjectTreePane::AddSortingCommand(int id, const QString& caption) {
    QAction* action = sortingMenu_->addAction(caption);
    action->setData(id);
    action->setCheckable(true);
    sorting_->addAction(action);
    commands_.append(action);
}

// A linear search over the toolbar and sorting actions, in the order they were added; the first
// with a matching id wins, and nullptr means no action has that id.
QAction* ObjectTreePane::PaneCommand(int id) const {
    for (QAction* action : commands_) {
        if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// Returns the checked sorting action's id, or 0 when none is checked.
int ObjectTreePane::SortingChoice() const {
    QAction* checked = sorting_->checkedAction();
    return checked != nullptr ? checked->data().toInt() : 0;
}

void ObjectTreePane::RebuildObjectTree(const CLumoraDoc& doc) {
    // Set before clear(), since clearing already removes the current item and would otherwise emit
    // selectionChanged.
    rebuilding_ = true;
    tree_->clear();
    std::vector<QTreeWidgetItem*> made;
    QTreeWidgetItem* shown = nullptr;
    for (const ObjectTreeItem& item : ObjectTreeItems(doc)) {
        QTreeWidgetItem* row =
            item.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(made[item.parent]);
        row->setText(0, ToQt(item.text));
        row->setIcon(0, LumoraIcon(IconName(item.kind)));
        row->setData(0, Qt::UserRole, TreeImageIndex(item.kind));
        if (item.kind == TreeItemKind::Application) {
            QFont bold = row->font(0);
            bold.setBold(true);
            row->setFont(0, bold);
        }
        if (item.makeVisible) {
            shown = row;
        }
        made.push_back(row);
    }
    // No item is selected by a rebuild: the view keeps the selection it has.
    tree_->setCurrentItem(nullptr);
    tree_->clearSelection();
    if (!made.empty()) {
        // The first row is top-level, because parents must come first, and it is opened on every
        // rebuild.
        made.front()->setExpanded(true);
    }
    // If several items ask to be made visible, the last one wins. Its ancestors are expanded
    // before the scroll so that the row is actually laid out.
    if (shown != nullptr) {
        for (QTreeWidgetItem* p = shown->parent(); p != nullptr; p = p->parent()) {
            p->setExpanded(true);
        }
        tree_->scrollToItem(shown);
    }
    // Cleared before rebuilt is emitted, so any selection made by a listener of rebuilt is
    // reported normally.
    rebuilding_ = false;
    emit rebuilt();
}

}  // namespace lumora::objecttree
