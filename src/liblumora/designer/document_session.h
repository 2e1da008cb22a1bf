#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace lumora {

class CLumoraDoc;
class RecentFileList;

enum class SaveAnswer { Yes, No, Cancel };

// The questions the document commands ask the user; the designer shows boxes and file
// dialogs, tests answer from a script.
class SessionPrompts {
  public:
    virtual ~SessionPrompts() = default;
    virtual SaveAnswer AskSaveChanges(std::u16string_view question) = 0;
    virtual std::optional<std::filesystem::path> AskOpenPath() = 0;
    virtual std::optional<std::filesystem::path> AskSavePath(std::u16string_view suggested) = 0;
    // "Save Anyway" or Cancel, before a save replaces a file the user may want kept (changed by
    // another program, write-protected, hard-linked); true to save. One that cannot ask keeps
    // the file.
    virtual bool AskSaveAnyway(std::u16string_view /*question*/) { return false; }
};

// The single-document shell's file commands on the one document of the run. Each returns
// false when the user cancelled or the action failed (the document's message was shown).
// Saving asks before it replaces a file that another program changed since this one opened or
// saved it, or that is write-protected or hard-linked; "no" leaves the file and the document's
// modified state alone. Opening
// reads and checks the new file before it replaces the document: a file that fails leaves the
// document as it was, even after the user chose not to save its changes.
class DocumentSession {
  public:
    DocumentSession(CLumoraDoc& doc, SessionPrompts& prompts, RecentFileList& recent);

    // Start-up: a new application, then the file when one is named. A file that fails to
    // open leaves the new application.
    bool Start(const std::optional<std::filesystem::path>& path);

    bool New();
    // Runs on every new application the session makes (start-up, New, Close), before the
    // caller shows it: the designer gives it the user's driver objects.
    void SetNewApplicationHook(std::function<void(CLumoraDoc&)> hook) {
        newApplicationHook_ = std::move(hook);
    }
    bool Open();
    bool OpenPath(const std::filesystem::path& path);
    bool OpenRecent(std::size_t index);  // a file that fails to open leaves the list
    bool Save();
    bool SaveAs();
    // Gives the document up and leaves a new application in its place.
    bool Close();
    // Asks "Save changes to ...?" for a modified document; true when it may be given up.
    bool SaveModified();
    // Takes recovered bytes as the document of `path` (none: never saved), titled `title` and
    // left modified, since its file does not hold them. Bytes that do not load leave a new
    // application (the format message is shown).
    bool Restore(std::span<const unsigned char> bytes,
                 const std::optional<std::filesystem::path>& path, std::u16string_view title);

    // Counts the times the document was emptied and filled anew (new or loaded), so that
    // callers can tell when the view must take the document again.
    unsigned long long Generation() const { return generation_; }

    // The file the document was opened from or last saved to.
    const std::optional<std::filesystem::path>& Path() const { return path_; }
    // Whether another program wrote, replaced or removed that file since this program last
    // opened or saved it; ask before a Save overwrites it.
    bool FileChangedElsewhere() const;

  private:
    bool Load(const std::filesystem::path& path);
    bool SaveTo(const std::filesystem::path& path);
    bool MakeNewApplication();

    CLumoraDoc& doc_;
    SessionPrompts& prompts_;
    RecentFileList& recent_;
    std::optional<std::filesystem::path> path_;
    unsigned long long generation_ = 0;
    std::function<void(CLumoraDoc&)> newApplicationHook_;
};

// A chosen file name without an extension gets ".lmd".
std::filesystem::path WithDocumentExtension(std::filesystem::path path);

}  // namespace lumora
