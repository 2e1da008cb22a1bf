/*
 * Shows three fixed lists filled from OpenSettings, each preselected from its SettingsList. On OK
 * it writes the lists' current choices back into choices_, passes them to ApplySettings and keeps
 * the returned Refresh for the caller. Only accept calls ApplySettings.
 */
#include "settings_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "common/qt_text.h"
#include "ok_cancel_layout.h"

namespace lumora::ui {

namespace {

QComboBox* MakeList(const SettingsList& list, const QString& objectName, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::u16string& entry : list.entries) {
        combo->addItem(ToQt(entry));
    }
    // A missing selection maps to index -1, so the list opens blank; for example, a selection of 2
    // shows the third entry.
    combo->setCurrentIndex(list.selected ? static_cast<int>(*list.selected) : -1);
    return combo;
}

void ReadList(const QComboBox* combo, SettingsList& list) {
    const int index = combo->currentIndex();
    // An index of -1, meaning nothing is chosen, or any index past the entries clears the
    // selection instead of storing it.
    if (index >= 0 && static_cast<std::size_t>(index) < list.entries.size()) {
        list.selected = static_cast<std::size_t>(index);
    } else {
        list.selected.reset();
    }
}

}  // namespace

// The lists are built in the initializer list from choices_, which works only because choices_ is
// declared before them and is therefore initialized first.
SettingsDialog::SettingsDialog(CLumoraDoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      choices_(OpenSettings(doc)),
      mainForm_(MakeList(choices_.mainForm, QStringLiteral("mainFormList"), this)),
      backgroundBitmap_(
          MakeList(choices_.backgroundBitmap, QStringLiteral("backgroundBitmapList"), this)),
      backgroundColor_(
          MakeList(choices_.backgroundColor, QStringLiteral("backgroundColorList"), this)) {
    setWindowTitle(QStringLiteral("Application Settings"));

    auto* grid = new QGridLayout;
    const struct {
        const char* label;
        QComboBox* list;
        const char* explanation;
    } rows[] = {
        {"Main Form Name:", mainForm_, "Name of form that is shown at startup"},
        {"Background Bitmap Name:", backgroundBitmap_, "Name of background bitmap"},
        {"Background Bitmap Color:", backgroundColor_, "Color set to draw background bitmap with"},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromLatin1(r.label), this);
        label->setBuddy(r.list);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.list, row, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(r.explanation), this), row, 2);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 140);

    // The grid is handed over here, and LayOutAboveOkCancel adds the buttons below it and fixes
    // the dialog's size.
    LayOutAboveOkCancel(*this, grid);
    setTabOrder(mainForm_, backgroundBitmap_);
    setTabOrder(backgroundBitmap_, backgroundColor_);
    // Focus starts on the first list.
    mainForm_->setFocus();
}

void SettingsDialog::accept() {
    ReadList(mainForm_, choices_.mainForm);
    ReadList(backgroundBitmap_, choices_.backgroundBitmap);
    ReadList(backgroundColor_, choices_.backgroundColor);
    // ApplySettings receives the choices read above, and the base accept runs only after it
    // returns, so Result is already set when exec returns.
    result_ = ApplySettings(doc_, choices_);
    QDialog::accept();
}

}  // namespace lumora::ui
