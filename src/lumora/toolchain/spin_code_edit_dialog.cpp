/*
 * Edits one Spin code text in a plain-text editor with highlighting, a method list, find,
 * go-to-line and error navigation. The model text has CR LF line ends and may start with a
 * byte-order mark. The editor holds plain line breaks and no mark, and Code converts back only
 * when the document was modified. Method positions come from the editor's own text, while error
 * and show places are offsets into the original text, which ShownPosition maps to editor
 * positions. The Prop Tool button writes the text to a hand-off file and asks the launcher to open
 * it.
 */
#include "toolchain/spin_code_edit_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

#include "common/qt_text.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"
#include "toolchain/code_edit.h"
#include "toolchain/editor_font.h"
#include "toolchain/prop_tool_file.h"
#include "toolchain/prop_tool_launcher.h"
#include "toolchain/spin_highlighter.h"

namespace lumora::toolchain {

namespace {

// These ids become the object names of the editor, the method combo and the Prop Tool button.
constexpr int kEditId = 1008;
constexpr int kFunctionListId = 1021;
constexpr int kPropToolId = 1022;

// The model's lines end in CR LF; the editor holds plain line breaks.
QString ShownText(std::u16string_view code) {
    // Only CR LF pairs are collapsed, and a lone CR stays. For example, u"a\r\nb" shows as "a\nb".
    QString text = ToQt(code);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::u16string ModelText(const QString& shown) {
    QString text = shown;
    // Every line break becomes CR LF, so "a\nb" gives u"a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQt(text);
}

std::u16string EditorText(const QPlainTextEdit& edit) {
    // There is no line-end conversion here, so offsets into the result are editor positions;
    // method lists and show targets are computed on it for that reason.
    return FromQt(edit.toPlainText());
}

}  // namespace

CSpinCodeEditDlg::CSpinCodeEditDlg(const std::u16string& code, const std::u16string& methodName,
                                   const QString& fontFile, UserMessages* messages,
                                   PropToolLauncher& launcher, QWidget* parent)
    : QDialog(parent),
      original_(code),
      methodName_(methodName),
      messages_(messages),
      launcher_(launcher),
      font_(std::make_unique<EditorFont>(fontFile)) {
    setWindowTitle(QStringLiteral("Spin Code Edit"));
    // This is the default discard prompt. Cancel is its default button, and only an explicit
    // Discard lets reject close the dialog.
    askDiscard_ = [](QWidget* parent) {
        return QMessageBox::question(parent, QStringLiteral("Spin Code Edit"),
                                     QStringLiteral("Discard the changes to the code?"),
                                     QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Discard;
    };

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Function List:"), this);
    functions_ = new QComboBox(this);
    functions_->setObjectName(QString::number(kFunctionListId));
    functions_->setMinimumContentsLength(28);
    functions_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    functions_->setPlaceholderText(QStringLiteral("(outside any method)"));
    label->setBuddy(functions_);
    propTool_ = new QPushButton(QStringLiteral("Edit with Prop Tool"), this);
    propTool_->setObjectName(QString::number(kPropToolId));
    propTool_->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(functions_);
    top->addStretch(1);
    top->addWidget(propTool_);

    infoBar_ = new QLabel(this);
    infoBar_->setObjectName(QStringLiteral("codeInfoBar"));
    infoBar_->setWordWrap(true);
    infoBar_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoBar_->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4c8; color: #202020; border: 1px solid #d8c890; "
                       "padding: 4px; }"));
    // The bar stays hidden until a place note, the no-error notice or a Prop Tool hand-off puts
    // text in it.
    infoBar_->hide();

    edit_ = new CLmEdit(this);
    edit_->setObjectName(QString::number(kEditId));
    edit_->SetCodeFont(font_->Font());
    highlighter_ = new SpinHighlighter(edit_->document());

    findBar_ = new QWidget(this);
    auto* find = new QHBoxLayout(findBar_);
    find->setContentsMargins(0, 0, 0, 0);
    findField_ = new QLineEdit(findBar_);
    findField_->setPlaceholderText(QStringLiteral("Find"));
    // Return and Escape typed in the find field are intercepted by eventFilter.
    findField_->installEventFilter(this);
    auto* next = new QPushButton(QStringLiteral("Next"), findBar_);
    auto* previous = new QPushButton(QStringLiteral("Previous"), findBar_);
    next->setAutoDefault(false);
    previous->setAutoDefault(false);
    find->addWidget(new QLabel(QStringLiteral("Find:"), findBar_));
    find->addWidget(findField_, 1);
    find->addWidget(next);
    find->addWidget(previous);
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("findStatus"));
    find->addWidget(findStatus_);
    findBar_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(infoBar_);
    layout->addWidget(edit_, 1);
    layout->addWidget(findBar_);
    layout->addWidget(buttons);

