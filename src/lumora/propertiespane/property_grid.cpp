/*
 * Implements the grid as a two-column tree of names and values, with a description area below.
 * Each entry row stores its kind, id, options, description and filled text as item data; group
 * rows lack the kind role, and that is how IsEntry tells them apart. PropertyTree turns clicks and
 * Enter into edits of the value cell and parks whatever the delegate commits. It emits entryEdited
 * only after the editor closes and only if the text differs from the row's. PropertyGrid keeps a
 * copy of the shown set, which Show, SetAlphabetical and ShowValues rebuild from or update.
 */
#include "property_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#include <vector>

#include "common/qt_text.h"
#include "properties/property_order.h"
#include "property_value_delegate.h"

namespace lumora::ui {

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

// Group rows never get kKindRole, so this returns false for them as well as for null.
bool IsEntry(const QTreeWidgetItem* item) {
    return item != nullptr && item->data(kValueColumn, kKindRole).isValid();
}

// Call this only after IsEntry returns true, because on a group row the missing role reads as 0.
Entry EntryOf(const QTreeWidgetItem* item) {
    return static_cast<Entry>(item->data(kValueColumn, kEntryRole).toInt());
}

void SetOptions(QTreeWidgetItem* item, const PropertyEntry& entry) {
    QStringList options;
    for (const std::u16string& option : entry.options) {
        options.push_back(ToQt(option));
    }
    // An empty list is stored as an invalid QVariant, so the delegate's toStringList reads it as
    // empty and falls back to a plain line edit.
    item->setData(kValueColumn, kOptionsRole, options.isEmpty() ? QVariant() : QVariant(options));
}

// The same display text goes into the value cell and into kFilledTextRole, so a fresh row compares
// equal in SetEntryText and starts unbolded.
QTreeWidgetItem* MakeEntryItem(const PropertyEntry& entry, const QPalette& palette) {
    auto* item = new QTreeWidgetItem;
    const QString text = ToQt(DisplayText(entry.value));
    item->setText(kNameColumn, ToQt(entry.name));
    item->setText(kValueColumn, text);
    item->setData(kNameColumn, kDescriptionRole, ToQt(entry.description));
    item->setData(kValueColumn, kKindRole, static_cast<int>(entry.Kind()));
    item->setData(kValueColumn, kEntryRole, static_cast<int>(entry.id));
    item->setData(kValueColumn, kFilledTextRole, text);
    SetOptions(item, entry);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only rows stay selectable, so their description still shows, but they lack
    // ItemIsEditable, which both the view and closeEditor check; their value is drawn with the
    // disabled text brush.
    if (entry.readOnly) {
        item->setForeground(kValueColumn, palette.brush(QPalette::Disabled, QPalette::Text));
    } else {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
    return item;
}

}  // namespace

PropertyTree::PropertyTree(QWidget* parent)
    : QTreeWidget(parent), delegate_(new PropertyValueDelegate(this)) {
    setItemDelegateForColumn(kValueColumn, delegate_);
    // The delegate never writes the model, so its commit is only parked here until closeEditor
    // hands it on. The persistent index becomes invalid rather than stale if the row is removed in
    // between.
    connect(delegate_, &PropertyValueDelegate::valueCommitted, this,
            [this](const QModelIndex& index, const QString& text) {
                pendingIndex_ = index;
                pendingText_ = text;
                hasPending_ = true;
            });
}

// An edit aimed at the name cell is redirected to the value cell of the same row; for example, a
// double click on "Caption" opens the editor for its value.
bool PropertyTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The row is the entry: editing starts in its value whichever cell was hit.
    if (index.isValid() && index.column() == kNameColumn) {
        return QTreeWidget::edit(index.siblingAtColumn(kValueColumn), trigger, event);
    }
    return QTreeWidget::edit(index, trigger, event);
}

void PropertyTree::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first so that selection and the current index are updated before the
    // edit starts. The EditingState check stops a new edit from starting while one is already
    // open.
    QTreeWidget::mousePressEvent(event);
    // One click on a value edits it, as in a property grid.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() == kValueColumn &&
        state() != EditingState) {
        edit(index, AllEditTriggers, event);
    }
}

