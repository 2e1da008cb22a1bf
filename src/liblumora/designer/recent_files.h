#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

// The most recently used files, newest first, each once.
class RecentFileList {
  public:
    static constexpr std::size_t kCapacity = 10;
    // Longer stored entries are not paths anyone typed or chose: they are dropped on load.
    static constexpr std::size_t kMaxStoredLength = 4096;

    // Stored absolute and canonical, so that an entry opens from any working directory and a
    // file reached through two spellings or a link is listed once.
    void Add(const std::filesystem::path& path);
    void Remove(const std::filesystem::path& path);
    // Replaces the list with stored entries (outside data): empty, overlong and repeated ones
    // are dropped, the rest kept in order up to the capacity.
    void Load(const std::vector<std::string_view>& stored);
    const std::vector<std::filesystem::path>& Entries() const { return entries_; }

  private:
    std::vector<std::filesystem::path> entries_;
};

// The absolute, canonical form of a path as far as it exists (the rest lexically normal);
// the path lexically normal when even the working directory cannot be read.
std::filesystem::path CanonicalPath(const std::filesystem::path& path);

// Where the Open and Save As dialogs start: the current document's folder, else the folder of
// the file used last (the newest recent entry), else nowhere in particular (empty).
std::filesystem::path FileDialogFolder(const std::optional<std::filesystem::path>& document,
                                       const RecentFileList& recent);

}  // namespace lumora
