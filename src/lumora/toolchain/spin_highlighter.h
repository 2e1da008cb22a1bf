#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

#include "toolchain/spin_syntax.h"

namespace lumora::toolchain {

// Colours Spin in the code editor from the core's line scanner; block comments carry over
// lines through the block state.
class SpinHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit SpinHighlighter(QTextDocument* document);

    const QTextCharFormat& FormatFor(SpinTokenKind kind) const;

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::array<QTextCharFormat, 7> formats_;
};

}  // namespace lumora::toolchain
