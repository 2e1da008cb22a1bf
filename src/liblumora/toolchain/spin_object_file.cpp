/*
 * Turns a Spin object file on disk into editor text, and supplies the names and messages around
 * it. ReadSpinObjectFile reads through ReadRegularFile with a size cap. It maps an oversize file
 * to its own status, leaves any other failure at the default OpenFailed, and passes the bytes to
 * DecodeSpinObjectBytes. SpinFileFailureMessage turns the status into user text. SpinFileStem and
 * SpinFileTitle derive names from a path string.
 */
#include "toolchain/spin_object_file.h"

#include <system_error>

#include "model/checked_file.h"
#include "model/text_encoding.h"

namespace lumora {

namespace {

// Compares the last five characters with ".spin" after lowering ASCII A-Z only, so "Main.SPIN"
// matches and "Main.spn" does not.
bool EndsWithSpinNoCase(std::u16string_view name) {
    constexpr std::u16string_view kExtension = u".spin";
    if (name.size() < kExtension.size()) {
        return false;
    }
    const std::u16string_view tail = name.substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char16_t c = tail[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

// Both separators are accepted on every platform, so dir\obj.spin and dir/obj.spin give the same
// base.
std::u16string_view BaseName(std::u16string_view fileName) {
    const std::size_t slash = fileName.find_last_of(u"/\\");
    return slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

std::u16string SpinFileStem(std::u16string_view fileName) {
    std::u16string_view base = BaseName(fileName);
    if (EndsWithSpinNoCase(base)) {
        // 5 is the length of ".spin". For example, "lib/TV.Spin" gives "TV".
        base.remove_suffix(5);
    }
    return std::u16string(base);
}

// Drops any extension after the last dot, not only .spin, so "a.b.spin" gives "a.b". A dot at
// position 0 is kept, so ".cfg" stays whole.
std::u16string SpinFileTitle(std::u16string_view fileName) {
    std::u16string_view base = BaseName(fileName);
    const std::size_t dot = base.find_last_of(u'.');
    if (dot != std::u16string_view::npos && dot > 0) {
        base = base.substr(0, dot);
    }
    return std::u16string(base);
}

std::u16string DecodeSpinObjectBytes(std::span<const unsigned char> bytes) {
    // Without FF FE, every other encoding, UTF-8 included, is widened one byte per character, so a
    // multi-byte sequence becomes several characters.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        return DecodeUtf16Le(bytes);
    }
    std::u16string text;
    // Reserves room for the bytes plus an allowance for the CR LF pairs added per line.
    text.reserve(bytes.size() + bytes.size() / 16 + 4);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') {
            ++end;
        }
        std::size_t lineEnd = end;
        // The CR is dropped only when an LF follows it, so a CR at the very end of a file without
        // a final LF is kept as a character.
        if (end < bytes.size() && lineEnd > start && bytes[lineEnd - 1] == '\r') {
            --lineEnd;  // text mode reads CR LF as one line end
        }
        for (std::size_t i = start; i < lineEnd; ++i) {
            text.push_back(static_cast<char16_t>(bytes[i]));
        }
        // Every line gets CR LF, even a last line without LF. For example, the bytes a CR LF b
        // give "a", CR LF, "b", CR LF, then the extra CR LF below.
        text.append(u"\r\n");
        start = end + 1;
    }
    text.append(u"\r\n");
    return text;
}

SpinFileText ReadSpinObjectFile(const std::filesystem::path& path) {
    SpinFileText result;
    // Only a regular file, opened without blocking: a FIFO or a device would block or never end.
    const FileRead read = ReadRegularFile(path, kMaxSpinObjectFileBytes);
    // TooLarge is tested before ok() so that it keeps its own status. Every other failure leaves
    // the default OpenFailed.
    if (read.problem == FileReadProblem::TooLarge) {
        result.status = SpinFileStatus::TooLarge;
        return result;
    }
    if (!read.ok()) {
        return result;
    }
    // The bytes are viewed as unsigned char, so bytes 0x80 and above widen to characters below
    // 0x100.
    result.code = DecodeSpinObjectBytes(
        std::span(reinterpret_cast<const unsigned char*>(read.bytes.data()), read.bytes.size()));
    result.status = SpinFileStatus::Read;
    return result;
}

// Read and OpenFailed both reach the generic open message. Only TooLarge has a message of its own.
std::u16string_view SpinFileFailureMessage(SpinFileStatus status) {
    switch (status) {
        case SpinFileStatus::TooLarge:
            return u"The file is too large to be a Spin object.";
        case SpinFileStatus::Read:
        case SpinFileStatus::OpenFailed:
            break;
    }
    return u"Failed to open given filename.";
}

}  // namespace lumora