    // A leading byte-order mark is invisible; it is kept aside and given back with the text.
    std::u16string_view text(code);
    if (!text.empty() && text.front() == kByteOrderMark) {
        hadByteOrderMark_ = true;
        text.remove_prefix(1);
    }
    edit_->setPlainText(ShownText(text));
    // Loading counts as no change, so Code returns original_ untouched and Cancel asks nothing
    // until the user edits.
    edit_->document()->setModified(false);
    // This fills methods_ and the combo before the textChanged connection below exists.
    RefreshFunctionList();

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(functions_, &QComboBox::activated, this, &CSpinCodeEditDlg::ChooseMethod);
    connect(propTool_, &QPushButton::clicked, this, &CSpinCodeEditDlg::EditWithPropTool);
    // Every text change rescans the methods, and every caret move puts the combo on the method
    // holding the caret.
    connect(edit_, &QPlainTextEdit::textChanged, this, &CSpinCodeEditDlg::RefreshFunctionList);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, &CSpinCodeEditDlg::FollowCaret);
    connect(next, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &CSpinCodeEditDlg::ShowFindBar);
    connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
            [this] { FindNext(false); });
    connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
            [this] { FindNext(true); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this,
            &CSpinCodeEditDlg::AskLineToGo);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
            &CSpinCodeEditDlg::GoToNextError);

    edit_->setFocus(Qt::OtherFocusReason);
    // This sets the combo for the starting caret, which no cursorPositionChanged has reported.
    FollowCaret();
    resize(960, 680);
}

// font_ is a member, so it is destroyed after this body but before the QWidget base deletes the
// children. Deleting edit_ here keeps it from outliving the font.
CSpinCodeEditDlg::~CSpinCodeEditDlg() {
    // The widgets hold the font; they go before the font file is unregistered.
    delete edit_;
    edit_ = nullptr;
}

bool CSpinCodeEditDlg::UsesFontFile() const {
    return font_->FromFile();
}

std::u16string CSpinCodeEditDlg::Code() const {
    // An unmodified document gives back the exact original, including any lone line ends and the
    // byte-order mark.
    if (!edit_->document()->isModified()) {
        return original_;
    }
    std::u16string code;
    if (hadByteOrderMark_) {
        code.push_back(kByteOrderMark);
    }
    code.append(ModelText(edit_->toPlainText()));
    return code;
}

void CSpinCodeEditDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show jumps to methodName_. Later shows, or a ShowPlace before the first show,
    // leave the caret alone.
    if (!methodShown_) {
        methodShown_ = true;
        ShowMethod();
    }
}

void CSpinCodeEditDlg::ShowMethod() {
    if (methodName_.empty()) {
        return;
    }
    const MethodShowTarget target = FindMethodToShow(EditorText(*edit_), methodName_);
    if (target.firstVisibleLine) {
        // The header is the first line in view; the caret waits at the start of the next line,
        // where the method's code goes.
        const QTextBlock header =
            edit_->document()->findBlockByNumber(static_cast<int>(*target.firstVisibleLine));
        QTextCursor cursor(header.next().isValid() ? header.next() : header);
        if (!header.next().isValid()) {
            cursor.movePosition(QTextCursor::EndOfBlock);
        }
        edit_->setTextCursor(cursor);
        // A QPlainTextEdit's vertical scroll value counts blocks, so this puts the header at the
        // top of the view.
        edit_->verticalScrollBar()->setValue(static_cast<int>(*target.firstVisibleLine));
    } else if (target.caret) {
        QTextCursor cursor = edit_->textCursor();
        cursor.setPosition(static_cast<int>(*target.caret));
        edit_->setTextCursor(cursor);
        edit_->ensureCursorVisible();
    }
}

