#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

namespace lumora::toolchain {

// The code editor's text area: Tab types five spaces (with lines selected it indents them;
// Shift+Tab outdents), Ctrl+Y redoes, line numbers run down the left margin and the caret's line
// is marked.
class CLmEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kTabColumns = 5;

    explicit CLmEdit(QWidget* parent = nullptr);

    // Sets the font and the tab stops every five character widths of it.
    void SetCodeFont(const QFont& font);

    // The 0-based number of the topmost line in view.
    int FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

    int LineNumberAreaWidth() const;
    void PaintLineNumbers(QPaintEvent* event);
    QWidget* LineNumberArea() const { return lineNumbers_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShiftLines(bool outdent);
    void UpdateMargin();
    void UpdateLineNumbers(const QRect& rect, int dy);
    void MarkCurrentLine();

    QWidget* lineNumbers_;
};

}  // namespace lumora::toolchain
