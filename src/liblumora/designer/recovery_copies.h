#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class CLumoraDoc;
class DocumentSession;

// What a recovery copy records besides the document's bytes. A copy belongs to the run that
// wrote it (its process id is in the name), so two designers never take each other's copies.
struct RecoveryCopy {
    std::filesystem::path file;                     // the copy itself
    std::optional<std::filesystem::path> document;  // none for a document never saved
    std::u16string title;
    std::int64_t savedAt = 0;  // seconds since the epoch
    long owner = 0;
};

// "recovery-PID.lmdr": one copy per run, replaced in place at every autosave.
std::filesystem::path RecoveryCopyPath(const std::filesystem::path& folder, long owner);

// The copy's bytes: a short text header (the document's path, title and time), a blank line,
// then the document exactly as a save writes it.
std::string EncodeRecoveryCopy(const RecoveryCopy& copy, std::string_view documentBytes);
// The header, or nothing when the bytes are not a recovery copy; `body` gets the document.
std::optional<RecoveryCopy> DecodeRecoveryCopy(std::string_view bytes, std::string_view* body);

// Writes the session's document as this run's copy (through a temporary file, so a crash
// mid-write leaves the previous copy whole). False when the folder or the file cannot be
// written; the document and its own file are never touched.
bool WriteRecoveryCopy(const std::filesystem::path& folder, long owner,
                       const DocumentSession& session, const CLumoraDoc& doc, std::int64_t now);
void RemoveRecoveryCopy(const std::filesystem::path& folder, long owner);

// The copies left by runs that ended without removing theirs, newest first. `isRunning` tells
// which owners are still alive: their copies are not offered. Unreadable files are skipped.
std::vector<RecoveryCopy> FindRecoveryCopies(const std::filesystem::path& folder,
                                             const std::function<bool(long)>& isRunning);

// "Lumora closed before NAME was saved. A recovery copy from TIME exists: recover it?"
std::u16string RecoveryQuestion(const RecoveryCopy& copy, const std::tm& localTime);

enum class RecoveryChoice { Recover, Discard };

// Recover loads the copy into the session (titled and pathed as the document was, modified so
// that it must still be saved) and removes the copy; Discard removes it. A copy that no longer
// reads is removed and reported false.
bool ApplyRecoveryChoice(const RecoveryCopy& copy, RecoveryChoice choice, DocumentSession& session);

}  // namespace lumora
