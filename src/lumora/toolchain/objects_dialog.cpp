/*
 * Lists the document's objects by name and runs add, rename, code-edit, reload, remove and
 * library-driver actions on them, each acting on the document at once. The list rows hold only
 * names. SelectedObject maps the current, selected row back to an object with FindObjectByName, so
 * row texts and object names have to stay in step after every action. The Add/Edit prompt and the
 * library folder come in through ObjectsDialogSeams, and messages go either to the document's box
 * or to a silent sink. After changes, the name, required and file labels and the visibility of the
 * library-drivers button are recomputed.
 */
#include "toolchain/objects_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/qt_text.h"
#include "model/document.h"
#include "toolchain/object_add_dialog.h"
#include "toolchain/stand_in_drivers.h"
#include "toolchain/toolchain_paths.h"
#include "view/handler_code_editor.h"

namespace lumora::toolchain {

namespace {

// Each id becomes a widget's object name. Button finds buttons by that name, and Label maps the
// three label ids to its members.
constexpr int kListId = 1010;
constexpr int kAddId = 1011;
constexpr int kRenameId = 1018;
constexpr int kViewCodeId = 1012;
constexpr int kReloadId = 1014;
constexpr int kRemoveId = 1013;
constexpr int kLibraryDriversId = 1019;
constexpr int kFileLabelId = 1015;
constexpr int kRequiredLabelId = 1016;
constexpr int kNameLabelId = 1017;

}  // namespace

ObjectsDialogSeams StandardObjectsDialogSeams() {
    ObjectsDialogSeams seams;
    // The standard prompt is a modal Add/Edit dialog with the system file chooser; any result
    // other than Accepted counts as Cancel.
    seams.askEntry = [](QWidget* parent, const ObjectEntry& entry,
                        UserMessages& messages) -> std::optional<ObjectEntry> {
        CLmObjectAddDlg dialog(entry, SystemBrowseForSpinFile(), &messages, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.Entry();
    };
    // The setting is read afresh on every call, so the next reload or driver check sees a changed
    // folder.
    seams.libraryFolder = [] { return LibraryFolderSetting(); };
    return seams;
}

CLmObjectsDlg::CLmObjectsDlg(CLumoraDoc& doc, designer::HandlerCodeEditor& editor,
                             ObjectsDialogSeams seams, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      editor_(editor),
      seams_(std::move(seams)),
      list_(new QListWidget(this)),
      nameLabel_(new QLabel(this)),
      requiredLabel_(new QLabel(this)),
      fileLabel_(new QLabel(this)),
      status_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Edit Application Objects"));
    list_->setObjectName(QString::number(kListId));
    nameLabel_->setObjectName(QString::number(kNameLabelId));
    requiredLabel_->setObjectName(QString::number(kRequiredLabelId));
    fileLabel_->setObjectName(QString::number(kFileLabelId));
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel_->setWordWrap(true);
    status_->setWordWrap(true);

    auto* actions = new QVBoxLayout;
    actions->addWidget(AddButton(kAddId, QStringLiteral("Add Object"), &CLmObjectsDlg::AddObject));
    actions->addWidget(
        AddButton(kRenameId, QStringLiteral("Rename Object"), &CLmObjectsDlg::RenameObject));
    actions->addWidget(
        AddButton(kViewCodeId, QStringLiteral("View/Edit Code"), &CLmObjectsDlg::ViewEditCode));
    actions->addWidget(
        AddButton(kReloadId, QStringLiteral("Reload Object"), &CLmObjectsDlg::ReloadObject));
    actions->addWidget(
        AddButton(kRemoveId, QStringLiteral("Remove Object"), &CLmObjectsDlg::RemoveObject));
    actions->addStretch(1);
    actions->addWidget(AddButton(kLibraryDriversId, QStringLiteral("Use the library's drivers"),
                                 &CLmObjectsDlg::UseLibraryDrivers));

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("List of Application Objects:"), this));
    listColumn->addWidget(list_, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(listColumn, 1);
    upper->addLayout(actions);

    // OK closes; the hidden Cancel only gives Escape its usual meaning.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->hide();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addWidget(nameLabel_);
    layout->addWidget(requiredLabel_);
    layout->addWidget(fileLabel_);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    // Rows start in the document's own object order; only rows added later are placed by
    // InsertSorted.
    for (const auto& object : doc_.objects) {
        list_->addItem(ToQt(object->name));
    }
    // Row 0 becomes current before the driver button's visibility is set, and both steps need the
    // list and the buttons_ lookup already built.
    SelectFirst();
    ShowLibraryDriversOffer();
    // Moving to another row drops the status line left by the last action, then the labels follow
    // the new row.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        status_->clear();
        ShowLabels();
    });
    // A mouse press makes the row current before it selects it.
    connect(list_, &QListWidget::itemSelectionChanged, this, &CLmObjectsDlg::ShowLabels);
    resize(560, 400);
}

