#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

class CLumoraDoc;
class UserMessages;
struct CLmObject;

// The three labels of the objects dialog for one object.
struct ObjectLabels {
    std::u16string name;      // "Name: " + name
    std::u16string required;  // "Required:  Yes" or "Required:  No "
    std::u16string fileName;  // "Filename: " + fileName
};
ObjectLabels LabelsFor(const CLmObject& object);

// Driver objects the runtime needs carry their resource number and cannot be removed.
bool IsRequiredObject(const CLmObject& object);

// The object a list entry stands for: with repeated names, the last one in document order.
CLmObject* FindObjectByName(const CLumoraDoc& doc, std::u16string_view name);

// Where the objects list puts a name added after it was opened: before the first entry that
// sorts after it, compared without regard to case (a sorting list box's rule).
std::size_t SortedInsertPosition(const std::vector<std::u16string>& entries,
                                 std::u16string_view name);

// The Add/Edit dialog's OK check: the message that keeps it open, or nothing.
std::optional<std::u16string_view> CheckObjectEntry(std::u16string_view name,
                                                    std::u16string_view fileName);

// The Add/Edit dialog's fields after a file was chosen in Browse.
struct ObjectEntry {
    std::u16string name;
    std::u16string fileName;
};
ObjectEntry AfterBrowse(ObjectEntry entry, std::u16string_view chosenPath);

// Each operation shows its refusal through the messages and then leaves the document as it was;
// a change marks the document modified.

// Reads the file and appends a user object; null when the file could not be read.
CLmObject* AddObjectFromFile(CLumoraDoc& doc, std::u16string_view name,
                             std::u16string_view fileName, UserMessages& messages);
// True when the name changed; the file name, stem and code stay.
bool RenameObject(CLumoraDoc& doc, CLmObject& object, std::u16string_view newName,
                  UserMessages& messages);
// True when removed (the object is destroyed); a required object is refused.
bool RemoveObject(CLumoraDoc& doc, const CLmObject& object, UserMessages& messages);
// True when the code changed.
bool ReplaceObjectCode(CLumoraDoc& doc, CLmObject& object, std::u16string code);

// Where Reload reads: a user object's own file; a driver object's file of the same stem in the
// Propeller library folder (empty folder: none).
std::optional<std::filesystem::path> ReloadSource(const CLmObject& object,
                                                  const std::filesystem::path& libraryFolder);
// Reads the object's code again from its ReloadSource; a missing folder or file shows
// "Failed to open given filename." and changes nothing.
bool ReloadObject(CLumoraDoc& doc, CLmObject& object, const std::filesystem::path& libraryFolder,
                  UserMessages& messages);

// Finds "<stem>.spin" in the folder, the extension and then the whole name matched without
// regard to case when the exact name is missing.
std::optional<std::filesystem::path> FindSpinFileInFolder(const std::filesystem::path& folder,
                                                          std::u16string_view stem);

// The code each required object would get from the folder's file of its stem; nothing, and the
// reason, when a file is missing or unreadable.
struct LibraryDriverFiles {
    std::vector<std::pair<CLmObject*, std::u16string>> replacements;
    std::u16string problem;
};
LibraryDriverFiles ReadLibraryDriverFiles(const CLumoraDoc& doc,
                                          const std::filesystem::path& folder);

// What a new application's drivers came from, one line for the Output pane (none when no
// folder is set).
struct LibraryDriversResult {
    bool used = false;
    std::u16string outputLine;
};
// When the folder holds a file for every required object's stem and each reads, their text
// replaces those objects' code; otherwise nothing changes. The modified flag is left as it was.
LibraryDriversResult UseLibraryDrivers(CLumoraDoc& doc, const std::filesystem::path& folder);

}  // namespace lumora
