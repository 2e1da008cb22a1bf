/*
 * Gives GUI tests a real, shown designer window built by the application object, with every dialog
 * answered from fields the test sets beforehand. FrameTest points QSettings and the data folder
 * into a per-test scratch directory and clears the settings before the first launch, so each test
 * starts as a first run. Launch and CloseAndRelaunch then let a test restart on whatever the
 * previous run stored. ScriptedDialogs is handed to each application; it records the messages and
 * questions it receives and returns its answer fields, whose defaults cancel, decline or choose
 * nothing. The helpers reach commands, panes and tree items through the frame.
 */
#pragma once

#include <QApplication>
#include <QDockWidget>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "app/lumora_application.h"
#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "propertiespane/properties_pane.h"
#include "shell/command_table.h"
#include "shell/main_frame.h"
#include "shell/shell_dialogs.h"
#include "test_files.h"

namespace lumora::testing {

// Stands in for the boxes and file dialogs: records what was shown, answers from a script.
class ScriptedDialogs : public shell::ShellDialogs {
  public:
    void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
    void ShowNotice(const QString& text) override { notices.append(text); }
    bool AskYesNo(std::u16string_view question) override {
        questions.emplace_back(question);
        return yesNoAnswer;
    }
    SaveAnswer AskSaveChanges(std::u16string_view question) override {
        questions.emplace_back(question);
        return saveAnswer;
    }
    bool AskSaveAnyway(std::u16string_view question) override {
        questions.emplace_back(question);
        return saveAnywayAnswer;
    }
    std::optional<std::filesystem::path> AskOpenPath() override { return openPath; }
    // The save path is answered without recording its prompt, unlike the other questions.
    std::optional<std::filesystem::path> AskSavePath(std::u16string_view) override {
        return savePath;
    }
    // Recovery prompts go to their own list; every other question shares the one questions list,
    // in the order asked.
    std::optional<RecoveryChoice> AskRecover(std::u16string_view question) override {
        recoveryQuestions.emplace_back(question);
        return recoveryAnswer;
    }

    std::vector<std::u16string> messages;
    QStringList notices;
    std::vector<std::u16string> questions;
    // Defaults refuse: Cancel, no, and no path, so a test that sets nothing never saves or opens a
    // file through a dialog.
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    bool yesNoAnswer = false;
    bool saveAnywayAnswer = false;
    std::optional<std::filesystem::path> openPath;
    std::optional<std::filesystem::path> savePath;
    std::vector<std::u16string> recoveryQuestions;
    std::optional<RecoveryChoice> recoveryAnswer;
};

// A started designer whose settings live in the test's own directory, never the user's.
class FrameTest : public ::testing::Test {
  protected:
    FrameTest() {
        // Set before any QSettings is built, so every default-constructed QSettings in the program
        // and the tests reads and writes the scratch directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           PathToQt(dir / "settings"));
        // Clearing leaves only what a test writes itself, so the first Launch sees first-run
        // settings.
        QSettings().clear();
        // Recovery copies go under the data folder: the test's own, never the user's.
        qputenv("XDG_DATA_HOME", PathToQt(dir / "data").toLocal8Bit());
        Launch();
    }
    // Destroys the application in the body, before dialogs, which it was handed, and dir, which
    // holds its settings, are torn down.
    ~FrameTest() override { app.reset(); }

    // Starts (again) as the program does, on the settings the last run left.
    void Launch(const QStringList& arguments = {}) {
        // The previous application is destroyed before the next is built, so two never exist at
        // once.
        app.reset();
        app = std::make_unique<shell::LumoraApplication>(dialogs);
        frame().show();
        // On failure the assertion only leaves Launch, so Start is skipped while the calling test
        // runs on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        app->Start(arguments);
    }
    // Ends the run as closing the window does: settings are stored.
    void CloseAndRelaunch() {
        // The settings the next Launch reads are the ones this close stores.
        ASSERT_TRUE(frame().close());
        Launch();
    }

    shell::MainFrame& frame() { return app->Frame(); }
    CLumoraDoc& doc() { return app->Document(); }
    QAction* command(int id) { return frame().command(id); }
    ui::PropertiesPane* PropertiesContent() {
        return qobject_cast<ui::PropertiesPane*>(frame().Pane(shell::kPropertiesPaneId)->widget());
    }
    QTreeWidgetItem* TreeItem(const QString& text) {
        QTreeWidget* tree = frame().ObjectTree().Tree();
        // Searches column 0 at every depth; with several matches the first one found is used.
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Clicks the Object View's item as a user does.
    void ClickTreeItem(const QString& text) {
        QTreeWidgetItem* item = TreeItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        QTreeWidget* tree = frame().ObjectTree().Tree();
        // Scrolled first so the centre of the item's rectangle lies inside the viewport where the
        // click lands.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }
    void Trigger(int id) {
        // Both checks stop the helper before triggering, so a missing or disabled command fails
        // the test instead of passing silently.
        ASSERT_NE(command(id), nullptr) << id;
        ASSERT_TRUE(command(id)->isEnabled()) << id;
        command(id)->trigger();
    }

    ScratchDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<shell::LumoraApplication> app;
};

}  // namespace lumora::testing
