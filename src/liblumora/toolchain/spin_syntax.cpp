/*
 * Colours one line of Spin at a time for the code editor, carrying the open-comment state from
 * line to line. ScanSpinLine runs a LineScanner over the line, starting from the state the
 * previous line ended in. The scanner continues an open { } or {{ }} comment when there is one;
 * otherwise Step classifies the next token by its first character. EncodeSpinLineState and
 * DecodeSpinLineState pack that state into an int for per-line storage, so each line must be
 * scanned with the state its predecessor returned. Words are matched case-insensitively against
 * four keyword tables, which IsSpinReservedWord also uses.
 */
#include "toolchain/spin_syntax.h"

#include <algorithm>
#include <array>
#include <string>

namespace lumora {

namespace {

// Deeper nesting is still a comment; the depth only has to come back down to zero.
constexpr int kMaxBraceDepth = 1000;
// One past the deepest brace count, so the doc-comment code never equals a depth from 0 to 1000.
constexpr int kDocCommentState = kMaxBraceDepth + 1;

// These are coloured as BlockKeyword only at column 0. Elsewhere they match no other table and
// stay uncoloured.
constexpr std::array<std::u16string_view, 6> kBlockKeywords = {u"CON", u"VAR", u"OBJ",
                                                               u"PUB", u"PRI", u"DAT"};

constexpr std::array<std::u16string_view, 64> kSpinKeywords = {
    u"ABORT",   u"AND",       u"BYTE",     u"BYTEFILL", u"BYTEMOVE", u"CASE",      u"CHIPVER",
    u"CLKFREQ", u"CLKMODE",   u"CLKSET",   u"CNT",      u"COGID",    u"COGINIT",   u"COGNEW",
    u"COGSTOP", u"CONSTANT",  u"CTRA",     u"CTRB",     u"DIRA",     u"DIRB",      u"ELSE",
    u"ELSEIF",  u"ELSEIFNOT", u"FALSE",    u"FLOAT",    u"FROM",     u"FRQA",      u"FRQB",
    u"IF",      u"IFNOT",     u"INA",      u"INB",      u"LOCKCLR",  u"LOCKNEW",   u"LOCKRET",
    u"LOCKSET", u"LONG",      u"LONGFILL", u"LONGMOVE", u"LOOKDOWN", u"LOOKDOWNZ", u"LOOKUP",
    u"LOOKUPZ", u"NEXT",      u"NOT",      u"OR",       u"OTHER",    u"OUTA",      u"OUTB",
    u"PHSA",    u"PHSB",      u"QUIT",     u"REBOOT",   u"REPEAT",   u"RESULT",    u"RETURN",
    u"STEP",    u"STRCOMP",   u"STRING",   u"STRSIZE",  u"TRUE",     u"UNTIL",     u"WAITCNT",
    u"WHILE",
};

constexpr std::array<std::u16string_view, 28> kMoreSpinKeywords = {
    u"WAITPEQ", u"WAITPNE", u"WAITVID", u"WORD",   u"WORDFILL", u"WORDMOVE", u"SPR",
    u"PAR",     u"POSX",    u"NEGX",    u"PI",     u"ROUND",    u"TRUNC",    u"VCFG",
    u"VSCL",    u"RCFAST",  u"RCSLOW",  u"XINPUT", u"XTAL1",    u"XTAL2",    u"XTAL3",
    u"PLL1X",   u"PLL2X",   u"PLL4X",   u"PLL8X",  u"PLL16X",   u"_CLKMODE", u"_XINFREQ",
};

// CLKSET is in both this table and kSpinKeywords. Word checks the Spin tables first, so it gets
// Keyword.
constexpr std::array<std::u16string_view, 88> kPasmWords = {
    u"ABS",    u"ABSNEG",    u"ADD",       u"ADDABS",       u"ADDS",     u"ADDSX",  u"ADDX",
    u"ANDN",   u"CALL",      u"CLKSET",    u"CMP",          u"CMPS",     u"CMPSUB", u"CMPSX",
    u"CMPX",   u"DJNZ",      u"HUBOP",     u"JMP",          u"JMPRET",   u"MAX",    u"MAXS",
    u"MIN",    u"MINS",      u"MOV",       u"MOVD",         u"MOVI",     u"MOVS",   u"MUXC",
    u"MUXNC",  u"MUXNZ",     u"MUXZ",      u"NEG",          u"NEGC",     u"NEGNC",  u"NEGNZ",
    u"NEGZ",   u"NOP",       u"RCL",       u"RCR",          u"RDBYTE",   u"RDLONG", u"RDWORD",
    u"RES",    u"RET",       u"REV",       u"ROL",          u"ROR",      u"SAR",    u"SHL",
    u"SHR",    u"SUB",       u"SUBABS",    u"SUBS",         u"SUBSX",    u"SUBX",   u"SUMC",
    u"SUMNC",  u"SUMNZ",     u"SUMZ",      u"TEST",         u"TESTN",    u"TJNZ",   u"TJZ",
    u"WRBYTE", u"WRLONG",    u"WRWORD",    u"XOR",          u"ORG",      u"FIT",    u"WC",
    u"WZ",     u"NR",        u"WR",        u"IF_ALWAYS",    u"IF_NEVER", u"IF_E",   u"IF_NE",
    u"IF_A",   u"IF_B",      u"IF_AE",     u"IF_BE",        u"IF_C",     u"IF_NC",  u"IF_Z",
    u"IF_NZ",  u"IF_C_EQ_Z", u"IF_C_NE_Z", u"IF_NC_AND_NZ",
};

// ASCII-only, so keyword matching ignores case for a-z alone.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool IsWordStart(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsWordChar(char16_t c) {
    return IsWordStart(c) || IsDigit(c);
}

bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A linear search over a small unsorted table.
template <std::size_t N>
bool Contains(const std::array<std::u16string_view, N>& words, std::u16string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Runs of digits of a base, with '_' as a separator Spin allows inside numbers.
std::size_t DigitsEnd(std::u16string_view line, std::size_t i, bool (*isDigit)(char16_t)) {
    // Underscores are taken anywhere after the first digit, trailing ones included. For example,
    // $FF_00_ runs to its last underscore.
    while (i < line.size() && (isDigit(line[i]) || line[i] == u'_')) {
        ++i;
    }
    return i;
}

bool IsBinaryDigit(char16_t c) {
    return c == u'0' || c == u'1';
}

bool IsQuaternaryDigit(char16_t c) {
    return c >= u'0' && c <= u'3';
}

// Tokenises one line. pos_ only moves forward until the line ends, and tokens_ collects the spans.
// state_ starts as the previous line's end state and is returned as this line's end state.
class LineScanner {
  public:
    LineScanner(std::u16string_view line, SpinLineState state) : line_(line), state_(state) {}

    SpinLineScan Run() {
        while (pos_ < line_.size()) {
            // At the line start, this continues a comment left open by the previous line. The text
            // up to the close, or the whole line, becomes one comment token.
            if (state_.inDocComment || state_.braceDepth > 0) {
                ContinueComment();
                continue;
            }
            Step();
        }
        return {std::move(tokens_), state_};
    }

  private:
    // Zero-length spans are never stored, so every token has a length of at least 1.
    void Add(std::size_t start, std::size_t end, SpinTokenKind kind) {
        if (end > start) {
            tokens_.push_back({start, end - start, kind});
        }
    }

    // Advances through comment text until the comment closes or the line ends.
    void SkipCommentText() {
        if (state_.inDocComment) {
            // Inside {{ }}, braces do not nest: the first }} closes the comment, and a lone { or }
            // is plain text.
            const std::size_t close = line_.find(u"}}", pos_);
            pos_ = close == std::u16string_view::npos ? line_.size() : close + 2;
            state_.inDocComment = close == std::u16string_view::npos;
            return;
        }
        while (pos_ < line_.size() && state_.braceDepth > 0) {
            if (line_[pos_] == u'{') {
                // Depth stops rising at kMaxBraceDepth. For example, "{ a { b } c }" goes 1, 2, 1,
                // 0, and ends with pos_ just past the last }.
                state_.braceDepth = std::min(state_.braceDepth + 1, kMaxBraceDepth);
            } else if (line_[pos_] == u'}') {
                --state_.braceDepth;
            }
            ++pos_;
        }
    }

    void ContinueComment() {
        const std::size_t start = pos_;
        // Captured before skipping, because SkipCommentText clears inDocComment when the comment
        // closes.
        const bool doc = state_.inDocComment;
        SkipCommentText();
        Add(start, pos_, doc ? SpinTokenKind::DocComment : SpinTokenKind::Comment);
    }

    void Step() {
        const char16_t c = line_[pos_];
        const std::size_t start = pos_;
        if (c == u'\'') {
            // Two quotes make a doc comment. Either kind runs to the end of the line and leaves
            // the state unchanged for the next line.
            const bool doc = pos_ + 1 < line_.size() && line_[pos_ + 1] == u'\'';
            pos_ = line_.size();
            Add(start, pos_, doc ? SpinTokenKind::DocComment : SpinTokenKind::Comment);
        } else if (c == u'{') {
            // {{ opens a doc comment and { opens a nested one at depth 1. Either may close on this
            // line or stay open into the next, and the token includes the opener.
            const bool doc = pos_ + 1 < line_.size() && line_[pos_ + 1] == u'{';
            if (doc) {
                state_.inDocComment = true;
                pos_ += 2;
            } else {
                state_.braceDepth = 1;
                ++pos_;
            }
            SkipCommentText();
            Add(start, pos_, doc ? SpinTokenKind::DocComment : SpinTokenKind::Comment);
        } else if (c == u'"') {
            // Strings never span lines. Without a closing quote, the rest of the line becomes the
            // string.
            const std::size_t close = line_.find(u'"', pos_ + 1);
            pos_ = close == std::u16string_view::npos ? line_.size() : close + 1;
            Add(start, pos_, SpinTokenKind::String);
        } else if (c == u'$' && pos_ + 1 < line_.size() && IsHexDigit(line_[pos_ + 1])) {
            pos_ = DigitsEnd(line_, pos_ + 1, IsHexDigit);
            Add(start, pos_, SpinTokenKind::Number);
        } else if (c == u'%' && pos_ + 2 < line_.size() && line_[pos_ + 1] == u'%' &&
                   IsQuaternaryDigit(line_[pos_ + 2])) {
            // %% is tested before %, so %%123 is one quaternary number. With %%4, both tests fail,
            // each % is skipped alone, and 4 is scanned as a decimal.
            pos_ = DigitsEnd(line_, pos_ + 2, IsQuaternaryDigit);
            Add(start, pos_, SpinTokenKind::Number);
        } else if (c == u'%' && pos_ + 1 < line_.size() && IsBinaryDigit(line_[pos_ + 1])) {
            pos_ = DigitsEnd(line_, pos_ + 1, IsBinaryDigit);
            Add(start, pos_, SpinTokenKind::Number);
        } else if (IsDigit(c)) {
            Decimal();
        } else if (IsWordStart(c)) {
            Word();
        } else {
            ++pos_;
        }
    }

    void Decimal() {
        const std::size_t start = pos_;
        pos_ = DigitsEnd(line_, pos_, IsDigit);
        // A float: digits, a point, digits, and an optional exponent.
        if (pos_ + 1 < line_.size() && line_[pos_] == u'.' && IsDigit(line_[pos_ + 1])) {
            pos_ = DigitsEnd(line_, pos_ + 1, IsDigit);
        }
        // An exponent is taken only when digits follow the e and its optional sign. Otherwise pos_
        // stays on the e, and the word check below skips "12e" without a token.
        if (pos_ < line_.size() && (line_[pos_] == u'e' || line_[pos_] == u'E')) {
            std::size_t exponent = pos_ + 1;
            if (exponent < line_.size() && (line_[exponent] == u'-' || line_[exponent] == u'+')) {
                ++exponent;
            }
            if (exponent < line_.size() && IsDigit(line_[exponent])) {
                pos_ = DigitsEnd(line_, exponent, IsDigit);
            }
        }
        if (pos_ < line_.size() && IsWordChar(line_[pos_])) {
            // Part of a name such as 3D_point: not a number.
            while (pos_ < line_.size() && IsWordChar(line_[pos_])) {
                ++pos_;
            }
            return;
        }
        Add(start, pos_, SpinTokenKind::Number);
    }

    void Word() {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && IsWordChar(line_[pos_])) {
            ++pos_;
        }
        if (start > 0 && line_[start - 1] == u'.') {
            return;  // a name inside an object (obj.name) is the user's, whatever it spells
        }
        std::u16string upper(line_.substr(start, pos_ - start));
        std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
        // start == 0 means column 0, so an indented PUB is not a block keyword and gets no token.
        if (start == 0 && Contains(kBlockKeywords, upper)) {
            Add(start, pos_, SpinTokenKind::BlockKeyword);
        } else if (Contains(kSpinKeywords, upper) || Contains(kMoreSpinKeywords, upper)) {
            Add(start, pos_, SpinTokenKind::Keyword);
        } else if (Contains(kPasmWords, upper)) {
            Add(start, pos_, SpinTokenKind::Pasm);
        }
    }

    // Tokens store offsets, not views, so the result does not refer to the line's storage.
    std::u16string_view line_;
    SpinLineState state_;
    std::size_t pos_ = 0;
    std::vector<SpinToken> tokens_;
};

}  // namespace

