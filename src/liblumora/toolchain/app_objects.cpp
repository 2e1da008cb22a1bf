/*
 * Edits the document's object list for the objects dialog and reads Spin object files from disk.
 * An object counts as required when its resource number is nonzero. Required objects cannot be
 * removed and are reloaded from the Propeller library folder, while user objects are reloaded from
 * their own file name. Add, rename, remove and code replacement each set the document's modified
 * flag when they change something; UseLibraryDrivers sets nothing. Folder lookups go through
 * FindSpinFileInFolder, which tries the exact name first and then a case-insensitive match.
 */
#include "toolchain/app_objects.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "model/document.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"
#include "toolchain/spin_object_file.h"

namespace lumora {

namespace {

// Shown by ReloadObject when no path can be found to read from.
constexpr std::u16string_view kFailedToOpen = u"Failed to open given filename.";
// A library folder is a handful of files; a huge directory is not searched to its end.
constexpr int kMaxFolderEntries = 10000;

// The path is built from the UTF-16 text directly.
std::filesystem::path PathOf(std::u16string_view text) {
    return std::filesystem::path(std::u16string(text));
}

// Converts through the path's narrow string, read as UTF-8.
std::u16string TextOf(const std::filesystem::path& path) {
    return FromUtf8(path.string());
}

// Only ASCII letters are folded. Any other byte, including each byte of a multi-byte UTF-8
// character, must match exactly.
std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The error_code overload turns any filesystem error into false instead of an exception.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

ObjectLabels LabelsFor(const CLmObject& object) {
    ObjectLabels labels;
    labels.name.append(u"Name: ").append(object.name);
    // "Yes" and "No " have the same length, so both labels are equally wide.
    labels.required = IsRequiredObject(object) ? u"Required:  Yes" : u"Required:  No ";
    labels.fileName.append(u"Filename: ").append(object.fileName);
    return labels;
}

bool IsRequiredObject(const CLmObject& object) {
    return object.resourceId != 0;
}

// The loop runs to the end instead of stopping at the first match, so the last object with that
// name wins. Null when no object has the name.
CLmObject* FindObjectByName(const CLumoraDoc& doc, std::u16string_view name) {
    CLmObject* found = nullptr;
    for (const auto& object : doc.objects) {
        if (object->name == name) {
            found = object.get();
        }
    }
    return found;
}

// Example: for entries {"Alpha","beta","Gamma"} and the name "Beta", "beta" compares equal and is
// passed, so the result is 2. An equal entry therefore always stays in front of the new name. Only
// ASCII letters are folded.
std::size_t SortedInsertPosition(const std::vector<std::u16string>& entries,
                                 std::u16string_view name) {
    auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    auto after = [&](std::u16string_view entry) {
        return std::lexicographical_compare(
            name.begin(), name.end(), entry.begin(), entry.end(),
            [&](char16_t a, char16_t b) { return lower(a) < lower(b); });
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (after(entries[i])) {
            return i;
        }
    }
    return entries.size();
}

std::optional<std::u16string_view> CheckObjectEntry(std::u16string_view name,
                                                    std::u16string_view fileName) {
    // The name is checked first, so when both fields are empty only the name message appears.
    if (name.empty()) {
        return u"Objects require a name.";
    }
    if (fileName.empty()) {
        return u"A filename must be provided.";
    }
    return std::nullopt;
}

ObjectEntry AfterBrowse(ObjectEntry entry, std::u16string_view chosenPath) {
    entry.fileName = std::u16string(chosenPath);
    // A name the user already typed is kept; only an empty name is taken from the file's title.
    if (entry.name.empty()) {
        entry.name = SpinFileTitle(chosenPath);
    }
    return entry;
}

CLmObject* AddObjectFromFile(CLumoraDoc& doc, std::u16string_view name,
                             std::u16string_view fileName, UserMessages& messages) {
    SpinFileText read = ReadSpinObjectFile(PathOf(fileName));
    if (read.status != SpinFileStatus::Read) {
        messages.ShowMessage(SpinFileFailureMessage(read.status));
        return nullptr;
    }
    // Resource number 0 makes this a user object. No check is made for an object that already has
    // the same name.
    auto object = std::make_unique<CLmObject>();
    object->resourceId = 0;
    object->code = std::move(read.code);
    object->fileName = std::u16string(fileName);
    object->name = std::u16string(name);
    object->fileStem = SpinFileStem(fileName);
    CLmObject* added = object.get();
    // The document now owns the object. The returned pointer stays valid for as long as the object
    // remains in doc.objects.
    doc.objects.push_back(std::move(object));
    doc.SetModifiedFlag();
    return added;
}

bool RenameObject(CLumoraDoc& doc, CLmObject& object, std::u16string_view newName,
                  UserMessages& messages) {
    // Renaming to the same name changes nothing and shows no message.
    if (object.name == newName) {
        return false;
    }
    object.name = std::u16string(newName);
    doc.SetModifiedFlag();
    messages.ShowMessage(u"Object Name Changed");
    return true;
}

bool RemoveObject(CLumoraDoc& doc, const CLmObject& object, UserMessages& messages) {
    // A required object is refused before the list is searched.
    if (IsRequiredObject(object)) {
        messages.ShowMessage(u"This is a GUI required resource and connot be removed.");
        return false;
    }
    const auto found = std::find_if(doc.objects.begin(), doc.objects.end(),
                                    [&object](const auto& held) { return held.get() == &object; });
    // An object that is not in this document is refused without a message.
    if (found == doc.objects.end()) {
        return false;
    }
    // The erase destroys the object, so the caller's reference must not be used afterwards.
    doc.objects.erase(found);
    doc.SetModifiedFlag();
    return true;
}

bool ReplaceObjectCode(CLumoraDoc& doc, CLmObject& object, std::u16string code) {
    // Identical code leaves both the object and the modified flag alone.
    if (object.code == code) {
        return false;
    }
    object.code = std::move(code);
    doc.SetModifiedFlag();
    return true;
}

std::optional<std::filesystem::path> FindSpinFileInFolder(const std::filesystem::path& folder,
                                                          std::u16string_view stem) {
    // An empty folder or stem finds nothing without touching the disk.
    if (folder.empty() || stem.empty()) {
        return std::nullopt;
    }
    std::u16string fileName(stem);
    fileName.append(u".spin");
    const std::filesystem::path exact = folder / PathOf(fileName);
    if (IsRegularFile(exact)) {
        return exact;
    }
    // The wanted name is lowered once and then compared with each lowered entry name.
    const std::string wanted = LowerAscii(PathOf(fileName).string());
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    int seen = 0;
    // The scan stops at the first iteration error or after kMaxFolderEntries entries. It returns
    // the first match in the directory's own order and skips matches that are not regular files.
    for (; !error && it != std::filesystem::directory_iterator() && seen < kMaxFolderEntries;
         it.increment(error), ++seen) {
        const std::filesystem::path& candidate = it->path();
        if (LowerAscii(candidate.filename().string()) == wanted && IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ReloadSource(const CLmObject& object,
                                                  const std::filesystem::path& libraryFolder) {
    // A user object's path is returned as stored and is not checked for existence;
    // ReadSpinObjectFile reports a missing file.
    if (!IsRequiredObject(object)) {
        if (object.fileName.empty()) {
            return std::nullopt;
        }
        return PathOf(object.fileName);
    }
    return FindSpinFileInFolder(libraryFolder, object.fileStem);
}

bool ReloadObject(CLumoraDoc& doc, CLmObject& object, const std::filesystem::path& libraryFolder,
                  UserMessages& messages) {
    const std::optional<std::filesystem::path> source = ReloadSource(object, libraryFolder);
    if (!source) {
        messages.ShowMessage(kFailedToOpen);
        return false;
    }
    SpinFileText read = ReadSpinObjectFile(*source);
    if (read.status != SpinFileStatus::Read) {
        messages.ShowMessage(SpinFileFailureMessage(read.status));
        return false;
    }
    // Returns true even when the file held the same code, because ReplaceObjectCode's result is
    // ignored.
    ReplaceObjectCode(doc, object, std::move(read.code));
    return true;
}

LibraryDriverFiles ReadLibraryDriverFiles(const CLumoraDoc& doc,
                                          const std::filesystem::path& folder) {
    LibraryDriverFiles files;
    // Objects that are not required are skipped. A document without required objects gives no
    // replacements and no problem.
    for (const auto& object : doc.objects) {
        if (!IsRequiredObject(*object)) {
            continue;
        }
        std::u16string fileName(object->fileStem);
        fileName.append(u".spin");
        const std::optional<std::filesystem::path> path =
            FindSpinFileInFolder(folder, object->fileStem);
        // All or nothing: the first missing or unreadable file clears every replacement gathered
        // so far, and the problem text names that file.
        if (!path) {
            files.problem.append(fileName)
                .append(u" is not in ")
                .append(TextOf(folder))
                .append(u".");
            files.replacements.clear();
            return files;
        }
        SpinFileText read = ReadSpinObjectFile(*path);
        if (read.status != SpinFileStatus::Read) {
            files.problem.append(TextOf(*path)).append(u" could not be read.");
            files.replacements.clear();
            return files;
        }
        // Holds a raw pointer into doc.objects, so the list must not change before the
        // replacements are applied.
        files.replacements.emplace_back(object.get(), std::move(read.code));
    }
    return files;
}

LibraryDriversResult UseLibraryDrivers(CLumoraDoc& doc, const std::filesystem::path& folder) {
    LibraryDriversResult result;
    const std::u16string standIns = u"New application uses Lumora's stand-in driver objects";
    // An empty folder leaves used false and the output line empty.
    if (folder.empty()) {
        return result;  // the user has not asked for the real drivers: nothing to report
    }
    LibraryDriverFiles files = ReadLibraryDriverFiles(doc, folder);
    if (!files.problem.empty()) {
        result.outputLine.append(standIns).append(u": ").append(files.problem);
        return result;
    }
    if (files.replacements.empty()) {
        result.outputLine.append(standIns).append(u".");
        return result;
    }
    for (auto& [object, code] : files.replacements) {
        // Assigns the code directly instead of going through ReplaceObjectCode, which is why the
        // modified flag is left unchanged.
        object->code = std::move(code);
    }
    result.used = true;
    result.outputLine.append(u"New application uses the driver objects from ")
        .append(TextOf(folder))
        .append(u".");
    return result;
}

}  // namespace lumora