void CSpinCodeEditDlg::RefreshFunctionList() {
    std::vector<SpinMethodEntry> methods = ListSpinMethods(EditorText(*edit_));
    // std::equal with both ranges also compares the counts, so adding or removing a method counts
    // as a change. The positions in methods_ are refreshed either way.
    const bool sameNames = std::equal(
        methods.begin(), methods.end(), methods_.begin(), methods_.end(),
        [](const SpinMethodEntry& a, const SpinMethodEntry& b) { return a.name == b.name; });
    methods_ = std::move(methods);
    // The combo is rebuilt only when the names change, so typing inside a method does not reset
    // it.
    if (!sameNames) {
        functions_->clear();
        for (const SpinMethodEntry& method : methods_) {
            functions_->addItem(ToQt(method.name));
        }
        FollowCaret();
    }
}

void CSpinCodeEditDlg::FollowCaret() {
    const auto index =
        MethodAtPosition(methods_, static_cast<std::size_t>(edit_->textCursor().position()));
    // An index of -1 leaves the combo without a current item, which shows the placeholder.
    functions_->setCurrentIndex(index ? static_cast<int>(*index) : -1);
}

void CSpinCodeEditDlg::ChooseMethod(int index) {
    // Indexes outside methods_ are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= methods_.size()) {
        return;
    }
    // characterCount includes the document's final paragraph separator, so one less is the text
    // length.
    const auto length = static_cast<std::size_t>(edit_->document()->characterCount() - 1);
    QTextCursor cursor = edit_->textCursor();
    // Each step is applied and scrolled into view in turn; the last step decides where the caret
    // rests.
    for (const std::size_t step :
         MethodJumpSteps(methods_[static_cast<std::size_t>(index)].position, length)) {
        cursor.setPosition(static_cast<int>(step));
        edit_->setTextCursor(cursor);
        edit_->ensureCursorVisible();
    }
    edit_->setFocus(Qt::OtherFocusReason);
}

void CSpinCodeEditDlg::EditWithPropTool() {
    // The file gets the editor text with CR LF line ends and without the kept byte-order mark.
    std::u16string text = ModelText(edit_->toPlainText());
    if (messages_ != nullptr) {
        messages_->ShowMessage(
            u"Lumora will now try to launch the Prop Tool to edit this code.  It may take a few "
            u"seconds to start.");
    }
    const auto path = WritePropToolFile(launcher_.Directory(), text);
    if (!path) {
        // Launching the Prop Tool on a stale or missing file would look like success.
        if (messages_ != nullptr) {
            messages_->ShowMessage(u"Failed to write LumoraCode.spin for the Prop Tool.");
        }
        return;
    }
    if (launcher_.Open(*path)) {
        return;
    }
    const std::u16string question = NoSpinProgramQuestion(*path);
    // When ask_ is set it replaces the Yes/No box; Yes keeps the user in this editor.
    const bool stay = ask_ ? ask_(question)
                           : QMessageBox::question(this, QStringLiteral("Lumora"),
                                                   ToQt(question)) == QMessageBox::Yes;
    if (stay) {
        edit_->setFocus(Qt::OtherFocusReason);
    } else {
        // The user takes the written file elsewhere; the edits stay here until Cancel.
        infoBar_->setText(QStringLiteral("The code was written to ") + PathToQt(*path));
        infoBar_->show();
    }
}

void CSpinCodeEditDlg::ShowFindBar() {
    findBar_->show();
    const QString selected = edit_->textCursor().selectedText();
    // A multi-line selection contains Qt's paragraph separator, so it is not copied into the
    // field.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        findField_->setText(selected);
    }
    findField_->selectAll();
    findField_->setFocus(Qt::ShortcutFocusReason);
}

bool CSpinCodeEditDlg::FindNext(bool backward) {
    const QString wanted = findField_->text();
    findStatus_->clear();
    if (wanted.isEmpty()) {
        return false;
    }
    // Spin's names ignore case, so the search does too; it wraps around the text.
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (edit_->find(wanted, flags)) {
        return true;
    }
    // When the plain search fails, the caret moves to the opposite end and the search runs once
    // more. Searching forward past the last match therefore finds the first one. If that search
    // also fails, the caret goes back to where it was.
    const QTextCursor keep = edit_->textCursor();
    QTextCursor wrap = keep;
    wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    edit_->setTextCursor(wrap);
    if (edit_->find(wanted, flags)) {
        findStatus_->setText(backward ? QStringLiteral("Passed the start; went on from the end.")
                                      : QStringLiteral("Passed the end; went on from the start."));
        return true;
    }
    edit_->setTextCursor(keep);
    findStatus_->setText(QStringLiteral("Not found"));
    return false;
}

