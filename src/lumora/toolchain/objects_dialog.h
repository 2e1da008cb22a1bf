#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

#include "model/user_messages.h"
#include "toolchain/app_objects.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lumora {
class CLumoraDoc;
struct CLmObject;
}  // namespace lumora

namespace lumora::designer {
class HandlerCodeEditor;
}

namespace lumora::toolchain {

// What the objects dialog asks of the outside; tests answer without windows.
struct ObjectsDialogSeams {
    // The Add/Edit dialog on the given entry: the accepted entry, nothing on Cancel.
    std::function<std::optional<ObjectEntry>(QWidget*, const ObjectEntry&, UserMessages&)> askEntry;
    // The Propeller library folder, where Reload finds the real driver objects.
    std::function<std::filesystem::path()> libraryFolder;
};
// The real Add/Edit dialog and the library folder setting.
ObjectsDialogSeams StandardObjectsDialogSeams();

// "Edit Application Objects": works on the document's objects directly; every change takes
// effect at once and marks the document modified.
class CLmObjectsDlg : public QDialog {
    Q_OBJECT
  public:
    CLmObjectsDlg(CLumoraDoc& doc, designer::HandlerCodeEditor& editor, ObjectsDialogSeams seams,
                  QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    QPushButton* Button(int id) const;
    QLabel* Label(int id) const;  // 1015, 1016, 1017
    // The object the selected entry stands for; null when nothing is selected.
    CLmObject* SelectedObject() const;

    void AddObject();
    void RenameObject();
    void ViewEditCode();
    void ReloadObject();
    void RemoveObject();
    // The library folder's drivers in place of all the stand-ins at once.
    void UseLibraryDrivers();

  private:
    UserMessages& Messages() const;
    void InsertSorted(const QString& name);
    void SelectFirst();
    void ShowLabels();
    void ShowLibraryDriversOffer();
    CLmObject* SelectedOrMessage();
    QPushButton* AddButton(int id, const QString& text, void (CLmObjectsDlg::*action)());

    // Messages go nowhere when the document has no box attached.
    class Silent : public UserMessages {
      public:
        void ShowMessage(std::u16string_view) override {}
    };

    CLumoraDoc& doc_;
    mutable Silent silent_;
    designer::HandlerCodeEditor& editor_;
    ObjectsDialogSeams seams_;
    QListWidget* list_;
    QLabel* nameLabel_;
    QLabel* requiredLabel_;
    QLabel* fileLabel_;
    QLabel* status_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace lumora::toolchain
