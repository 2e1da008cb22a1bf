/*
 * Shows the whole custom code in a modal dialog with a fixed-width, non-wrapping text editor and
 * returns the edited text when the user accepts. If a handler name is given, the cursor starts at
 * the line holding "PUB " and that name. Line ends are converted to LF for the editor and back to
 * CR LF for the result.
 */
#include "view/handler_code_editor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QVBoxLayout>

namespace lumora::designer {

std::optional<std::u16string> PlainHandlerCodeEditor::Edit(QWidget* parent,
                                                           const std::u16string& code,
                                                           const std::u16string& handler) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Handler Code"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The model's lines end in CR LF; the editor shows them as plain lines.
    QString shown = QString::fromStdU16String(code);
    // Turning CR LF into LF keeps the editor from showing a stray carriage return at each line
    // end.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->setPlainText(shown);
    if (!handler.empty()) {
        const QString method = QStringLiteral("PUB ") + QString::fromStdU16String(handler);
        // The search starts at the beginning of the text; if no match is found the cursor stays
        // there.
        if (text->find(method)) {
            // Moving to the block start drops the match's selection and leaves the cursor at the
            // start of the method's line.
            text->moveCursor(QTextCursor::StartOfBlock);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(640, 480);
    // exec blocks until the dialog closes; Cancel or closing the window returns nothing, so the
    // caller keeps its text.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    QString edited = text->toPlainText();
    // CR LF is collapsed first so that pasted CR LF text does not become CR CR LF: "a\r\nb" turns
    // into "a\nb" and then into "a\r\nb".
    edited.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edited.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return edited.toStdU16String();
}

}  // namespace lumora::designer