// Token offsets are relative to this line. The returned end state must be passed in for the next
// line.
SpinLineScan ScanSpinLine(std::u16string_view line, SpinLineState start) {
    return LineScanner(line, start).Run();
}

// A state with both fields set encodes as the doc-comment code. A negative depth clamps to 0,
// which means no open comment.
int EncodeSpinLineState(SpinLineState state) {
    if (state.inDocComment) {
        return kDocCommentState;
    }
    return std::clamp(state.braceDepth, 0, kMaxBraceDepth);
}

// 0 and any value that is neither 1 to kMaxBraceDepth nor the doc-comment code decode to the plain
// state. Decoding an encoded depth from 0 to 1000 gives it back unchanged.
SpinLineState DecodeSpinLineState(int value) {
    SpinLineState state;
    if (value == kDocCommentState) {
        state.inDocComment = true;
    } else if (value > 0 && value <= kMaxBraceDepth) {
        state.braceDepth = value;
    }
    return state;
}

// Uses the same tables as the scanner but without its column-0 and obj.name rules, so CON counts
// anywhere.
bool IsSpinReservedWord(std::u16string_view word) {
    std::u16string upper(word);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return Contains(kBlockKeywords, upper) || Contains(kSpinKeywords, upper) ||
           Contains(kMoreSpinKeywords, upper) || Contains(kPasmWords, upper);
}

}  // namespace lumora