void PropertyTree::keyPressEvent(QKeyEvent* event) {
    // Enter on a selected row edits it, as F2 does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Return and Enter are intercepted here. When the edit does not start, as on a group row
    // or a read-only row, the key falls through to the base handler.
    if (enter && state() != EditingState && currentIndex().isValid()) {
        const QModelIndex value = currentIndex().siblingAtColumn(kValueColumn);
        if (IsEntry(itemFromIndex(value)) && edit(value, EditKeyPressed, event)) {
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void PropertyTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    // A cancelled edit, such as one ended with Escape, never reaches setModelData, so nothing is
    // pending and nothing is sent.
    if (!hasPending_) {
        return;
    }
    // The flag is cleared before emitting, so a handler that opens and closes another editor
    // starts with nothing pending.
    hasPending_ = false;
    // If the row was removed since the commit, the index is invalid and the item is null, which
    // IsEntry rejects.
    QTreeWidgetItem* item = itemFromIndex(pendingIndex_);
    const QString text = pendingText_;
    pendingIndex_ = QPersistentModelIndex();
    // Typing the shown text again is no change.
    if (IsEntry(item) && (item->flags() & Qt::ItemIsEditable) && text != item->text(kValueColumn)) {
        emit entryEdited(EntryOf(item), text);
    }
}

PropertyGrid::PropertyGrid(QWidget* parent)
    : QWidget(parent),
      tree_(new PropertyTree(this)),
      descriptionTitle_(new QLabel(this)),
      descriptionText_(new QLabel(this)) {
    tree_->setObjectName(QStringLiteral("propertyTree"));
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->setAlternatingRowColors(false);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected row start an edit with that key; the first click is
    // handled in mousePressEvent.
    tree_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Uniform row heights let the view skip measuring each row separately.
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(true);
    // A narrow pane elides long values rather than scrolling the names out of sight.
    tree_->header()->setMinimumSectionSize(24);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->setTextElideMode(Qt::ElideRight);
    tree_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Interactive);
    // This is only a starting width, because Rebuild resizes the name column to its contents on
    // every fill.
    tree_->setColumnWidth(kNameColumn, 130);

    descriptionTitle_->setObjectName(QStringLiteral("descriptionTitle"));
    descriptionText_->setObjectName(QStringLiteral("descriptionText"));
    QFont bold = descriptionTitle_->font();
    bold.setBold(true);
    descriptionTitle_->setFont(bold);
    descriptionText_->setWordWrap(true);
    descriptionText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* description = new QWidget(this);
    description->setObjectName(QStringLiteral("descriptionArea"));
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->setContentsMargins(4, 4, 4, 4);
    descriptionLayout->addWidget(descriptionTitle_);
    descriptionLayout->addWidget(descriptionText_, 1);
    // The description area keeps at least four lines of font height, so a short description cannot
    // collapse it.
    description->setMinimumHeight(4 * fontMetrics().height());
    description->setBackgroundRole(QPalette::Window);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(tree_, 1);
    layout->addWidget(description);
    setFocusProxy(tree_);

    connect(tree_, &PropertyTree::entryEdited, this, &PropertyGrid::entryEdited);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ShowDescription(current); });
}

void PropertyGrid::Show(const PropertySet& set) {
    // The set is copied and kept, because Rebuild, SetAlphabetical and ShowValues all read it
    // later.
    set_ = set;
    tree_->clear();
    Rebuild();
}

void PropertyGrid::SetAlphabetical(bool alphabetical) {
    // When the mode is unchanged, the method returns early and leaves the tree and its scroll
    // position as they are.
    if (alphabetical == alphabetical_) {
        return;
    }
    alphabetical_ = alphabetical;
    // The entries keep the values they show now, and the selected entry stays selected.
    std::vector<std::pair<Entry, QString>> shown;
    // Texts are read from the rows rather than from set_, because SetEntryText or ShowValues may
    // have changed them since the fill, while set_ keeps the filled values.
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if (IsEntry(*it)) {
            shown.emplace_back(EntryOf(*it), (*it)->text(kValueColumn));
        }
    }
    const QTreeWidgetItem* current = tree_->currentItem();
    const std::optional<Entry> currentEntry =
        IsEntry(current) ? std::optional<Entry>(EntryOf(current)) : std::nullopt;
    tree_->clear();
    Rebuild();
    for (const auto& [entry, text] : shown) {
        // Rebuild made every row with its filled text. Putting the shown texts back through
        // SetEntryText also restores their bold marks.
        SetEntryText(entry, text);
    }
    // The current entry is found again by id, because clear deleted the old items; a group row
    // that was current is not restored.
    if (QTreeWidgetItem* item = currentEntry ? EntryItem(*currentEntry) : nullptr) {
        tree_->setCurrentItem(item);
    }
}

