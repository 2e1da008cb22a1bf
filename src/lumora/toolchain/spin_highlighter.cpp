/*
 * Colours Spin code line by line. The constructor fills one character format per token kind.
 * highlightBlock scans each line starting from the state the previous line ended in, applies the
 * matching format to each token, then stores the end state so the next line carries on from it.
 */
#include "toolchain/spin_highlighter.h"

#include <QColor>

namespace lumora::toolchain {

namespace {

QTextCharFormat Coloured(QColor colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    format.setFontItalic(italic);
    return format;
}

}  // namespace

SpinHighlighter::SpinHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // Formats are indexed by the token kind's numeric value; the seven kinds set here fill the
    // seven-entry array.
    formats_[static_cast<std::size_t>(SpinTokenKind::BlockKeyword)] =
        Coloured(QColor(0x80, 0x00, 0x80), true);
    formats_[static_cast<std::size_t>(SpinTokenKind::Keyword)] =
        Coloured(QColor(0x00, 0x00, 0xC0), true);
    formats_[static_cast<std::size_t>(SpinTokenKind::Pasm)] = Coloured(QColor(0x00, 0x70, 0x90));
    formats_[static_cast<std::size_t>(SpinTokenKind::Number)] = Coloured(QColor(0xA0, 0x50, 0x00));
    formats_[static_cast<std::size_t>(SpinTokenKind::String)] = Coloured(QColor(0xB0, 0x10, 0x10));
    formats_[static_cast<std::size_t>(SpinTokenKind::Comment)] =
        Coloured(QColor(0x30, 0x80, 0x30), false, true);
    formats_[static_cast<std::size_t>(SpinTokenKind::DocComment)] =
        Coloured(QColor(0x20, 0x60, 0xA0), false, true);
}

const QTextCharFormat& SpinHighlighter::FormatFor(SpinTokenKind kind) const {
    return formats_[static_cast<std::size_t>(kind)];
}

void SpinHighlighter::highlightBlock(const QString& text) {
    // Qt reports -1 for the first line, which has no previous state; DecodeSpinLineState turns the
    // stored integer back into the scanner's state.
    const SpinLineState start = DecodeSpinLineState(previousBlockState());
    // QString keeps its text as UTF-16, so its buffer is viewed as char16_t in place, with no
    // copy.
    const std::u16string_view line(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    const SpinLineScan scan = ScanSpinLine(line, start);
    for (const SpinToken& token : scan.tokens) {
        setFormat(static_cast<int>(token.start), static_cast<int>(token.length),
                  FormatFor(token.kind));
    }
    // When the stored state changes, Qt highlights the following line again, so a block comment
    // opened here spreads down the text.
    setCurrentBlockState(EncodeSpinLineState(scan.end));
}

}  // namespace lumora::toolchain
