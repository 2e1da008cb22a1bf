/*
 * Turns a text script into PreviewEvent values and plays them against a RuntimePreview.
 * ParsePreviewScript cuts the text at ';' and newlines and skips blank statements. It hands each
 * remaining statement to ParseEvent, which splits it with Words and reads its numbers with Number.
 * Parsing stops at the first bad statement or limit breach, so the result holds the events read
 * before it plus an error message. PlayPreviewEvents forwards each event to the matching preview
 * method and collects the recorded handler calls.
 */
#include "preview/preview_script.h"

#include <optional>

#include "preview/runtime_preview.h"

namespace lumora {

namespace {

// Splits on spaces, tabs and carriage returns only; newlines never reach here because statements
// are already cut at them. The views point into text, so text must outlive the result. For
// example, " move  3 4\r" gives "move", "3", "4".
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// Decimal or 0x hexadecimal, within 0..max.
std::optional<std::int64_t> Number(std::string_view word, std::int64_t max) {
    // Only a prefix followed by at least one digit counts as hexadecimal: "0x" alone stays decimal
    // and then fails on the 'x'. Signs are rejected, since they are not digits.
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    // At most 12 digits keeps value * base far inside int64 range: 16^12 is 2^48. For example,
    // "0x3F" accumulates 3 * 16 + 15 = 63.
    if (word.empty() || word.size() > 12) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : word) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

// Wraps text in single quotes for error messages.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Control bytes would garble the message.
        quoted.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    }
    quoted.push_back('\'');
    return quoted;
}

// The event of one statement, or the reason it is none.
std::optional<PreviewEvent> ParseEvent(std::string_view statement, std::string& error) {
    // Callers pass only statements with at least one word, which makes words.front() and
    // words.back() valid; the trimming below relies on all views pointing into the same statement.
    const std::vector<std::string_view> words = Words(statement);
    const std::string_view name = words.front();
    // The statement as written, without the blanks around it.
    statement = std::string_view(
        name.data(),
        static_cast<std::size_t>(words.back().data() + words.back().size() - name.data()));
    // Writes the message and yields nullopt, for example "bad event 'move 64 1': column must be
    // 0..63, not '64'".
    auto fail = [&](std::string_view why, std::string_view token) {
        error = "bad event ";
        error += Quoted(statement);
        error += ": ";
        error += why;
        error += ' ';
        error += Quoted(token);
        return std::nullopt;
    };
    // arity(n) is true when exactly n arguments follow the event name.
    auto arity = [&](std::size_t count) { return words.size() == count + 1; };
    if (name == "down" || name == "up") {
        if (!arity(0)) {
            // arity(0) failed, so there is a second word to quote.
            return fail("unexpected", words[1]);
        }
        return PreviewEvent{name == "down" ? PreviewEvent::Kind::Down : PreviewEvent::Kind::Up};
    }
    if (name == "move") {
        if (!arity(2)) {
            return fail("needs COL ROW after", name);
        }
        const auto column = Number(words[1], 63);
        if (!column) {
            return fail("column must be 0..63, not", words[1]);
        }
        const auto row = Number(words[2], 47);
        if (!row) {
            return fail("row must be 0..47, not", words[2]);
        }
        return PreviewEvent{PreviewEvent::Kind::Move, *column, *row};
    }
    if (name == "key") {
        if (!arity(1)) {
            return fail("needs one CODE after", name);
        }
        // Key codes go up to kMaxKeyCode, which leaves room for the modifier bits above the
        // character byte.
        const auto code = Number(words[1], kMaxKeyCode);
        if (!code) {
            return fail("key code must be 0..0xFFF, not", words[1]);
        }
        return PreviewEvent{PreviewEvent::Kind::Key, *code};
    }
    return fail("unknown event", name);
}

}  // namespace

// The size limit is checked before any parsing, so an oversized script yields no events at all.
PreviewScript ParsePreviewScript(std::string_view text) {
    PreviewScript script;
    if (text.size() > kMaxScriptBytes) {
        script.error = "the script is longer than ";
        script.error += std::to_string(kMaxScriptBytes);
        script.error += " bytes";
        return script;
    }
    std::size_t start = 0;
    // The <= reads a final statement that has no trailing separator. For "down;up", the first cut
    // ends at 4 and start becomes 5. Then find returns npos, "up" is read, and start becomes 8,
    // ending the loop. A trailing separator leaves an empty last statement, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view statement = text.substr(start, end - start);
        start = end + 1;
        // Skipping blank statements is what makes ParseEvent's words.front() valid.
        if (Words(statement).empty()) {
            continue;
        }
        // The limit is checked before parsing the next non-blank statement, so a script with
        // exactly kMaxScriptEvents events is accepted.
        if (script.events.size() == kMaxScriptEvents) {
            script.error = "the script has more than ";
            script.error += std::to_string(kMaxScriptEvents);
            script.error += " events";
            return script;
        }
        // On failure ParseEvent has already written script.error; the events parsed before it stay
        // in the result.
        std::optional<PreviewEvent> event = ParseEvent(statement, script.error);
        if (!event) {
            return script;
        }
        script.events.push_back(*event);
    }
    return script;
}

// The preview decides for itself whether an event has any effect; for example, it drops keys while
// the button is held. TakeEvents also returns, and clears, handler calls recorded earlier and not
// yet taken.
std::vector<std::u16string> PlayPreviewEvents(RuntimePreview& preview,
                                              const std::vector<PreviewEvent>& events) {
    for (const PreviewEvent& event : events) {
        switch (event.kind) {
            case PreviewEvent::Kind::Move:
                preview.MoveMouse(event.a, event.b);
                break;
            case PreviewEvent::Kind::Down:
                preview.ButtonDown();
                break;
            case PreviewEvent::Kind::Up:
                preview.ButtonUp();
                break;
            case PreviewEvent::Kind::Key:
                preview.Key(event.a);
                break;
        }
    }
    return preview.TakeEvents();
}

}  // namespace lumora
