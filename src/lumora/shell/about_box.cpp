/*
 * Lays out a modal About dialog that shows a 48-pixel application icon beside the version text,
 * with a single OK button that accepts the dialog.
 */
#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/icons.h"

namespace lumora::shell {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Lumora"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(LumoraIcon("lumora").pixmap(48, 48));
    auto* version = new QLabel(QStringLiteral("Lumora, Version 1.0"), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(version, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog is fixed at its layout's size hint, widened to at least 300 pixels; expanding the
    // height against 0 leaves the hint's height unchanged.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

}  // namespace lumora::shell
