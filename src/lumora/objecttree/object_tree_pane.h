#pragma once

#include <QWidget>

#include <vector>

#include "designer/object_tree_items.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

namespace lumora::objecttree {

class ObjectTreeWidget;

// The Object View pane's content: its toolbar and the tree of the application's forms,
// components and bitmaps, refilled from the document on every rebuild.
class ObjectTreePane : public QWidget {
    Q_OBJECT
  public:
    explicit ObjectTreePane(QWidget* parent = nullptr);

    // Keeps what was expanded (by each item's kind and path) and highlights the view's
    // selection.
    void RebuildObjectTree(const CLumoraDoc& doc);
    // Moves the highlight to the view's selection without a rebuild.
    void HighlightSelection(const CLumoraDoc& doc);

    ObjectTreeWidget* Tree() const { return tree_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QMenu* SortingMenu() const { return sortingMenu_; }
    // The pane's own commands: the toolbar's 144, 143, 32772..32774 and the sorting 145..148.
    QAction* PaneCommand(int id) const;
    int SortingChoice() const;

  signals:
    // The user selected an item; carries the item's text.
    void selectionChanged(const QString& itemText);
    // After each rebuild, so that a rebuild too many shows.
    void rebuilt();
    // A notice for the user; the frame shows it in its box.
    void noticeRequested(const QString& text);

  private:
    void AddToolButton(int id, const char* icon, const QString& toolTip);
    void AddSortingCommand(int id, const QString& caption);
    void ShowSelection(const std::vector<ObjectTreeItem>& items,
                       const std::vector<QTreeWidgetItem*>& rows);

    QToolBar* toolBar_ = nullptr;
    ObjectTreeWidget* tree_ = nullptr;
    QMenu* sortingMenu_ = nullptr;
    QActionGroup* sorting_ = nullptr;
    QList<QAction*> commands_;
    bool rebuilding_ = false;
    bool built_ = false;
};

}  // namespace lumora::objecttree
