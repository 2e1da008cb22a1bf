/*
 * Drives the real Qt boxes of shell::BoxDialogs, using a 10 ms timer that finds the active modal
 * widget while the dialog call blocks. One test checks that Open and Save As start in the folder
 * given by SetStartFolder, and that Save As preselects the suggested name inside it. The other
 * presses each button of the Save Anyway box, or Escape, and checks the box's text, its two
 * buttons and the answer returned.
 */
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/qt_text.h"
#include "shell/box_dialogs.h"
#include "test_files.h"

namespace lumora {
namespace {

// What the file dialog showed just before it was cancelled.
struct SeenDialog {
    QString directory;
    QStringList selected;
};

// Reads the file dialog the call opens, then cancels it.
template <typename Ask>
SeenDialog Watch(Ask ask) {
    SeenDialog seen;
    QTimer poll;
    // The timer keeps firing while ask() runs the dialog's own event loop; the first file dialog
    // found is read and rejected, so ask() returns no path.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            seen = {dialog->directory().absolutePath(), dialog->selectedFiles()};
            dialog->reject();
        }
    });
    poll.start(10);
    EXPECT_FALSE(ask().has_value());
    return seen;
}

TEST(BoxDialogs, OpenAndSaveAsStartInTheGivenFolder) {
    const testing::ScratchDir dir;
    const std::filesystem::path& folder = dir;
    // Compared as canonical paths so a symbolic link in the scratch folder's path doesn't make the
    // same folder look different.
    const QString expected = QDir(PathToQt(folder)).canonicalPath();
    shell::BoxDialogs dialogs;
    dialogs.SetStartFolder([&folder] { return folder; });

    const SeenDialog open = Watch([&] { return dialogs.AskOpenPath(); });
    EXPECT_EQ(QDir(open.directory).canonicalPath(), expected);

    const SeenDialog save = Watch([&] { return dialogs.AskSavePath(u"Untitled"); });
    EXPECT_EQ(QDir(save.directory).canonicalPath(), expected);
    ASSERT_EQ(save.selected.size(), 1);
    EXPECT_EQ(QFileInfo(save.selected[0]).fileName(), "Untitled");
    EXPECT_EQ(QFileInfo(save.selected[0]).absoluteDir().canonicalPath(), expected);
}

// The warning names its two choices; only "Save Anyway" saves, and Escape keeps the file.
TEST(BoxDialogs, SaveAnywayBoxSavesOnlyOnItsOwnButton) {
    shell::BoxDialogs dialogs;
    const struct {
        const char* press;  // a button's text, or empty for Escape
        bool saves;
    } cases[] = {{"Save Anyway", true}, {"Cancel", false}, {"", false}};
    for (const auto& c : cases) {
        QStringList buttons;
        QString text;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            // Stopped at once so later ticks can't act on the box a second time.
            poll.stop();
            text = box->text();
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // Ampersands marking mnemonics are removed both for the recorded list and before
                // matching the case's text.
                buttons.append(button->text().remove('&'));
                if (button->text().remove('&') == c.press) {
                    chosen = button;
                }
            }
            if (chosen) {
                chosen->click();
            } else {
                // The empty press matches no button, so this case closes the box with Escape.
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll.start(10);
        EXPECT_EQ(dialogs.AskSaveAnyway(u"'x.lmd' is read-only.\nSave anyway?"), c.saves)
            << c.press;
        EXPECT_EQ(text, "'x.lmd' is read-only.\nSave anyway?");
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Cancel", "Save Anyway"}));
    }
}

}  // namespace
}  // namespace lumora
