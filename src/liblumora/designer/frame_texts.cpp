#include "designer/frame_texts.h"

#include "model/text_encoding.h"

namespace lumora {

std::u16string SaveChangesPrompt(std::u16string_view documentName) {
    return u"Save changes to " + std::u16string(documentName) + u"?";
}

std::u16string FrameTitle(std::u16string_view documentTitle) {
    return std::u16string(documentTitle) + u" - Lumora";
}

namespace {

// A menu entry this wide still fits beside the application menu's other column.
constexpr std::size_t kMaxShownFolder = 48;

// The nearest folders tell files apart best, so a long folder keeps its end.
std::u16string ShortenedFolder(const std::u16string& folder) {
    if (folder.size() <= kMaxShownFolder) {
        return folder;
    }
    std::size_t start = folder.size() - (kMaxShownFolder - 3);
    const std::size_t separator = folder.find(u'/', start);
    if (separator != std::u16string::npos) {
        start = separator;
    }
    return u"..." + folder.substr(start);
}

void AppendShownLiterally(std::u16string& text, const std::u16string& part) {
    for (char16_t c : part) {
        if (c == u'&') {
            text += u'&';
        }
        text += c;
    }
}

}  // namespace

std::u16string RecentFileMenuText(int index, const std::filesystem::path& path) {
    const int number = index + 1;
    std::u16string text;
    if (number < 10) {
        // Appended, not concatenated: GCC 12 raises a false -Wrestrict alarm on u"&" + string.
        text = u"&";
        text += FromUtf8(std::to_string(number));
    } else {
        // Only the last digit can carry the mnemonic.
        const std::u16string digits = FromUtf8(std::to_string(number));
        text = digits.substr(0, digits.size() - 1) + u"&" + digits.substr(digits.size() - 1);
    }
    text += u' ';
    AppendShownLiterally(text, FromUtf8(path.filename().string()));
    const std::u16string folder = FromUtf8(path.parent_path().string());
    if (!folder.empty()) {
        text += u"  (";
        AppendShownLiterally(text, ShortenedFolder(folder));
        text += u')';
    }
    return text;
}

}  // namespace lumora
