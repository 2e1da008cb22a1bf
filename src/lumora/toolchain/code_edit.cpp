#include "toolchain/code_edit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

namespace lumora::toolchain {

namespace {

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
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CLmEdit::UpdateLineNumbers);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CLmEdit::MarkCurrentLine);
    UpdateMargin();
    MarkCurrentLine();
}

void CLmEdit::SetCodeFont(const QFont& font) {
    setFont(font);
    document()->setDefaultFont(font);
    setTabStopDistance(kTabColumns * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    lineNumbers_->setFont(font);
    UpdateMargin();
}

int CLmEdit::LineNumberAreaWidth() const {
    int digits = 1;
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
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int width = lineNumbers_->width() - 6;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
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
    if (event->key() == Qt::Key_Tab &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !isReadOnly()) {
        insertPlainText(QString(kTabColumns, QLatin1Char(' ')));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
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

void CLmEdit::UpdateLineNumbers(const QRect& rect, int dy) {
    if (dy != 0) {
        lineNumbers_->scroll(0, dy);
    } else {
        lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
    }
    if (rect.contains(viewport()->rect())) {
        UpdateMargin();
    }
}

void CLmEdit::MarkCurrentLine() {
    QTextEdit::ExtraSelection line;
    QColor colour = palette().color(QPalette::Highlight);
    colour.setAlpha(40);
    line.format.setBackground(colour);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    line.cursor.clearSelection();
    setExtraSelections({line});
    lineNumbers_->update();
}

}  // namespace lumora::toolchain
