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
    AddToolButton(cmd::kTreeSortMenu, "tree-sort", QStringLiteral("Sort"));
    AddToolButton(cmd::kTreeNewFolder, "tree-new-form", QStringLiteral("New Form"));
    AddToolButton(cmd::kTreeAddHandler, "tree-add-handler", QStringLiteral("Add Handler"));
    AddToolButton(cmd::kTreeAddVariable, "tree-add-variable", QStringLiteral("Add Variable"));
    AddToolButton(cmd::kTreeDefinition, "tree-definition", QStringLiteral("Go to Definition"));
    // Only the new-form button does anything so far; the others have no action and say so
    // by being disabled.
    for (QAction* action : toolBar_->actions()) {
        action->setEnabled(action->data().toInt() == cmd::kTreeNewFolder);
    }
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
    PaneCommand(cmd::kTreeGroupByType)->setChecked(true);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                if (!rebuilding_ && current != nullptr) {
                    emit selectionChanged(current->text(0));
                }
            });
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

QAction* ObjectTreePane::PaneCommand(int id) const {
    for (QAction* action : commands_) {
        if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

int ObjectTreePane::SortingChoice() const {
    QAction* checked = sorting_->checkedAction();
    return checked != nullptr ? checked->data().toInt() : 0;
}

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

ObjectTreeExpansion ReadExpansion(const QTreeWidget& tree, bool known) {
    ObjectTreeExpansion state;
    state.known = known;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it) {
        const std::u16string key = FromQt((*it)->data(0, kKeyRole).toString());
        if ((*it)->isExpanded()) {
            state.expanded.insert(key);
        }
        if ((*it)->isSelected()) {
            state.selected = key;
            state.selectedExpanded = (*it)->isExpanded();
        }
    }
    return state;
}

}  // namespace

void ObjectTreePane::RebuildObjectTree(const CLumoraDoc& doc) {
    rebuilding_ = true;
    const ObjectTreeExpansion before = ReadExpansion(*tree_, built_);
    built_ = true;
    tree_->clear();
    const std::vector<ObjectTreeItem> items = ObjectTreeItems(doc);
    const std::vector<bool> expanded = ExpandedObjectTreeItems(items, before);
    std::vector<QTreeWidgetItem*> made;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ObjectTreeItem& item = items[i];
        QTreeWidgetItem* row =
            item.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(made[item.parent]);
        row->setText(0, ToQt(item.text));
        row->setIcon(0, LumoraIcon(IconName(item.kind)));
        row->setData(0, Qt::UserRole, TreeImageIndex(item.kind));
        row->setData(0, kKeyRole, ToQt(ObjectTreeItemKey(items, i)));
        if (item.kind == TreeItemKind::Application) {
            QFont bold = row->font(0);
            bold.setBold(true);
            row->setFont(0, bold);
        }
        made.push_back(row);
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i]->setExpanded(expanded[i]);
    }
    ShowSelection(items, made);
    rebuilding_ = false;
    emit rebuilt();
}

void ObjectTreePane::HighlightSelection(const CLumoraDoc& doc) {
    const std::vector<ObjectTreeItem> items = ObjectTreeItems(doc);
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        rows.push_back(*it);
    }
    // A tree out of step with the document waits for its rebuild.
    if (rows.size() != items.size()) {
        return;
    }
    rebuilding_ = true;
    ShowSelection(items, rows);
    rebuilding_ = false;
}

void ObjectTreePane::ShowSelection(const std::vector<ObjectTreeItem>& items,
                                   const std::vector<QTreeWidgetItem*>& rows) {
    // Highlighting follows the view; it is not a user's choice, so nothing is announced.
    QTreeWidgetItem* shown = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].makeVisible) {
            shown = rows[i];
        }
    }
    tree_->setCurrentItem(shown);
    if (shown == nullptr) {
        tree_->clearSelection();
        return;
    }
    for (QTreeWidgetItem* p = shown->parent(); p != nullptr; p = p->parent()) {
        p->setExpanded(true);
    }
    tree_->scrollToItem(shown);
}

}  // namespace lumora::objecttree
