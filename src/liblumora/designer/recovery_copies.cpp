/*
 * Keeps one crash-recovery file for each running designer, named by its owner number, and reads
 * back the files that finished runs left behind. A file holds a magic line, a list of
 * length-prefixed header fields, a blank line, and then the serialized document.
 * EncodeRecoveryCopy and DecodeRecoveryCopy are the two halves of that format, built on PutField
 * and TakeField. WriteRecoveryCopy replaces the run's file on each write and RemoveRecoveryCopy
 * deletes it. At start-up, FindRecoveryCopies lists the leftover copies, RecoveryQuestion words
 * the prompt, and ApplyRecoveryChoice restores or drops each copy, deleting the file either way.
 */
#include "designer/recovery_copies.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "designer/document_session.h"
#include "model/document.h"
#include "model/document_file.h"
#include "model/document_serialize.h"
#include "model/text_encoding.h"

namespace lumora {

namespace {

// Must match byte for byte at the start of a copy; DecodeRecoveryCopy rejects anything else before
// it reads any field, and the trailing newline puts the first key at the start of a line.
constexpr std::string_view kMagic = "Lumora recovery copy 1\n";
// OwnerFromName takes the owner number from between this prefix and the extension.
constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kExtension = ".lmdr";
// Paths and titles are short; a field longer than this is not ours.
constexpr std::size_t kMaxField = 64 * 1024;
// A design is a few megabytes at most; the cap keeps a stray huge file from being read whole.
constexpr std::size_t kMaxCopyBytes = 256 * 1024 * 1024;

// Fields are "KEY LENGTH\nBYTES\n", so any byte (a newline in a file name included) passes.
void PutField(std::string& out, std::string_view key, std::string_view value) {
    // The length is written in decimal, so key "title" with value "abc" gives "title 3\nabc\n";
    // TakeField reads the same shape back.
    out.append(key).append(" ").append(std::to_string(value.size())).append("\n");
    out.append(value).append("\n");
}

// Parses one field from the front of in and advances in past it only on success; on failure in is
// untouched. The returned views point into the caller's buffer and live only as long as it does.
std::optional<std::pair<std::string_view, std::string_view>> TakeField(std::string_view& in) {
    const std::size_t space = in.find(' ');
    const std::size_t newline = in.find('\n');
    // The key ends at the first space, which must come before the first newline, so a key can
    // never contain a space.
    if (space == std::string_view::npos || newline == std::string_view::npos || space > newline) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const char* first = in.data() + space + 1;
    const char* last = in.data() + newline;
    const auto [end, ec] = std::from_chars(first, last, length);
    // The length must be all digits up to the newline and at most kMaxField, and the rest must
    // hold that many bytes plus a closing newline. For "title 3\nabc\n": space 5, newline 7, size
    // 12; 12 - 8 = 4 covers 3 + 1, and byte 11 is the newline.
    if (ec != std::errc() || end != last || length > kMaxField ||
        in.size() - newline - 1 < length + 1 || in[newline + 1 + length] != '\n') {
        return std::nullopt;
    }
    std::pair field{in.substr(0, space), in.substr(newline + 1, length)};
    // Drops key, space, digits, both newlines and the value: 7 + 2 + 3 = 12 bytes in the example
    // above.
    in.remove_prefix(newline + 2 + length);
    return field;
}

// Names of another shape, with a sign, with extra characters or with a number of zero or less give
// nothing, so other files in the folder are ignored. from_chars takes no leading '+', and a parsed
// negative fails the owner check.
std::optional<long> OwnerFromName(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) {
        return std::nullopt;
    }
    // The prefix ends in '-' and the extension starts with '.', so they cannot overlap and this
    // length cannot wrap; "recovery-.lmdr" gives empty digits, which from_chars rejects.
    const std::string_view digits = std::string_view(name).substr(
        kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
    long owner = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
    if (ec != std::errc() || end != digits.data() + digits.size() || owner <= 0) {
        return std::nullopt;
    }
    return owner;
}

}  // namespace

std::filesystem::path RecoveryCopyPath(const std::filesystem::path& folder, long owner) {
    return folder / (std::string(kPrefix) + std::to_string(owner) + std::string(kExtension));
}

// Fields are written in a fixed order, though decoding accepts any order. A document never saved
// gets an empty path and untitled "1". The blank line closes the header, and the document bytes
// follow unchanged.
std::string EncodeRecoveryCopy(const RecoveryCopy& copy, std::string_view documentBytes) {
    std::string out(kMagic);
    PutField(out, "document", copy.document ? copy.document->native() : std::string());
    PutField(out, "untitled", copy.document ? "0" : "1");
    PutField(out, "title", ToUtf8(copy.title));
    PutField(out, "saved", std::to_string(copy.savedAt));
    out.append("\n");
    out.append(documentBytes);
    return out;
}

// Reads fields until a line holding only a newline. Unknown keys are skipped and a repeated key
// keeps its last value. The copy is rejected without a parsable saved time, or when it claims a
// saved document with an empty path. The file and owner fields are left for the caller to fill.
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::string_view bytes, std::string_view* body) {
    if (!bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    bytes.remove_prefix(kMagic.size());
    RecoveryCopy copy;
    std::string document;
    // Without an untitled field the copy counts as untitled, and any document path is ignored.
    bool untitled = true;
    bool haveTime = false;
    // An empty remainder does not start with a newline, so TakeField runs on it, fails, and the
    // copy is rejected.
    while (!bytes.starts_with('\n')) {
        const auto field = TakeField(bytes);
        if (!field) {
            return std::nullopt;
        }
        const auto& [key, value] = *field;
        if (key == "document") {
            document = std::string(value);
        } else if (key == "untitled") {
            untitled = value != "0";
        } else if (key == "title") {
            copy.title = FromUtf8(value);
        } else if (key == "saved") {
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), copy.savedAt);
            haveTime = ec == std::errc() && end == value.data() + value.size();
        }
    }
    if (!haveTime || (!untitled && document.empty())) {
        return std::nullopt;
    }
    if (!untitled) {
        copy.document = std::filesystem::path(document);
    }
    // bytes still starts with the header's closing newline here; skipping it gives the document
    // exactly as EncodeRecoveryCopy appended it.
    if (body != nullptr) {
        *body = bytes.substr(1);
    }
    return copy;
}

