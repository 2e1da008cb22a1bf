/*
 * Builds the File menu and the Style menu from the shared CommandTable's actions, so each entry
 * shares its enabled and checked state with the ribbon and the shortcuts. The File menu holds a
 * Print submenu with a bold heading, and a Recent Documents submenu with a fixed set of
 * recent-file actions. That set is never rebuilt: ShowRecentFiles only shows, hides and relabels
 * it to match the RecentFileList. It does so once at build time and again whenever the menu is
 * about to show. Both menus call UpdateAll before showing, so their entries reflect the current
 * rules and locks.
 */
#include "shell/application_menu.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include "common/icons.h"
#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/frame_texts.h"
#include "designer/recent_files.h"
#include "shell/command_table.h"

namespace lumora::shell {

namespace {

// Walks all kRecentFileCount slots and shows a slot only if the list has an entry at that index.
// Each shown slot gets numbered text and the full path as its tooltip. With two entries, slots 0
// and 1 show and every later slot is hidden. The table must hold an action for each recent-file
// id, since each returned pointer is used without a check.
void ShowRecentFiles(CommandTable& commands, const RecentFileList& recent, QMenu* menu) {
    const auto& entries = recent.Entries();
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        QAction* action = commands.command(cmd::kFileMruFirst + i);
        const bool used = static_cast<std::size_t>(i) < entries.size();
        action->setVisible(used);
        if (used) {
            action->setText(ToQt(RecentFileMenuText(i, entries[static_cast<std::size_t>(i)])));
            action->setToolTip(PathToQt(entries[static_cast<std::size_t>(i)]));
        }
    }
    // With no entries the whole submenu is disabled rather than opening empty.
    menu->setEnabled(!entries.empty());
}

// The Print entry answers to "w" as well as its mnemonic "p".
class SecondPrintKey : public QObject {
  public:
    // Parented to the menu, so the filter is deleted with the menu it watches and the caller keeps
    // no pointer.
    SecondPrintKey(QMenu* menu, QMenu* print) : QObject(menu), menu_(menu), print_(print) {
        menu->installEventFilter(this);
    }

  protected:
    // Takes only an unmodified W press on the File menu itself. It highlights the Print entry,
    // opens the submenu, and returns true so the menu does not also treat the key as a search or
    // mnemonic. Every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menu_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_W && key->modifiers() == Qt::NoModifier) {
                QAction* entry = print_->menuAction();
                menu_->setActiveAction(entry);
                // actionGeometry is in menu coordinates; mapToGlobal turns its top-right corner
                // into the screen point popup expects.
                print_->popup(menu_->mapToGlobal(menu_->actionGeometry(entry).topRight()));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QMenu* menu_;
    QMenu* print_;
};

}  // namespace

// The order of the addAction calls below is the order of the menu's entries. The returned menu is
// owned by parent.
QMenu* BuildApplicationMenu(CommandTable& commands, const RecentFileList& recent, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("File"), parent);
    menu->setObjectName(QStringLiteral("applicationMenu"));
    menu->setToolTipsVisible(true);
    auto c = [&commands](int id) { return commands.command(id); };
    menu->addAction(c(cmd::kFileNew));
    menu->addAction(c(cmd::kFileOpen));
    menu->addAction(c(cmd::kFileSave));
    menu->addAction(c(cmd::kFileSaveAs));

    auto* print = new QMenu(QStringLiteral("&Print"), menu);
    print->setObjectName(QStringLiteral("printMenu"));
    print->setIcon(LumoraIcon("file-print"));
    // A label rather than a section: the menu's width then follows the whole heading, which a
    // section's text does not widen in every style.
    auto* heading = new QLabel(QStringLiteral("Preview and print the document"), print);
    heading->setObjectName(QStringLiteral("printHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setContentsMargins(8, 4, 8, 4);
    auto* headingAction = new QWidgetAction(print);
    headingAction->setText(heading->text());
    headingAction->setDefaultWidget(heading);
    // Disabled so the heading cannot be triggered like a command.
    headingAction->setEnabled(false);
    print->addAction(headingAction);
    print->addSeparator();
    print->addAction(c(cmd::kFilePrintDirect));
    print->addAction(c(cmd::kFilePrintPreview));
    print->addAction(c(cmd::kFilePrintSetup));
    menu->addMenu(print);
    // Owned by the menu through its QObject parent, so the returned pointer is not kept.
    new SecondPrintKey(menu, print);
    menu->addSeparator();
    menu->addAction(c(cmd::kFileClose));

    auto* recentMenu = new QMenu(QStringLiteral("Recent Documents"), menu);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    recentMenu->setMinimumWidth(300);
    recentMenu->setToolTipsVisible(true);
    // Every recent-file action is added exactly once here; ShowRecentFiles later changes only
    // visibility and text.
    for (int i = 0; i < cmd::kRecentFileCount; ++i) {
        recentMenu->addAction(c(cmd::kFileMruFirst + i));
    }
    menu->addMenu(recentMenu);
    menu->addSeparator();
    menu->addAction(c(cmd::kAppExit));

    // Captures commands and recent by reference, so both must outlive the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&commands, &recent, recentMenu] {
        commands.UpdateAll();
        ShowRecentFiles(commands, recent, recentMenu);
    });
    // Sets the slots now, so they are already right before the first aboutToShow.
    ShowRecentFiles(commands, recent, recentMenu);
    return menu;
}

// Lists kLookBlue through kLookLast first, then a separator, then kLookFirst up to but not
// including kLookBlue. This relies on the look ids being contiguous.
QMenu* BuildStyleMenu(CommandTable& commands, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("Style"), parent);
    menu->setObjectName(QStringLiteral("styleMenu"));
    for (int id = cmd::kLookBlue; id <= cmd::kLookLast; ++id) {
        menu->addAction(commands.command(id));
    }
    menu->addSeparator();
    for (int id = cmd::kLookFirst; id < cmd::kLookBlue; ++id) {
        menu->addAction(commands.command(id));
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&commands] { commands.UpdateAll(); });
    return menu;
}

}  // namespace lumora::shell
