/*
 * Implements ShellDialogs with Qt message boxes and file dialogs, each modal on parent_ and titled
 * with kTitle. Question methods turn the button clicked into a bool, a SaveAnswer or an optional
 * RecoveryChoice. Path methods turn the empty string a cancelled file dialog returns into nullopt
 * through ChosenPath. Open and Save As start in the folder the optional startFolder_ callback
 * returns, read anew at each call.
 */
#include "shell/box_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "common/qt_text.h"

namespace lumora::shell {

namespace {

const QString kTitle = QStringLiteral("Lumora");
const QString kFilter = QStringLiteral("Lumora Files (*.lmd)");

// An empty name means the dialog was cancelled.
std::optional<std::filesystem::path> ChosenPath(const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return PathFromQt(name);
}

}  // namespace

// A warning icon, unlike ShowNotice's information icon, which also takes its text already as a
// QString.
void BoxDialogs::ShowMessage(std::u16string_view text) {
    QMessageBox::warning(parent_, kTitle, ToQt(text));
}

void BoxDialogs::ShowNotice(const QString& text) {
    QMessageBox::information(parent_, kTitle, text);
}

bool BoxDialogs::AskYesNo(std::u16string_view question) {
    return QMessageBox::question(parent_, kTitle, ToQt(question)) == QMessageBox::Yes;
}

// Yes and No map directly; Cancel, Escape and closing the box all give Cancel.
SaveAnswer BoxDialogs::AskSaveChanges(std::u16string_view question) {
    const auto answer = QMessageBox::question(
        parent_, kTitle, ToQt(question), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return SaveAnswer::Yes;
    }
    return answer == QMessageBox::No ? SaveAnswer::No : SaveAnswer::Cancel;
}

// True only when Save Anyway was clicked; closing the box in any other way counts as not saving.
bool BoxDialogs::AskSaveAnyway(std::u16string_view question) {
    QMessageBox box(QMessageBox::Warning, kTitle, ToQt(question), QMessageBox::NoButton, parent_);
    QPushButton* save = box.addButton(QStringLiteral("Save Anyway"), QMessageBox::AcceptRole);
    // Enter or Escape keeps the file: replacing it is the choice to make on purpose.
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == save;
}

// The callback runs on each call, so the folder can change between dialogs. Without a callback the
// result is an empty string.
QString BoxDialogs::StartFolder() const {
    return startFolder_ ? PathToQt(startFolder_()) : QString();
}

std::optional<std::filesystem::path> BoxDialogs::AskOpenPath() {
    return ChosenPath(
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), StartFolder(), kFilter));
}

std::optional<std::filesystem::path> BoxDialogs::AskSavePath(std::u16string_view suggested) {
    // A bare name would start in the working directory, and Enter would save a copy there.
    const QString folder = StartFolder();
    const QString name = ToQt(suggested);
    // With folder "/docs" and suggested "Form.lmd" the dialog opens on "/docs/Form.lmd"; with no
    // folder, on "Form.lmd" alone.
    const QString start = folder.isEmpty() ? name : QDir(folder).filePath(name);
    return ChosenPath(
        QFileDialog::getSaveFileName(parent_, QStringLiteral("Save As"), start, kFilter));
}

// Recover is the default button. Any way of closing other than the two buttons gives nullopt,
// which the caller can tell apart from either choice.
std::optional<RecoveryChoice> BoxDialogs::AskRecover(std::u16string_view question) {
    QMessageBox box(QMessageBox::Question, kTitle, ToQt(question), QMessageBox::NoButton, parent_);
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.exec();
    if (box.clickedButton() == recover) {
        return RecoveryChoice::Recover;
    }
    if (box.clickedButton() == discard) {
        return RecoveryChoice::Discard;
    }
    return std::nullopt;
}

}  // namespace lumora::shell
