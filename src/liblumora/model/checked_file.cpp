#include "model/checked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumora {

namespace {

namespace fs = std::filesystem;

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Close() {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

FileRead Failed(FileReadProblem problem, int error = 0) {
    FileRead read;
    read.problem = problem;
    read.error = error;
    return read;
}

FileReadProblem OpenProblem(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileReadProblem::Missing;
        case EACCES:
        case EPERM:
            return FileReadProblem::NotAllowed;
        default:
            return FileReadProblem::ReadFailed;
    }
}

// keepPrefix: a file longer than the limit gives its first limit + 1 bytes instead of a refusal.
FileRead ReadChecked(const fs::path& path, std::size_t limit, bool keepPrefix) {
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Failed(OpenProblem(errno), errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Failed(FileReadProblem::ReadFailed, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return Failed(FileReadProblem::Folder);
    }
    if (!S_ISREG(info.st_mode)) {
        return Failed(FileReadProblem::NotRegular);
    }
    FileRead read;
    read.statedSize = static_cast<std::uintmax_t>(info.st_size > 0 ? info.st_size : 0);
    if (!keepPrefix && read.statedSize > limit) {
        read.problem = FileReadProblem::TooLarge;
        return read;
    }
    // A file may grow after fstat, so the reads stop one byte past the limit whatever it said.
    const std::size_t cap = limit == static_cast<std::size_t>(-1) ? limit : limit + 1;
    read.bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(read.statedSize, cap)));
    char chunk[64 * 1024];
    while (read.bytes.size() < cap) {
        const std::size_t want = std::min(sizeof chunk, cap - read.bytes.size());
        const ssize_t got = ::read(fd.get(), chunk, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(FileReadProblem::ReadFailed, errno);
        }
        if (got == 0) {
            break;
        }
        read.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (!keepPrefix && read.bytes.size() > limit) {
        read.bytes.clear();
        read.problem = FileReadProblem::TooLarge;
    }
    return read;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string SystemReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "a folder stands at that name";
        case ENOENT:
        case ENOTDIR:
            return "the folder does not exist";
        case 0:
            return "unknown reason";
        default:
            return std::strerror(error);
    }
}

// The file a save writes: links followed to the end, relative ones from their own folder.
fs::path FinalTarget(const fs::path& path, int& error) {
    constexpr int kMaxLinks = 40;
    fs::path current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) {
            error = ec.value();
            return {};
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    error = ELOOP;
    return {};
}

FileWrite WriteFailed(FileWriteProblem problem, int error = 0) {
    FileWrite write;
    write.problem = problem;
    write.error = error;
    return write;
}