// Every action button is kept in buttons_ so that Button can find it. Auto-default is off so that
// Return does not press whichever action button has focus.
QPushButton* CLmObjectsDlg::AddButton(int id, const QString& text,
                                      void (CLmObjectsDlg::*action)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    buttons_.push_back(button);
    return button;
}

// This is a linear search by object name. It returns null for an id that no AddButton call used.
QPushButton* CLmObjectsDlg::Button(int id) const {
    for (QPushButton* button : buttons_) {
        if (button->objectName() == QString::number(id)) {
            return button;
        }
    }
    return nullptr;
}

QLabel* CLmObjectsDlg::Label(int id) const {
    switch (id) {
        case kFileLabelId:
            return fileLabel_;
        case kRequiredLabelId:
            return requiredLabel_;
        case kNameLabelId:
            return nameLabel_;
        default:
            return nullptr;
    }
}

// silent_ is mutable so that this const accessor can hand it out as a writable UserMessages.
UserMessages& CLmObjectsDlg::Messages() const {
    UserMessages* messages = doc_.Messages();
    return messages != nullptr ? *messages : silent_;
}

// A row that is current but not selected counts as nothing selected. Because the lookup goes by
// the row's text, a name that no object has also gives null.
CLmObject* CLmObjectsDlg::SelectedObject() const {
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return nullptr;
    }
    return FindObjectByName(doc_, FromQt(item->text()));
}

CLmObject* CLmObjectsDlg::SelectedOrMessage() {
    CLmObject* object = SelectedObject();
    if (object == nullptr) {
        Messages().ShowMessage(u"Select object from list.");
    }
    return object;
}

// The index comes from SortedInsertPosition over the names now in the list, not over the
// document's objects.
void CLmObjectsDlg::InsertSorted(const QString& name) {
    std::vector<std::u16string> entries;
    entries.reserve(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i) {
        entries.push_back(FromQt(list_->item(i)->text()));
    }
    list_->insertItem(static_cast<int>(SortedInsertPosition(entries, FromQt(name))), name);
}

// ShowLabels is also called directly, because setCurrentRow emits no currentRowChanged when row 0
// was already current.
void CLmObjectsDlg::SelectFirst() {
    list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
    ShowLabels();
}

// With nothing selected, the labels fall back to bare captions.
void CLmObjectsDlg::ShowLabels() {
    const CLmObject* object = SelectedObject();
    if (object == nullptr) {
        nameLabel_->setText(QStringLiteral("Name: "));
        requiredLabel_->clear();
        fileLabel_->setText(QStringLiteral("Filename: "));
        return;
    }
    const ObjectLabels labels = LabelsFor(*object);
    nameLabel_->setText(ToQt(labels.name));
    requiredLabel_->setText(ToQt(labels.required));
    fileLabel_->setText(ToQt(labels.fileName));
}