bool WriteRecoveryCopy(const std::filesystem::path& folder, long owner,
                       const DocumentSession& session, const CLumoraDoc& doc, std::int64_t now) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return false;
    }
    const std::filesystem::path file = RecoveryCopyPath(folder, owner);
    // Refuses when the copy's path is the document's own file, since replacing it would overwrite
    // the document. If equivalent fails, for instance because the copy does not exist yet, it
    // returns false and the write goes ahead.
    if (session.Path() && std::filesystem::equivalent(file, *session.Path(), ec)) {
        return false;
    }
    // EncodeRecoveryCopy writes neither the file nor the owner; when reading, both come from the
    // file name.
    RecoveryCopy copy{file, session.Path(), doc.Title(), now, owner};
    return ReplaceFileContents(file, EncodeRecoveryCopy(copy, SerializeDocument(doc)));
}

void RemoveRecoveryCopy(const std::filesystem::path& folder, long owner) {
    std::error_code ec;
    // Errors, a missing file included, are absorbed by ec.
    std::filesystem::remove(RecoveryCopyPath(folder, owner), ec);
}

// A folder that cannot be opened, or an iteration error, ends the scan with what was found so far.
// An empty isRunning lets every well-named copy through.
std::vector<RecoveryCopy> FindRecoveryCopies(const std::filesystem::path& folder,
                                             const std::function<bool(long)>& isRunning) {
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::optional<long> owner = OwnerFromName(it->path());
        if (!owner || !it->is_regular_file(ec) || (isRunning && isRunning(*owner))) {
            continue;
        }
        // The size is checked again after reading, so a result longer than kMaxCopyBytes is never
        // decoded.
        const std::optional<std::string> bytes = ReadFileBytes(it->path(), kMaxCopyBytes);
        if (!bytes || bytes->size() > kMaxCopyBytes) {
            continue;
        }
        if (std::optional<RecoveryCopy> copy = DecodeRecoveryCopy(*bytes, nullptr)) {
            // The directory entry and its name decide file and owner, not the header.
            copy->file = it->path();
            copy->owner = *owner;
            found.push_back(std::move(*copy));
        }
    }
    // Newest first; std::sort is not stable, so copies with equal savedAt have no set order.
    std::sort(found.begin(), found.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.savedAt > b.savedAt; });
    return found;
}

// Names the document by its path when it has one, else by its title. The caller supplies the
// already converted local time, and the 64-byte buffer fits the 19-character stamp of a four-digit
// year.
std::u16string RecoveryQuestion(const RecoveryCopy& copy, const std::tm& localTime) {
    char when[64] = {};
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &localTime);
    const std::u16string name = copy.document ? FromUtf8(copy.document->string()) : copy.title;
    return u"Lumora closed before \"" + name + u"\" was saved.\nA recovery copy from " +
           FromUtf8(when) + u" exists. Recover it?";
}

// On Recover, the file is read and decoded again, and only its body goes to the session, with the
// path and title taken from copy. The file is removed whatever happens, so a copy that failed to
// restore is not offered again. The result is true for Discard, and for Recover only when Restore
// succeeds.
bool ApplyRecoveryChoice(const RecoveryCopy& copy, RecoveryChoice choice,
                         DocumentSession& session) {
    bool recovered = false;
    if (choice == RecoveryChoice::Recover) {
        const std::optional<std::string> bytes = ReadFileBytes(copy.file, kMaxCopyBytes);
        std::string_view body;
        if (bytes && bytes->size() <= kMaxCopyBytes && DecodeRecoveryCopy(*bytes, &body)) {
            const auto* data = reinterpret_cast<const unsigned char*>(body.data());
            recovered = session.Restore(std::span(data, body.size()), copy.document, copy.title);
        }
    }
    std::error_code ec;
    std::filesystem::remove(copy.file, ec);
    return choice == RecoveryChoice::Discard || recovered;
}

}  // namespace lumora
