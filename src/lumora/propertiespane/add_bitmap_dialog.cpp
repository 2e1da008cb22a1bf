/*
 * Shows a modal form for a new bitmap's type (1-bit or 2-bit) and its width and height in tiles.
 * The defaults and the enabling of each type come from the core's AddBitmapValues and
 * IsBitmapTypeChoosable. On OK, accept packs the fields into AddBitmapValues and asks
 * CheckAddBitmapValues. A refusal keeps the dialog open; an acceptance stores the check for
 * Check() and closes.
 */
#include "add_bitmap_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/qt_text.h"

namespace lumora::ui {

AddBitmapDialog::AddBitmapDialog(const CLumoraDoc& doc, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      oneBit_(new QRadioButton(QStringLiteral("1-Bit Bitmap"), this)),
      twoBit_(new QRadioButton(QStringLiteral("2-Bit Bitmap"), this)),
      width_(new QLineEdit(this)),
      height_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Add Bitmap to Application"));
    const AddBitmapValues defaults;
    oneBit_->setObjectName(QStringLiteral("oneBitButton"));
    twoBit_->setObjectName(QStringLiteral("twoBitButton"));
    width_->setObjectName(QStringLiteral("widthField"));
    height_->setObjectName(QStringLiteral("heightField"));
    // A radio button is checked only when the default type is exactly 0 or 1, so any other default
    // leaves both unchecked.
    oneBit_->setChecked(defaults.bitmapType == 0);
    twoBit_->setChecked(defaults.bitmapType == 1);
    oneBit_->setEnabled(IsBitmapTypeChoosable(0));
    twoBit_->setEnabled(IsBitmapTypeChoosable(1));
    width_->setText(ToQt(defaults.widthText));
    height_->setText(ToQt(defaults.heightText));

    auto* typeFrame = new QGroupBox(QStringLiteral("Bitmap Type"), this);
    auto* typeLayout = new QVBoxLayout(typeFrame);
    typeLayout->addWidget(oneBit_);
    typeLayout->addWidget(twoBit_);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Width (tiles):"), width_);
    fields->addRow(QStringLiteral("Height (tiles):"), height_);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Specify Bitmap Parameters:"), this));
    layout->addWidget(typeFrame);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("Note:  Each tile is 16x16 pixels"), this));
    layout->addWidget(buttonBox);
    // With SetFixedSize the dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(oneBit_, width_);
    setTabOrder(width_, height_);
    // Focus starts in the width field with its text selected, so typing replaces the default at
    // once.
    width_->setFocus();
    width_->selectAll();
}

void AddBitmapDialog::accept() {
    AddBitmapValues values;
    values.widthText = FromQt(width_->text());
    values.heightText = FromQt(height_->text());
    // Anything other than the 2-bit button counts as type 0, including the case where neither
    // button is checked.
    values.bitmapType = twoBit_->isChecked() ? 1 : 0;
    const AddBitmapCheck check = CheckAddBitmapValues(doc_, values);
    if (!check.accepted) {
        // Any refused field other than Height sends the focus to the width field. The text is
        // selected so the user can retype the value straight away.
        QLineEdit* field = check.focus == AddBitmapField::Height ? height_ : width_;
        field->setFocus();
        field->selectAll();
        return;
    }
    // check_ is stored only on success, so after a cancel Check() keeps whatever value it was
    // constructed with.
    check_ = check;
    QDialog::accept();
}

}  // namespace lumora::ui