// The prompt starts empty. A cancelled prompt or a null result from AddObjectFromFile leaves the
// list as it was. After an add, the first row becomes current, not the new one.
void CLmObjectsDlg::AddObject() {
    const std::optional<ObjectEntry> entry = seams_.askEntry(this, ObjectEntry{}, Messages());
    if (!entry) {
        return;
    }
    const CLmObject* added = AddObjectFromFile(doc_, entry->name, entry->fileName, Messages());
    if (added == nullptr) {
        return;
    }
    InsertSorted(ToQt(added->name));
    SelectFirst();
}

void CLmObjectsDlg::RenameObject() {
    CLmObject* object = SelectedOrMessage();
    if (object == nullptr) {
        return;
    }
    const std::optional<ObjectEntry> entry =
        seams_.askEntry(this, ObjectEntry{object->name, object->fileName}, Messages());
    // Only a different name is acted on: an entry accepted with the same name but another filename
    // changes nothing.
    if (!entry || entry->name == object->name) {
        return;
    }
    // The row is taken out before the rename and put back under object->name afterwards, so the
    // list shows whatever name the object ends with. The rename's own messages go to silent_, and
    // only the confirmation below is shown.
    delete list_->takeItem(list_->currentRow());
    lumora::RenameObject(doc_, *object, entry->name, silent_);
    InsertSorted(ToQt(object->name));
    SelectFirst();
    Messages().ShowMessage(u"Object Name Changed");
}

void CLmObjectsDlg::ViewEditCode() {
    CLmObject* object = SelectedOrMessage();
    if (object == nullptr) {
        return;
    }
    // An empty result means the edit was cancelled and the code stays as it was. An accepted edit
    // replaces the code and rechecks the driver offer, which looks at the document.
    std::optional<std::u16string> edited = editor_.Edit(this, object->code, {});
    if (edited) {
        ReplaceObjectCode(doc_, *object, std::move(*edited));
        ShowLibraryDriversOffer();
    }
}

void CLmObjectsDlg::ReloadObject() {
    CLmObject* object = SelectedOrMessage();
    if (object == nullptr) {
        return;
    }
    // Without a library-folder seam, an empty path is passed on.
    const std::filesystem::path folder =
        seams_.libraryFolder ? seams_.libraryFolder() : std::filesystem::path();
    // The source is worked out from the object before the reload changes it. The status names that
    // source only when the reload reports success and a source was found.
    const std::optional<std::filesystem::path> source = ReloadSource(*object, folder);
    if (lumora::ReloadObject(doc_, *object, folder, Messages()) && source) {
        status_->setText(
            QStringLiteral("Reloaded \"%1\" from %2").arg(ToQt(object->name), PathToQt(*source)));
    } else {
        status_->clear();
    }
    // The offer and the labels are recomputed whatever the outcome, since a reload can change the
    // object.
    ShowLibraryDriversOffer();
    ShowLabels();
}

void CLmObjectsDlg::ShowLibraryDriversOffer() {
    const std::filesystem::path folder =
        seams_.libraryFolder ? seams_.libraryFolder() : std::filesystem::path();
    // The constructor always adds this button, so the lookup here never returns null.
    Button(kLibraryDriversId)->setVisible(CanUseLibraryDrivers(doc_, folder));
}

void CLmObjectsDlg::UseLibraryDrivers() {
    const std::filesystem::path folder =
        seams_.libraryFolder ? seams_.libraryFolder() : std::filesystem::path();
    // The status line changes only on success; failure goes through Messages.
    if (ReplaceStandInDrivers(doc_, folder, Messages())) {
        status_->setText(QStringLiteral("The drivers now come from %1").arg(PathToQt(folder)));
    }
    ShowLibraryDriversOffer();
    ShowLabels();
}

void CLmObjectsDlg::RemoveObject() {
    const CLmObject* object = SelectedOrMessage();
    if (object == nullptr) {
        return;
    }
    // The row is dropped only when the document's removal succeeds. The row dropped is the current
    // one, which SelectedOrMessage has just read.
    if (!lumora::RemoveObject(doc_, *object, Messages())) {
        return;
    }
    delete list_->takeItem(list_->currentRow());
    SelectFirst();
}

}  // namespace lumora::toolchain
