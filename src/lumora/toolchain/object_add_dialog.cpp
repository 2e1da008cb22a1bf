/*
 * Shows a small form with two line edits, for an object's name and its file, and a browse button.
 * The constructor fills both fields from the given entry. Browse runs the injected file chooser,
 * starting at the current file text, and passes the pick through AfterBrowse, which may rewrite
 * both fields. accept checks the two texts with CheckObjectEntry and closes only when no refusal
 * comes back, so Entry read after an accepted exec returns texts that passed that check.
 */
#include "toolchain/object_add_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/qt_text.h"
#include "model/user_messages.h"

namespace lumora::toolchain {

// Returns a chooser that opens the platform file dialog at initialFile with the .spin filter
// listed first. The empty string it gives on cancel is what Browse treats as no choice.
BrowseForSpinFile SystemBrowseForSpinFile() {
    return [](QWidget* parent, const QString& initialFile) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Browse for Object"),
                                            initialFile,
                                            QStringLiteral("Spin Files (*.spin);;All Files (*)"));
    };
}

CLmObjectAddDlg::CLmObjectAddDlg(const ObjectEntry& entry, BrowseForSpinFile browse,
                                 UserMessages* messages, QWidget* parent)
    : QDialog(parent),
      browse_(std::move(browse)),
      messages_(messages),
      name_(new QLineEdit(ToQt(entry.name), this)),
      file_(new QLineEdit(ToQt(entry.fileName), this)),
      browseButton_(new QPushButton(QStringLiteral("Browse for Object"), this)) {
    setWindowTitle(QStringLiteral("Add/Edit Spin Object"));
    name_->setObjectName(QStringLiteral("1019"));
    file_->setObjectName(QStringLiteral("1020"));
    browseButton_->setObjectName(QStringLiteral("1018"));
    // With auto-default off, Return pressed while Browse has focus does not press it.
    browseButton_->setAutoDefault(false);
    file_->setMinimumWidth(360);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Object Name:"), this), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Enter name that object will be referred to in Spin."), this), 1,
        1);
    grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), 2, 0);
    grid->addWidget(file_, 2, 1);
    grid->addWidget(browseButton_, 2, 2);
    auto* hint = new QLabel(
        QStringLiteral("After providing object name and filename, click OK to load object into "
                       "document."),
        this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CLmObjectAddDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browseButton_, &QPushButton::clicked, this, &CLmObjectAddDlg::Browse);
}

ObjectEntry CLmObjectAddDlg::Entry() const {
    return {FromQt(name_->text()), FromQt(file_->text())};
}

void CLmObjectAddDlg::Browse() {
    // With no chooser injected, the button does nothing.
    if (!browse_) {
        return;
    }
    const QString chosen = browse_(this, file_->text());
    if (chosen.isEmpty()) {
        return;
    }
    // AfterBrowse gets the fields as they stand plus the picked path. Both fields are then
    // overwritten from its result, so it decides whether a typed name survives.
    const ObjectEntry entry = AfterBrowse(Entry(), FromQt(chosen));
    name_->setText(ToQt(entry.name));
    file_->setText(ToQt(entry.fileName));
}

void CLmObjectAddDlg::accept() {
    const ObjectEntry entry = Entry();
    // A refusal is shown when there is a message box. The dialog stays open, with focus on the
    // name field when the name is empty and otherwise on the file field.
    if (const auto refusal = CheckObjectEntry(entry.name, entry.fileName)) {
        if (messages_ != nullptr) {
            messages_->ShowMessage(*refusal);
        }
        (entry.name.empty() ? name_ : file_)->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

}  // namespace lumora::toolchain
