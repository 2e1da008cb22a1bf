#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumora {

class CLumoraDoc;

enum class TreeItemKind { Application, Form, Component, Bitmap };

// One row of the Object View, in insertion order; parents come before their children.
struct ObjectTreeItem {
    std::u16string text;
    TreeItemKind kind = TreeItemKind::Application;
    int parent = -1;  // index into the list; -1 for the application item
    // The item selected in the view: highlighted, scrolled to, its parents expanded.
    bool makeVisible = false;
    friend bool operator==(const ObjectTreeItem&, const ObjectTreeItem&) = default;
};

// What the Object View shows of the document: the application, its forms with their
// components, then its bitmaps. The Spin objects are not listed.
std::vector<ObjectTreeItem> ObjectTreeItems(const CLumoraDoc& doc);

// Names an item across rebuilds by its kind and the names on its path, so that a deletion
// elsewhere or an undo finds it again; the application's own name is not part of it.
std::u16string ObjectTreeItemKey(const std::vector<ObjectTreeItem>& items, std::size_t index);

// What the Object View had open before a rebuild.
struct ObjectTreeExpansion {
    bool known = false;  // false before the first build
    std::set<std::u16string> expanded;
    std::optional<std::u16string> selected;  // the highlighted item's key
    bool selectedExpanded = false;
};

// Which items a rebuild opens: those open before, the application on the first build, the
// parents of the selected item, and a renamed selected item as it was under its old name.
std::vector<bool> ExpandedObjectTreeItems(const std::vector<ObjectTreeItem>& items,
                                          const ObjectTreeExpansion& before);

// The position of the item's picture in the tree's image strip.
int TreeImageIndex(TreeItemKind kind);

}  // namespace lumora
