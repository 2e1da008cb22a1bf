#include "designer/object_tree_items.h"

#include "model/document.h"

namespace lumora {

std::vector<ObjectTreeItem> ObjectTreeItems(const CLumoraDoc& doc) {
    std::vector<ObjectTreeItem> items;
    items.push_back({doc.appName + u" Objects", TreeItemKind::Application, -1, false});
    for (const auto& form : doc.forms) {
        const int formIndex = static_cast<int>(items.size());
        const bool formShown = form.get() == doc.currentForm && doc.currentComponent == nullptr;
        items.push_back({form->name, TreeItemKind::Form, 0, formShown});
        for (const auto& component : form->components) {
            const bool shown = component.get() == doc.currentComponent;
            items.push_back({component->name, TreeItemKind::Component, formIndex, shown});
        }
    }
    for (const auto& bitmap : doc.bitmaps) {
        const bool shown = doc.currentForm == nullptr && bitmap.get() == doc.currentBitmap;
        items.push_back({bitmap->name, TreeItemKind::Bitmap, 0, shown});
    }
    return items;
}

std::u16string ObjectTreeItemKey(const std::vector<ObjectTreeItem>& items, std::size_t index) {
    std::u16string key;
    for (int i = static_cast<int>(index); i > 0; i = items[static_cast<std::size_t>(i)].parent) {
        // Names never hold a line break, so it cannot make two paths alike.
        key.insert(0, u"\n" + items[static_cast<std::size_t>(i)].text);
    }
    key.insert(key.begin(), static_cast<char16_t>(u'0' + static_cast<int>(items[index].kind)));
    return key;
}

std::vector<bool> ExpandedObjectTreeItems(const std::vector<ObjectTreeItem>& items,
                                          const ObjectTreeExpansion& before) {
    std::vector<bool> expanded(items.size(), false);
    std::set<std::u16string> keys;
    for (std::size_t i = 0; i < items.size(); ++i) {
        keys.insert(ObjectTreeItemKey(items, i));
    }
    const bool selectedRenamed = before.selected && keys.count(*before.selected) == 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool wasOpen = before.expanded.count(ObjectTreeItemKey(items, i)) != 0;
        if (wasOpen || (!before.known && items[i].parent < 0) ||
            (items[i].makeVisible && selectedRenamed && before.selectedExpanded)) {
            expanded[i] = true;
        }
        if (items[i].makeVisible) {
            for (int p = items[i].parent; p >= 0; p = items[static_cast<std::size_t>(p)].parent) {
                expanded[static_cast<std::size_t>(p)] = true;
            }
        }
    }
    return expanded;
}

int TreeImageIndex(TreeItemKind kind) {
    switch (kind) {
        case TreeItemKind::Application:
            return 0;
        case TreeItemKind::Form:
            return 1;
        case TreeItemKind::Component:
            return 5;
        case TreeItemKind::Bitmap:
            return 7;
    }
    return 0;
}

}  // namespace lumora