bool WriteAll(const FileWriteCalls& calls, int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t wrote = calls.Write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // A write that takes nothing without a reason is a full disk.
            error = wrote == 0 ? ENOSPC : errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too; a failure here
// leaves a complete file either way, so it is not reported.
void SyncFolder(const fs::path& folder) {
    Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

ssize_t FileWriteCalls::Write(int fd, const void* data, std::size_t size) const {
    return ::write(fd, data, size);
}

int FileWriteCalls::Sync(int fd) const {
    return ::fsync(fd);
}

int FileWriteCalls::Rename(const char* from, const char* to) const {
    return ::rename(from, to);
}

int FileWriteCalls::Create(const char* path, mode_t mode) const {
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

FileRead ReadRegularFile(const fs::path& path, std::size_t limit) {
    return ReadChecked(path, limit, false);
}

FileRead ReadRegularFilePrefix(const fs::path& path, std::size_t limit) {
    return ReadChecked(path, limit, true);
}

std::string FileReadMessage(const fs::path& path, const FileRead& read) {
    const std::string name = Quoted(path);
    switch (read.problem) {
        case FileReadProblem::None:
            return {};
        case FileReadProblem::Missing:
            return name + " does not exist";
        case FileReadProblem::NotAllowed:
            return name + " cannot be read: permission denied";
        case FileReadProblem::Folder:
            return name + " is a folder, not a file";
        case FileReadProblem::NotRegular:
            return name + " is not a regular file (a pipe, a device or a socket)";
        case FileReadProblem::TooLarge:
            return name + " is too large";
        case FileReadProblem::ReadFailed:
            return name + " cannot be read: " + SystemReason(read.error);
    }
    return {};
}

namespace {

// What stands at a save's final target, and whether the options allow replacing it.
struct ReplaceTarget {
    FileWrite check;
    fs::path target;
    struct stat info {};
    bool exists = false;
};

ReplaceTarget InspectTarget(const fs::path& path, const ReplaceOptions& options) {
    ReplaceTarget found;
    int error = 0;
    found.target = FinalTarget(path, error);
    if (found.target.empty()) {
        found.check = WriteFailed(FileWriteProblem::CannotCreate, error);
        return found;
    }
    found.exists = ::stat(found.target.c_str(), &found.info) == 0;
    const struct stat& info = found.info;
    if (!found.exists && errno != ENOENT) {
        found.check = WriteFailed(FileWriteProblem::CannotCreate, errno);
    } else if (found.exists && !S_ISREG(info.st_mode)) {
        found.check = WriteFailed(FileWriteProblem::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : 0);
    } else if (found.exists && info.st_nlink > 1 && !options.splitHardLink) {
        found.check = WriteFailed(FileWriteProblem::HardLinked);
    } else if (found.exists && !options.replaceReadOnly &&
               // The write bits, not access(): the superuser passes access() on any file.
               ((info.st_mode & 0222) == 0 || ::access(found.target.c_str(), W_OK) != 0)) {
        found.check = WriteFailed(FileWriteProblem::ReadOnly);
    }
    return found;
}

}  // namespace

FileWrite CheckReplaceable(const fs::path& path, const ReplaceOptions& options) {
    return InspectTarget(path, options).check;
}

FileWrite ReplaceFile(const fs::path& path, std::string_view bytes, const ReplaceOptions& options,
                      const FileWriteCalls& calls) {
    const ReplaceTarget found = InspectTarget(path, options);
    if (!found.check.ok()) {
        return found.check;
    }
    const fs::path& target = found.target;
    const struct stat& info = found.info;
    const bool exists = found.exists;
    int error = 0;

    // A new file gets the usual permissions less the umask; an existing one keeps its own, and
    // its temporary copy is never more open than the file was.
    const mode_t mode = exists ? (info.st_mode & 07777) : 0666;
    fs::path temporary;
    int fd = -1;
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(attempt);
        fd = calls.Create(temporary.c_str(), exists ? (mode & 0600) : mode);
        if (fd < 0 && errno != EEXIST) {
            return WriteFailed(FileWriteProblem::CannotCreate, errno);
        }
    }
    if (fd < 0) {
        return WriteFailed(FileWriteProblem::CannotCreate, EEXIST);
    }
    Descriptor file(fd);
    FileWrite result;
    if (exists) {
        // Best effort: only the superuser may hand a file to its previous owner.
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, info.st_uid, info.st_gid);
        }
        ::fchmod(fd, mode);
    }
    if (!WriteAll(calls, fd, bytes, error)) {
        result = WriteFailed(FileWriteProblem::WriteFailed, error);
    } else if (calls.Sync(fd) != 0) {
        result = WriteFailed(FileWriteProblem::SyncFailed, errno);
    } else if (file.Close() != 0) {
        result = WriteFailed(FileWriteProblem::WriteFailed, errno);
    } else if (calls.Rename(temporary.c_str(), target.c_str()) != 0) {
        result = WriteFailed(FileWriteProblem::RenameFailed, errno);
    }
    if (!result.ok()) {
        file.Close();
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(target.parent_path());
    return result;
}

std::string FileWriteMessage(const fs::path& path, const FileWrite& write) {
    const std::string name = Quoted(path);
    switch (write.problem) {
        case FileWriteProblem::None:
            return {};
        case FileWriteProblem::NotRegular:
            return name + (write.error == EISDIR ? " is a folder" : " is not a regular file") +
                   "; it was left as it is";
        case FileWriteProblem::HardLinked:
            return name + " has other names (hard links) that would keep the old contents";
        case FileWriteProblem::ReadOnly:
            return name + " is write-protected";
        case FileWriteProblem::CannotCreate:
            return "cannot write in the folder of " + name + ": " + SystemReason(write.error);
        case FileWriteProblem::WriteFailed:
        case FileWriteProblem::SyncFailed:
        case FileWriteProblem::RenameFailed:
            return "cannot save " + name + ": " + SystemReason(write.error) +
                   "; the previous file is unchanged";
    }
    return {};
}

std::optional<FileStamp> StampFile(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStamp{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace lumora