void CSpinCodeEditDlg::reject() {
    // Escape and Cancel both come here. Unmodified text, or no prompt being set, lets the dialog
    // close at once.
    if (edit_->document()->isModified() && askDiscard_ && !askDiscard_(this)) {
        return;
    }
    QDialog::reject();
}

void CSpinCodeEditDlg::GoToLine(int line) {
    // The requested line is clamped into the document, so 0 goes to block 0 and 500 in a 120-line
    // text goes to block 119.
    const int block = std::clamp(line, 1, edit_->document()->blockCount()) - 1;
    QTextCursor cursor(edit_->document()->findBlockByNumber(block));
    edit_->setTextCursor(cursor);
    edit_->centerCursor();
    edit_->setFocus(Qt::OtherFocusReason);
}

void CSpinCodeEditDlg::AskLineToGo() {
    bool ok = false;
    const int lines = edit_->document()->blockCount();
    // The prompt starts at the caret's 1-based line and accepts only 1 to the line count.
    const int line = QInputDialog::getInt(this, QStringLiteral("Go to Line"),
                                          QStringLiteral("Line number (1 - %1):").arg(lines),
                                          edit_->textCursor().blockNumber() + 1, 1, lines, 1, &ok);
    if (ok) {
        GoToLine(line);
    }
}

// This walks original_, not the current text, counting a CR LF pair as one editor position and
// skipping a leading mark. For example, with a mark followed by "a\r\nb", model unit 4 (the b)
// gives editor position 2.
int CSpinCodeEditDlg::ShownPosition(std::size_t modelUnit) const {
    std::u16string_view text(original_);
    std::size_t shown = 0;
    std::size_t i = hadByteOrderMark_ ? 1 : 0;
    modelUnit = std::min(modelUnit, text.size());
    while (i < modelUnit) {
        i += text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        ++shown;
    }
    return static_cast<int>(shown);
}

void CSpinCodeEditDlg::SelectPlace(const designer::CodePlace& place) {
    // Both ends are clamped to the text length, since places refer to the original text and edits
    // may have shortened it.
    const int last = edit_->document()->characterCount() - 1;
    const int start = std::min(ShownPosition(place.selectionStart), last);
    const int end = std::min(ShownPosition(place.selectionStart + place.selectionLength), last);
    QTextCursor cursor(edit_->document());
    // The caret ends at the start, so a long selection shows its beginning.
    cursor.setPosition(end);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->centerCursor();
    edit_->setFocus(Qt::OtherFocusReason);
    infoBar_->setText(ToQt(place.note));
    // A place without a note hides the bar.
    infoBar_->setVisible(!place.note.empty());
}

void CSpinCodeEditDlg::ShowPlace(const designer::CodePlace& place) {
    // The method the dialog would show first must not move the caret off the place.
    methodShown_ = true;
    // The read-only state comes from each place, so a later place can make the text editable
    // again.
    edit_->setReadOnly(place.readOnly);
    if (!place.title.empty()) {
        setWindowTitle(QStringLiteral("Spin Code Edit - ") + ToQt(place.title));
    }
    SelectPlace(place);
}

void CSpinCodeEditDlg::SetErrorPlaces(std::vector<designer::CodePlace> places) {
    // The stable sort keeps places that share a start in the order they were given.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return a.selectionStart < b.selectionStart;
    });
    errorPlaces_ = std::move(places);
}

bool CSpinCodeEditDlg::GoToNextError() {
    if (errorPlaces_.empty()) {
        infoBar_->setText(QStringLiteral("The last build found no error in this text."));
        infoBar_->show();
        return false;
    }
    // SelectPlace leaves the caret at a place's start, and only a strictly later start counts as
    // next, so repeated F4 moves on. With places at editor offsets 10 and 40, a caret at 10 goes
    // to 40, and a caret at 40 wraps to 10.
    const int caret = edit_->textCursor().selectionStart();
    const auto next = std::find_if(errorPlaces_.begin(), errorPlaces_.end(), [&](const auto& p) {
        return ShownPosition(p.selectionStart) > caret;
    });
    SelectPlace(next != errorPlaces_.end() ? *next : errorPlaces_.front());
    return true;
}

bool CSpinCodeEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == findField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return searches and Escape closes the find bar; neither may reach the dialog's OK or
        // Cancel.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift with Return searches backward.
            FindNext((key->modifiers() & Qt::ShiftModifier) != 0);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            findBar_->hide();
            edit_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Every other key and object takes the usual path.
    return QDialog::eventFilter(watched, event);
}

}  // namespace lumora::toolchain
