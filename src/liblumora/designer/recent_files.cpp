#include "designer/recent_files.h"

#include <algorithm>

namespace lumora {

namespace {

// Two spellings of one file ("a/./b.lmd", "a/b.lmd") are one entry.
std::filesystem::path Normal(const std::filesystem::path& path) {
    return path.lexically_normal();
}

}  // namespace

std::filesystem::path CanonicalPath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return Normal(path);
    }
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? Normal(absolute) : Normal(canonical);
}

std::filesystem::path FileDialogFolder(const std::optional<std::filesystem::path>& document,
                                       const RecentFileList& recent) {
    if (document && !document->empty()) {
        return CanonicalPath(*document).parent_path();
    }
    if (!recent.Entries().empty()) {
        return recent.Entries().front().parent_path();
    }
    return {};
}

void RecentFileList::Add(const std::filesystem::path& path) {
    if (path.empty()) {
        return;
    }
    const std::filesystem::path canonical = CanonicalPath(path);
    std::erase(entries_, canonical);
    entries_.insert(entries_.begin(), canonical);
    if (entries_.size() > kCapacity) {
        entries_.resize(kCapacity);
    }
}

void RecentFileList::Remove(const std::filesystem::path& path) {
    std::erase(entries_, Normal(path));
    std::erase(entries_, CanonicalPath(path));
}

void RecentFileList::Load(const std::vector<std::string_view>& stored) {
    entries_.clear();
    for (std::string_view entry : stored) {
        if (entries_.size() == kCapacity) {
            break;
        }
        if (entry.empty() || entry.size() > kMaxStoredLength ||
            entry.find('\0') != std::string_view::npos) {
            continue;
        }
        const std::filesystem::path normal = Normal(std::filesystem::path(entry));
        if (std::find(entries_.begin(), entries_.end(), normal) == entries_.end()) {
            entries_.push_back(normal);
        }
    }
}

}  // namespace lumora