void PropertyGrid::ExpandAll() {
    tree_->expandAll();
}

// Rebuild expects an empty tree, so Show and SetAlphabetical clear it first.
void PropertyGrid::Rebuild() {
    const QPalette& palette = tree_->palette();
    if (alphabetical_) {
        tree_->setRootIsDecorated(false);
        // Alphabetical mode is a flat list with no expander column, while grouped mode nests
        // entries under bold group rows.
        for (const PropertyEntry* entry : AlphabeticalEntries(set_)) {
            tree_->addTopLevelItem(MakeEntryItem(*entry, palette));
        }
    } else {
        tree_->setRootIsDecorated(true);
        for (const PropertyGroup& group : set_.groups) {
            auto* groupItem = new QTreeWidgetItem;
            groupItem->setText(kNameColumn, ToQt(group.name));
            groupItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            QFont bold = tree_->font();
            bold.setBold(true);
            groupItem->setFont(kNameColumn, bold);
            for (const PropertyEntry& entry : group.entries) {
                groupItem->addChild(MakeEntryItem(entry, palette));
            }
            tree_->addTopLevelItem(groupItem);
            // Spanning and expanding take effect only once the item is in a tree, which is why
            // both come after addTopLevelItem.
            groupItem->setFirstColumnSpanned(true);
            groupItem->setExpanded(true);
        }
    }
    // Every name shows in full ("Background Color"), however large the menu font.
    tree_->resizeColumnToContents(kNameColumn);
    // The padding is two average character widths on top of the widest name; for example, 120 px
    // of text with an 8 px average character gives 136.
    tree_->setColumnWidth(kNameColumn,
                          tree_->columnWidth(kNameColumn) + fontMetrics().averageCharWidth() * 2);
    // This refreshes the description for whatever item is current after the rebuild, and clears it
    // when nothing is.
    ShowDescription(tree_->currentItem());
}

// An id with no row is ignored.
void PropertyGrid::SetEntryText(Entry entry, const QString& text) {
    QTreeWidgetItem* item = EntryItem(entry);
    if (item == nullptr) {
        return;
    }
    item->setText(kValueColumn, text);
    // Values changed since the fill are shown in bold.
    QFont font = tree_->font();
    // The text is bold exactly when it differs from the filled text: if the filled value is "12",
    // showing "14" is bold, and setting "12" again removes the bold.
    font.setBold(text != item->data(kValueColumn, kFilledTextRole).toString());
    item->setFont(kValueColumn, font);
}

void PropertyGrid::ShowValues(const PropertySet& set) {
    // The filled set stays what changed values are told apart from; only its suggestions move.
    for (PropertyGroup& group : set_.groups) {
        for (PropertyEntry& filled : group.entries) {
            const PropertyEntry* entry = set.Find(filled.id);
            QTreeWidgetItem* item = EntryItem(filled.id);
            if (entry == nullptr || item == nullptr) {
                continue;
            }
            // Options are copied into set_ so that a later Rebuild, such as one caused by an order
            // toggle, shows the new suggestions.
            filled.options = entry->options;
            // SetEntryText compares against the filled text, so a value that the change forced
            // shows in bold.
            SetEntryText(filled.id, ToQt(DisplayText(entry->value)));
            SetOptions(item, *entry);
        }
    }
}

// This is a linear search over every item; group rows are skipped and the first match wins.
QTreeWidgetItem* PropertyGrid::EntryItem(Entry entry) const {
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if (IsEntry(*it) && EntryOf(*it) == entry) {
            return *it;
        }
    }
    return nullptr;
}

QTreeWidgetItem* PropertyGrid::EntryItem(const QString& name) const {
    // An empty caption never matches, even against a row with an empty name.
    if (name.isEmpty()) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if (IsEntry(*it) && (*it)->text(kNameColumn) == name) {
            return *it;
        }
    }
    return nullptr;
}

QString PropertyGrid::DescriptionTitle() const {
    return descriptionTitle_->text();
}

QString PropertyGrid::DescriptionText() const {
    return descriptionText_->text();
}

// Group rows have no description role, so they show their name with empty text.
void PropertyGrid::ShowDescription(QTreeWidgetItem* item) {
    if (item == nullptr) {
        descriptionTitle_->clear();
        descriptionText_->clear();
        return;
    }
    descriptionTitle_->setText(item->text(kNameColumn));
    descriptionText_->setText(item->data(kNameColumn, kDescriptionRole).toString());
}

}  // namespace lumora::ui
