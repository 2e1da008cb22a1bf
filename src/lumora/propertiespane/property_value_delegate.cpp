/*
 * Chooses one of three editors from the row's item data and fills it from the cell's shown text.
 * On commit it reads the editor's text and emits valueCommitted instead of writing the model. Rows
 * without kKindRole, which are group rows, get no editor. A choice from either list commits and
 * closes the editor at once through CommitOnChoice.
 */
#include "property_value_delegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/qt_text.h"
#include "properties/property_set.h"

namespace lumora::ui {

namespace {

// A choice from a list is complete at once, as in a property grid.
void CommitOnChoice(const PropertyValueDelegate* delegate, QComboBox* combo) {
    // createEditor is const, but making the connection and emitting the signals needs a non-const
    // delegate.
    auto* self = const_cast<PropertyValueDelegate*>(delegate);
    // activated fires only on a user's choice, not on the setCurrentIndex call in setEditorData,
    // so filling the editor does not commit it.
    QObject::connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        // commitData makes the view call setModelData, which parks the text; closeEditor then
        // leads PropertyTree to send it on.
        emit self->closeEditor(combo, QAbstractItemDelegate::SubmitModelCache);
    });
}

}  // namespace

QWidget* PropertyValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
    const QVariant kind = index.data(kKindRole);
    if (!kind.isValid()) {
        return nullptr;
    }
    // Boolean is checked before options, so a Boolean entry always gets the fixed True/False list.
    if (kind.toInt() == static_cast<int>(ValueKind::Boolean)) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("booleanEditor"));
        combo->setEditable(false);
        combo->addItems({ToQt(kTrueText), ToQt(kFalseText)});
        CommitOnChoice(this, combo);
        return combo;
    }
    const QStringList options = index.data(kOptionsRole).toStringList();
    if (!options.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("optionsEditor"));
        combo->setEditable(true);
        // With NoInsert, typed text is not added to the list; setModelData reads it from the line
        // edit instead.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(options);
        CommitOnChoice(this, combo);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("textEditor"));
    edit->setFrame(false);
    return edit;
}

void PropertyValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            // The list's current entry must match the text: when the text loses the focus
            // (the list opening takes it), the combo box otherwise "chooses" the matching
            // entry, which commits and closes the editor.
            combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
            combo->lineEdit()->selectAll();
        } else {
            // If the text matches neither item, findText gives -1 and the list shows no choice.
            combo->setCurrentIndex(combo->findText(text));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        edit->selectAll();
    }
}

void PropertyValueDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                         const QModelIndex& index) const {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // An editable list reports the typed text, which may lie outside its suggestions, while
        // the fixed list reports the chosen item.
        text = combo->isEditable() ? combo->lineEdit()->text() : combo->currentText();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
    } else {
        // Any other kind of editor emits nothing.
        return;
    }
    emit valueCommitted(index, text);
}

}  // namespace lumora::ui
