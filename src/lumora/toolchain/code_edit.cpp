/*
 * Adds a line-number margin and Tab handling to a QPlainTextEdit. A child margin widget sizes and
 * paints itself by calling back into the editor, and the editor's scroll, block-count and resize
 * signals keep that margin's width and contents in step. Tab and Shift+Tab either insert spaces or
 * hand the caret and selection to ShiftLineBlock, then write its replacement back as a single undo
 * step.
 */
#include "toolchain/code_edit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

#include "common/qt_text.h"
#include "toolchain/line_indent.h"

namespace lumora::toolchain {

namespace {

// A plain child widget that holds no state of its own: the editor supplies its width and draws its
// numbers.
class LineNumberMargin : public QWidget {
  public:
    explicit LineNumberMargin(CLmEdit* edit) : QWidget(edit), edit_(edit) {}
    QSize sizeHint() const override { return {edit_->LineNumberAreaWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { edit_->PaintLineNumbers(event); }

  private:
    CLmEdit* edit_;
};

}  // namespace

CLmEdit::CLmEdit(QWidget* parent)
    : QPlainTextEdit(parent), lineNumbers_(new LineNumberMargin(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // More lines can mean more digits, so the margin's width is worked out again.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CLmEdit::UpdateLineNumbers);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CLmEdit::MarkCurrentLine);
    UpdateMargin();
    MarkCurrentLine();
}

void CLmEdit::SetCodeFont(const QFont& font) {
    setFont(font);
    document()->setDefaultFont(font);
    // The tab stop is five space widths; for example, a space 9 px wide gives 45 px.
    setTabStopDistance(kTabColumns * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    lineNumbers_->setFont(font);
    UpdateMargin();
}

int CLmEdit::LineNumberAreaWidth() const {
    int digits = 1;
    // Counts decimal digits of the line count, with at least three. For example, 1234 lines give 4
    // digits, and with a '9' 9 px wide the width is 12 + 36 = 48 px.
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) {
        ++digits;
    }
    digits = std::max(digits, 3);
    return 12 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CLmEdit::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(lineNumbers_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const int current = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    // Blocks are walked from the first visible one, adding each block's height to top, until the
    // next block would start below the area being repainted.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // The 6 px left over keeps the right-aligned numbers off the text.
    const int width = lineNumbers_->width() - 6;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            // The caret's line number uses the normal text colour and the others the disabled
            // colour.
            painter.setPen(block.blockNumber() == current
                               ? palette().color(QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void CLmEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so that keys from the keypad match the plain-modifier checks.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!isReadOnly()) {
        const QTextCursor cursor = textCursor();
        const std::u16string text = FromQt(toPlainText());
        const auto anchor = static_cast<std::size_t>(cursor.anchor());
        const auto position = static_cast<std::size_t>(cursor.position());
        if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
            // With a selection that spans lines, Tab indents the whole block; otherwise it types
            // five spaces even when there is a selection within one line.
            if (SpansLines(text, anchor, position)) {
                ShiftLines(false);
            } else {
                insertPlainText(QString(kTabColumns, QLatin1Char(' ')));
            }
            return;
        }
        // Shift+Tab outdents the caret's lines whether or not there is a selection.
        if (event->key() == Qt::Key_Backtab) {
            ShiftLines(true);
            return;
        }
    }
    // The designer redoes with Ctrl+Y; so does its code editor, on every platform.
    if (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) {
        redo();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CLmEdit::ShiftLines(bool outdent) {
    QTextCursor cursor = textCursor();
    const LineBlockShift shift =
        ShiftLineBlock(FromQt(toPlainText()), static_cast<std::size_t>(cursor.anchor()),
                       static_cast<std::size_t>(cursor.position()), outdent, kTabColumns);
    const QString replacement = ToQt(shift.replacement);
    cursor.setPosition(static_cast<int>(shift.start));
    cursor.setPosition(static_cast<int>(shift.end), QTextCursor::KeepAnchor);
    // selectedText uses the paragraph separator between lines, so it is converted to newline
    // before it is compared with the plain replacement.
    if (cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')) ==
        replacement) {
        return;  // nothing to take away: no empty undo step
    }
    // One undo step, and the shifted lines stay selected for the next Tab.
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    cursor.endEditBlock();
    cursor.setPosition(static_cast<int>(shift.start));
    cursor.setPosition(static_cast<int>(shift.start) + static_cast<int>(replacement.size()),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CLmEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    lineNumbers_->setGeometry(area.left(), area.top(), LineNumberAreaWidth(), area.height());
}

void CLmEdit::UpdateMargin() {
    setViewportMargins(LineNumberAreaWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    lineNumbers_->setGeometry(area.left(), area.top(), LineNumberAreaWidth(), area.height());
}

// A scroll moves the painted numbers by dy; other updates repaint only the band that changed.
void CLmEdit::UpdateLineNumbers(const QRect& rect, int dy) {
    if (dy != 0) {
        lineNumbers_->scroll(0, dy);
    } else {
        lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
    }
    // An update that covers the whole viewport, such as a font change, also re-checks the margin's
    // width.
    if (rect.contains(viewport()->rect())) {
        UpdateMargin();
    }
}

void CLmEdit::MarkCurrentLine() {
    QTextEdit::ExtraSelection line;
    QColor colour = palette().color(QPalette::Highlight);
    // An alpha of 40 gives a faint tint of the highlight colour behind the caret's line.
    colour.setAlpha(40);
    line.format.setBackground(colour);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // The cursor's selection is cleared so the mark covers the caret's line, not the selected
    // text.
    line.cursor.clearSelection();
    setExtraSelections({line});
    // The margin is repainted so the current-number colour follows the caret.
    lineNumbers_->update();
}

}  // namespace lumora::toolchain
