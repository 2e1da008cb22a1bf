#pragma once

#include <QDialog>

#include <functional>

#include "toolchain/app_objects.h"

class QLineEdit;
class QPushButton;

namespace lumora {
class UserMessages;
}

namespace lumora::toolchain {

// The file-open dialog of "Browse for Object": the chosen path, empty when cancelled.
using BrowseForSpinFile = std::function<QString(QWidget* parent, const QString& initialFile)>;
BrowseForSpinFile SystemBrowseForSpinFile();

// "Add/Edit Spin Object": an object's name and file. OK keeps the dialog open, with a message,
// until both are given.
class CLmObjectAddDlg : public QDialog {
    Q_OBJECT
  public:
    CLmObjectAddDlg(const ObjectEntry& entry, BrowseForSpinFile browse, UserMessages* messages,
                    QWidget* parent = nullptr);

    ObjectEntry Entry() const;
    QLineEdit* NameField() const { return name_; }
    QLineEdit* FileField() const { return file_; }
    QPushButton* BrowseButton() const { return browseButton_; }

    void Browse();
    void accept() override;

  private:
    BrowseForSpinFile browse_;
    UserMessages* messages_;
    QLineEdit* name_;
    QLineEdit* file_;
    QPushButton* browseButton_;
};

}  // namespace lumora::toolchain
