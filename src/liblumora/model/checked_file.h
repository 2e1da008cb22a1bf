#pragma once

// Reading and replacing the user's files where anything may stand at a path: a pipe, a device,
// a folder, a link, a file far too large, or a disk that fills up halfway through a save.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Designs, scripts, objects and images are far smaller; a larger file is refused unread.
inline constexpr std::size_t kMaxInputFileBytes = 64u * 1024u * 1024u;

enum class FileReadProblem {
    None,
    Missing,
    NotAllowed,
    Folder,
    NotRegular,  // a pipe, a device or a socket: it could block or never end
    TooLarge,
    ReadFailed,
};

struct FileRead {
    FileReadProblem problem = FileReadProblem::None;
    int error = 0;                  // errno, where the system gave a reason
    std::uintmax_t statedSize = 0;  // what the file said its size was when opened
    std::string bytes;
    bool ok() const { return problem == FileReadProblem::None; }
};

// Reads a whole regular file of at most `limit` bytes. The file is opened without blocking and
// checked through the opened descriptor, so a pipe never stalls the caller and a swap between
// a check and the open cannot slip another kind of file in; its size is checked before reading.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit = kMaxInputFileBytes);

// Reads a regular file but keeps at most limit + 1 bytes, so a longer one shows as longer.
FileRead ReadRegularFilePrefix(const std::filesystem::path& path, std::size_t limit);

// "'PATH' is a folder, not a file", and so on; empty for None.
std::string FileReadMessage(const std::filesystem::path& path, const FileRead& read);

enum class FileWriteProblem {
    None,
    NotRegular,    // a folder, a device or a pipe stands at the path: refused
    HardLinked,    // the file has other names that a replacement would leave behind
    ReadOnly,      // the file itself is write-protected
    CannotCreate,  // no temporary file could be made in the folder
    WriteFailed,
    SyncFailed,
    RenameFailed,
};

struct FileWrite {
    FileWriteProblem problem = FileWriteProblem::None;
    int error = 0;
    bool ok() const { return problem == FileWriteProblem::None; }
};

// What a user may allow once asked: replacing a write-protected file, or giving a hard-linked
// file a new inode of its own.
struct ReplaceOptions {
    bool replaceReadOnly = false;
    bool splitHardLink = false;
};

// The checks a replacement makes before it writes anything, so that a caller can ask the user
// about a refusal the options could overrule (HardLinked, ReadOnly) before saving.
FileWrite CheckReplaceable(const std::filesystem::path& path, const ReplaceOptions& options = {});

// The system calls a replacement makes, so that a test can make any one of them fail as a full
// disk or a write-protected folder would.
class FileWriteCalls {
  public:
    virtual ~FileWriteCalls() = default;
    virtual int Create(const char* path, mode_t mode) const;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
    virtual int Sync(int fd) const;
    virtual int Rename(const char* from, const char* to) const;
};

// Writes the bytes to a new file in the target's folder, flushes it to the disk and renames it
// over the target, so the previous file is kept whole or replaced whole. A symbolic link is
// followed and its target replaced; an existing file keeps its permissions.
FileWrite ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                      const ReplaceOptions& options = {},
                      const FileWriteCalls& calls = FileWriteCalls());

// "cannot save 'PATH': the disk is full", and so on; empty for None.
std::string FileWriteMessage(const std::filesystem::path& path, const FileWrite& write);

// Which file stands at a path and in what state, to tell whether another program changed it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Nothing when nothing can be found at the path; links are followed.
std::optional<FileStamp> StampFile(const std::filesystem::path& path);

}  // namespace lumora
