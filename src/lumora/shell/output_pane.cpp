/*
 * Shows build output in the Output pane: one "Build" tab whose list takes lines through the
 * OutputSink overrides and also records which rows stand for located compile errors. MarkErrorLine
 * tags a row with an index into errors_ in the item's Qt::UserRole data. ErrorAt reads that tag
 * back, and a double-click turns it into errorActivated. ClearOutput empties the list and errors_
 * together. A context menu offers Copy, Clear and Hide, and each action keeps its command id as
 * data so that ContextCommand can find it.
 */
#include "shell/output_pane.h"

#include <QAction>
#include <QBrush>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "shell/shell_dialogs.h"
#include "toolchain/compile_error_place.h"

namespace lumora::shell {

OutputPane::OutputPane(ShellDialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    tabs_->setTabPosition(QTabWidget::South);
    list_ = new QListWidget(tabs_);
    list_->setObjectName(QStringLiteral("outputList"));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setUniformItemSizes(true);
    // Extended selection lets the user pick several rows with Shift or Ctrl, and CopyOutput copies
    // all of them.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabs_->addTab(list_, QStringLiteral("Build"));
    layout->addWidget(tabs_);
    // The greeting is an ordinary untagged row, so the first ClearOutput removes it.
    AddOutputLine(u"Build output is being displayed here.");

    menu_ = new QMenu(this);
    // The id stored as action data is what ContextCommand matches on. Separators get no id and are
    // skipped there.
    auto add = [this](int id, const QString& caption, auto slot) {
        QAction* action = menu_->addAction(caption);
        action->setData(id);
        connect(action, &QAction::triggered, this, slot);
    };
    add(cmd::kEditCopy, QStringLiteral("&Copy"), [this] { CopyOutput(); });
    add(cmd::kEditClear, QStringLiteral("&Clear"), [this] { ClearOutput(); });
    menu_->addSeparator();
    add(cmd::kOutputHide, QStringLiteral("&Hide"), [this] { emit hideRequested(); });

    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The request position is in viewport coordinates, so it is mapped from the viewport.
        // Focus goes back to the list once the menu closes.
        menu_->exec(list_->viewport()->mapToGlobal(pos));
        list_->setFocus();
    });
    // Focus given to the pane lands on the list, so keyboard selection works at once.
    setFocusProxy(list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Untagged rows give null, so double-clicking a plain build line does nothing.
        if (const toolchain::LocatedCompileError* error = ErrorAt(list_->row(item))) {
            emit errorActivated(*error);
        }
    });
}

void OutputPane::ClearOutput() {
    // The list and errors_ are cleared together, because row tags are indexes into errors_ and
    // must not point into a vector that outlives its rows.
    list_->clear();
    errors_.clear();
}

void OutputPane::AddOutputLine(std::u16string_view line) {
    list_->addItem(ToQt(line));
}

void OutputPane::ScrollOutputToEnd() {
    list_->scrollToBottom();
}

void OutputPane::CopyOutput() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected()) {
            lines.append(list_->item(i)->text());
        }
    }
    // With nothing selected every line is copied. An empty list puts an empty string on the
    // clipboard.
    if (lines.isEmpty()) {
        lines = Lines();
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

void OutputPane::MarkErrorLine(toolchain::LocatedCompileError error) {
    // Only the first of the error's Output lines is matched against the list text.
    const std::vector<std::u16string> lines = ErrorPlaceLines(error.place, error.message);
    const QString wanted = ToQt(lines.front());
    // The search runs from the bottom and skips rows already tagged, so two identical errors mark
    // two different rows: the first call tags the lowest match and the second tags the one above
    // it. If no row matches, the error is dropped and errors_ stays unchanged.
    for (int row = list_->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = list_->item(row);
        if (item->text() != wanted || item->data(Qt::UserRole).isValid()) {
            continue;
        }
        // The tag is the index the error is about to take, the size before push_back. For example,
        // with two errors stored this row gets 2.
        item->setData(Qt::UserRole, static_cast<qulonglong>(errors_.size()));
        item->setForeground(QBrush(QColor(0xB0, 0x00, 0x00)));
        item->setToolTip(QStringLiteral("Double-click to open the code at this error"));
        errors_.push_back(std::move(error));
        return;
    }
}

const toolchain::LocatedCompileError* OutputPane::ErrorAt(int row) const {
    const QListWidgetItem* item = list_->item(row);
    if (item == nullptr || !item->data(Qt::UserRole).isValid()) {
        return nullptr;
    }
    const auto index = item->data(Qt::UserRole).toULongLong();
    // A tag outside errors_ yields null instead of indexing past the end.
    return index < errors_.size() ? &errors_[index] : nullptr;
}

QStringList OutputPane::Lines() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) {
        lines.append(list_->item(i)->text());
    }
    return lines;
}

QAction* OutputPane::ContextCommand(int id) const {
    for (QAction* action : menu_->actions()) {
        // Separators are skipped before their data is compared with the id.
        if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace lumora::shell
