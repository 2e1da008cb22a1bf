/*
 * Creates one QAction per catalog entry, owned by and added to the owner widget, and keeps each
 * id's handler and update rule in entries_. Actions start disabled. A triggered action goes
 * through Run, which skips commands that are locked or have no handler, runs a copy of the
 * handler, then calls UpdateAll. UpdateAll recomputes enabled and checked for every entry, applies
 * the lock predicate last, and emits updated for listeners such as the window title.
 */
#include "shell/command_table.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QString>
#include <QWidget>

#include "common/icons.h"
#include "common/qt_text.h"
#include "designer/command_catalog.h"

namespace lumora::shell {

namespace {

// Splits a ';'-separated list and parses each piece in portable text. "Ctrl+S;Shift+F12" gives two
// shortcuts; empty pieces from ";;" are skipped.
QList<QKeySequence> Shortcuts(std::string_view names) {
    QList<QKeySequence> keys;
    const QString all = QString::fromLatin1(names.data(), static_cast<qsizetype>(names.size()));
    for (const QString& name : all.split(u';', Qt::SkipEmptyParts)) {
        keys.append(QKeySequence::fromString(name, QKeySequence::PortableText));
    }
    return keys;
}

}  // namespace

CommandTable::CommandTable(QWidget* owner) : QObject(owner) {
    // Radio commands show a radio mark in menus.
    auto* radios = new QActionGroup(this);
    // At most one radio command is checked, but none being checked is also allowed.
    radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const CommandInfo& info : CommandCatalog()) {
        auto* action = new QAction(ToQt(info.caption), owner);
        action->setObjectName(QStringLiteral("command-%1").arg(info.id));
        action->setData(info.id);
        // Without its own tooltip a command shows its caption with the mnemonic removed.
        action->setToolTip(ToQt(info.toolTip.empty() ? StripMnemonic(info.caption)
                                                     : std::u16string(info.toolTip)));
        action->setStatusTip(ToQt(info.statusTip));
        action->setWhatsThis(ToQt(info.statusTip));
        action->setShortcuts(Shortcuts(info.shortcuts));
        if (!info.icon.empty()) {
            action->setIcon(LumoraIcon(info.icon));
        }
        // Push commands are plain; every other kind is checkable.
        action->setCheckable(info.kind != CommandKind::Push);
        action->setEnabled(false);
        if (info.kind == CommandKind::Radio) {
            radios->addAction(action);
        }
        owner->addAction(action);
        const int id = info.id;
        connect(action, &QAction::triggered, this, [this, id] { Run(id); });
        // A duplicate id in the catalog overwrites the earlier entry, whose action stays on the
        // owner but is no longer reachable through the table.
        entries_[id] = Entry{action, {}, {}};
    }
}

// Returns nullptr for an id the catalog did not register.
QAction* CommandTable::command(int id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.action;
}

// Ascending, because entries_ is a std::map.
std::vector<int> CommandTable::Ids() const {
    std::vector<int> ids;
    for (const auto& [id, entry] : entries_) {
        ids.push_back(id);
    }
    return ids;
}

// An unknown id is ignored. UpdateAll shows the newly attached command's state at once.
void CommandTable::SetHandler(int id, Handler handler, UpdateRule rule) {
    const auto it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    it->second.handler = std::move(handler);
    it->second.rule = std::move(rule);
    UpdateAll();
}

bool CommandTable::HasHandler(int id) const {
    const auto it = entries_.find(id);
    return it != entries_.end() && it->second.handler;
}

// The default state is enabled exactly when a handler exists, with checked left as it is; a rule
// is consulted only when a handler is also attached. The lock is applied last and overrides the
// rule. For example, a rule returning enabled and checked on a locked command leaves it disabled
// but checked. Checked is written only to checkable actions.
void CommandTable::UpdateAll() {
    for (auto& [id, entry] : entries_) {
        CommandState state{static_cast<bool>(entry.handler), entry.action->isChecked()};
        if (entry.handler && entry.rule) {
            state = entry.rule();
        }
        if (locked_ && locked_(id)) {
            state.enabled = false;
        }
        entry.action->setEnabled(state.enabled);
        if (entry.action->isCheckable()) {
            entry.action->setChecked(state.checked);
        }
    }
    emit updated();
}

void CommandTable::SetLock(std::function<bool(int)> locked) {
    locked_ = std::move(locked);
    UpdateAll();
}

// A locked command does not run even if its shortcut fires. UpdateAll afterwards refreshes every
// command, since a handler can change what other rules report.
void CommandTable::Run(int id) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.handler || (locked_ && locked_(id))) {
        return;
    }
    // A handler may replace itself; run a copy.
    const Handler handler = it->second.handler;
    handler();
    UpdateAll();
}

}  // namespace lumora::shell
