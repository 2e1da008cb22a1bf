/*
 * Runs the life of one open document: starting, new, open, open recent, save, save as, close and
 * restore. It asks the user through SessionPrompts and records opened and saved files in
 * RecentFileList. path_ holds the file the document belongs to and is empty for an unsaved
 * application. generation_ goes up each time the document is replaced. Any call that would discard
 * the document first passes through SaveModified. Writes go through SaveTo, which settles
 * hard-link and read-only questions before anything is written.
 */
#include "designer/document_session.h"

#include <system_error>
#include <utility>

#include "designer/frame_texts.h"
#include "designer/recent_files.h"
#include "model/checked_file.h"
#include "model/document.h"
#include "model/document_file.h"
#include "model/new_application.h"
#include "model/text_encoding.h"

namespace lumora {

namespace {

std::u16string Quoted(const std::filesystem::path& path) {
    return u"'" + FromUtf8(path.string()) + u"'";
}

std::u16string ChangedElsewhereQuestion(const std::filesystem::path& path) {
    return Quoted(path) +
           u" was changed by another program since it was opened or last saved.\n"
           u"Save anyway and replace those changes?";
}

std::u16string HardLinkedQuestion(const std::filesystem::path& path) {
    return Quoted(path) +
           u" has other hard links; saving replaces this name only, and the others keep the "
           u"old contents.\nSave anyway?";
}

std::u16string ReadOnlyQuestion(const std::filesystem::path& path) {
    return Quoted(path) + u" is read-only.\nSave anyway?";
}

}  // namespace

// Only references are stored, so the document, prompts and recent list must all outlive the
// session.
DocumentSession::DocumentSession(CLumoraDoc& doc, SessionPrompts& prompts, RecentFileList& recent)
    : doc_(doc), prompts_(prompts), recent_(recent) {}

// There is no save prompt here. A path that fails to load still leaves a fresh application, and
// the hook runs for it only in that case, because a successful load replaces it.
bool DocumentSession::Start(const std::optional<std::filesystem::path>& path) {
    path_.reset();
    ++generation_;
    if (!path) {
        return MakeNewApplication();
    }
    if (!StartNewApplication(doc_)) {
        return false;
    }
    if (Load(*path)) {
        return true;
    }
    // The new application stays.
    if (newApplicationHook_) {
        newApplicationHook_(doc_);
    }
    return false;
}

// If the user cancels, or the save fails, the current document and its path stay as they were.
bool DocumentSession::New() {
    if (!SaveModified()) {
        return false;
    }
    path_.reset();
    ++generation_;
    return MakeNewApplication();
}

bool DocumentSession::MakeNewApplication() {
    if (!StartNewApplication(doc_)) {
        return false;
    }
    if (newApplicationHook_) {
        newApplicationHook_(doc_);
    }
    return true;
}

// The save prompt comes before the file dialog. A cancelled dialog therefore returns false even if
// the old document was just saved.
bool DocumentSession::Open() {
    if (!SaveModified()) {
        return false;
    }
    const std::optional<std::filesystem::path> chosen = prompts_.AskOpenPath();
    return chosen && Load(*chosen);
}

bool DocumentSession::OpenPath(const std::filesystem::path& path) {
    return SaveModified() && Load(path);
}

// The index is checked first, and the path is copied before anything can change the list. An entry
// that fails to load is removed.
bool DocumentSession::OpenRecent(std::size_t index) {
    if (index >= recent_.Entries().size()) {
        return false;
    }
    const std::filesystem::path path = recent_.Entries()[index];
    if (!SaveModified()) {
        return false;
    }
    if (!Load(path)) {
        recent_.Remove(path);
        return false;
    }
    return true;
}

bool DocumentSession::Save() {
    if (!path_) {
        return SaveAs();
    }
    // Only a file that is still there can lose another program's changes; a removed one is
    // simply made again, and a folder in its place fails the save with its own message.
    std::error_code error;
    // The checks run in this order, so the user is asked only when the stamp differs and a regular
    // file still sits at the path. The error_code form of is_regular_file reports failure as false
    // instead of throwing.
    if (FileChangedElsewhere() && std::filesystem::is_regular_file(*path_, error) &&
        !prompts_.AskSaveAnyway(ChangedElsewhereQuestion(*path_))) {
        return false;
    }
    return SaveTo(*path_);
}

// A chosen name without an extension gets ".lmd". For example, "app" becomes "app.lmd", while
// "app.txt" stays as it is.
bool DocumentSession::SaveAs() {
    const std::optional<std::filesystem::path> chosen = prompts_.AskSavePath(doc_.Title());
    return chosen && SaveTo(WithDocumentExtension(*chosen));
}

// Closing replaces the document with a new application, under the same save prompt as New.
bool DocumentSession::Close() {
    return New();
}

// An unmodified document passes without a question. Yes gives the result of Save, which may itself
// be a cancelled Save As. No discards the changes, and Cancel stops the caller.
bool DocumentSession::SaveModified() {
    if (!doc_.IsModified()) {
        return true;
    }
    const std::u16string name = path_ ? FromUtf8(path_->string()) : doc_.Title();
    switch (prompts_.AskSaveChanges(SaveChangesPrompt(name))) {
        case SaveAnswer::Yes:
            return Save();
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

bool DocumentSession::Restore(std::span<const unsigned char> bytes,
                              const std::optional<std::filesystem::path>& path,
                              std::u16string_view title) {
    // The path is cleared before loading, so a failed restore leaves the session with no file.
    ++generation_;
    path_.reset();
    if (!LoadDocumentBytes(doc_, bytes)) {
        return false;
    }
    path_ = path;
    // The edits are taken as made on the file as it stands now; without a stamp every save
    // would report it changed.
    doc_.fileStamp = path ? StampFile(*path) : std::nullopt;
    doc_.SetTitle(title);
    // Restored content is marked modified so that closing it prompts for a save.
    doc_.SetModifiedFlag(true);
    return true;
}

// generation_, path_ and the recent list change only when the document was actually replaced.
bool DocumentSession::Load(const std::filesystem::path& path) {
    if (doc_.OnOpenDocument(path)) {
        ++generation_;
        path_ = path;
        recent_.Add(path);
        return true;
    }
    // The file is read and checked before the document is replaced, so a failure leaves the
    // document, its file and its changes as they were.
    return false;
}

bool DocumentSession::SaveTo(const std::filesystem::path& path) {
    // Asked before anything is written; a file both hard-linked and read-only asks twice.
    ReplaceOptions options = doc_.saveOptions;
    // After the user agrees to split a hard link, the check runs again so that a read-only file
    // still gets its own question.
    FileWrite check = CheckReplaceable(path, options);
    if (check.problem == FileWriteProblem::HardLinked) {
        if (!prompts_.AskSaveAnyway(HardLinkedQuestion(path))) {
            return false;
        }
        options.splitHardLink = true;
        check = CheckReplaceable(path, options);
    }
    if (check.problem == FileWriteProblem::ReadOnly) {
        if (!prompts_.AskSaveAnyway(ReadOnlyQuestion(path))) {
            return false;
        }
        options.replaceReadOnly = true;
    }
    // The answers hold for this save only.
    const ReplaceOptions before = std::exchange(doc_.saveOptions, options);
    const bool saved = doc_.OnSaveDocument(path);
    doc_.saveOptions = before;
    if (!saved) {
        return false;
    }
    // The path changes only after a successful write, so a failed Save As keeps the old file.
    path_ = path;
    recent_.Add(path);
    return true;
}

bool DocumentSession::FileChangedElsewhere() const {
    // With no path, nothing can have changed elsewhere.
    return path_.has_value() && FileChangedSince(*path_, doc_.fileStamp);
}

std::filesystem::path WithDocumentExtension(std::filesystem::path path) {
    if (!path.has_extension()) {
        path += ".lmd";
    }
    return path;
}

}  // namespace lumora
