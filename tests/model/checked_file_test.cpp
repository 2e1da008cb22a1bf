/*
 * Tests the checked file layer. ReadRegularFile refuses, before reading, anything that is not a
 * regular file within a size limit. ReplaceFile writes new contents and renames them over the
 * target, keeping the mode and following symbolic links. A failing system call at any stage leaves
 * the previous file and no stray entries. FileChangedSince compares a saved stamp with the file
 * now on disk. On top of these, CLumoraDoc's open and save are checked for the messages they show
 * through an attached RecordingMessages and for the document they leave. FailingCalls replaces the
 * FileWriteCalls hooks so that one chosen call fails with a given errno.
 */
#include "model/checked_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/document.h"
#include "model/document_file.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so for a symbolic link it reports the link itself. On failure it records an
// expectation failure and returns a zeroed mode.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// Inputs that are not a plain file of a sensible size: each is refused at once with its reason,
// without blocking on a pipe or reading a device without end.
TEST(CheckedFileRead, RefusesWhatIsNotASmallRegularFile) {
    const testing::ScratchDir dir;
    const fs::path fifo = dir / "pipe";
    // Opening a FIFO to read would block until a writer came, so its refusal shows the check
    // happens before any open that could wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir / "big";
    WriteAll(big, std::string(1000, 'x'));
    const fs::path linkToPipe = dir / "link-to-pipe";
    // A link to the pipe gets the same NotRegular reason, so the check follows the link.
    fs::create_symlink(fifo, linkToPipe);
    const std::string kNotRegular = "is not a regular file (a pipe, a device or a socket)";
    const struct {
        fs::path path;
        std::size_t limit;
        FileReadProblem problem;
        std::string reason;
    } cases[] = {
        {"/dev/zero", kMaxInputFileBytes, FileReadProblem::NotRegular, kNotRegular},
        {fifo, kMaxInputFileBytes, FileReadProblem::NotRegular, kNotRegular},
        {linkToPipe, kMaxInputFileBytes, FileReadProblem::NotRegular, kNotRegular},
        {dir, kMaxInputFileBytes, FileReadProblem::Folder, "is a folder, not a file"},
        {big, 999, FileReadProblem::TooLarge, "is too large"},
        {dir / "absent", kMaxInputFileBytes, FileReadProblem::Missing, "does not exist"},
    };
    for (const auto& c : cases) {
        const FileRead read = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(read.problem, c.problem) << c.path;
        EXPECT_TRUE(read.bytes.empty()) << c.path;
        // Every message is the quoted path, a space and the reason.
        EXPECT_EQ(FileReadMessage(c.path, read), "'" + c.path.string() + "' " + c.reason);
    }
    const FileRead exact = ReadRegularFile(big, 1000);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact.bytes, std::string(1000, 'x'));
}

// The same inputs opened as a design: a message that says why, and the open document untouched.
TEST(CheckedFileRead, OpeningANonFileKeepsTheDocument) {
    const testing::ScratchDir dir;
    const fs::path fifo = dir / "pipe.lmd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: larger than any design without using the disk.
    const fs::path huge = dir / "huge.lmd";
    { std::ofstream(huge, std::ios::binary) << "x"; }
    // One byte past kMaxDocumentFileBytes, the smallest size that must be refused.
    fs::resize_file(huge, kMaxDocumentFileBytes + 1);
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file (a pipe, a device or a socket)"},
        {fifo, "is not a regular file (a pipe, a device or a socket)"},
        {dir, "is a folder, not a file"},
        {huge, "is too large"},
    };
    for (const auto& c : cases) {
        testing::RecordingMessages messages;
        CLumoraDoc doc;
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        // A new application plus one added form gives two forms and a modified document, which a
        // failed open must both keep.
        doc.AddForm();
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.path;
        // Exactly one message: the open-failure line, then the same reason as from the reader,
        // ending with a full stop.
        EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Failed to open document.\n'" +
                                                              FromUtf8(c.path.string()) + u"' " +
                                                              FromUtf8(c.reason) + u"."});
        EXPECT_EQ(doc.forms.size(), 2u);
        EXPECT_TRUE(doc.IsModified());
        doc.AttachMessages(nullptr);
    }
}

// Fails one chosen call as the system would; the others go through.
class FailingCalls : public FileWriteCalls {
  public:
    // Selects the one call that fails. ShortWriteThenFull lets the first write through with half
    // its bytes and fails the next one, so the writer has to continue after a short write.
    enum class At { Create, Write, ShortWriteThenFull, Sync, Rename };
    FailingCalls(At at, int error) : at_(at), error_(error) {}

    int Create(const char* path, mode_t mode) const override {
        return at_ == At::Create ? Fail() : FileWriteCalls::Create(path, mode);
    }
    // Writes other than the chosen failure pass through the real call with the size asked for.
    ssize_t Write(int fd, const void* data, std::size_t size) const override {
        if (at_ == At::Write) {
            return Fail();
        }
        if (at_ == At::ShortWriteThenFull) {
            if (wrote_) {
                return Fail();
            }
            wrote_ = true;
            // Only half the requested size is passed on, leaving bytes that the writer must try to
            // write again.
            return FileWriteCalls::Write(fd, data, size / 2);
        }
        return FileWriteCalls::Write(fd, data, size);
    }
    int Sync(int fd) const override { return at_ == At::Sync ? Fail() : FileWriteCalls::Sync(fd); }
    int Rename(const char* from, const char* to) const override {
        return at_ == At::Rename ? Fail() : FileWriteCalls::Rename(from, to);
    }

  private:
    // Sets errno as a failing system call does and returns -1, so the code under test builds its
    // reason from errno.
    int Fail() const {
        errno = error_;
        return -1;
    }
    At at_;
    int error_;
    // Mutable because the overrides are const but must remember the first write.
    mutable bool wrote_ = false;
};

TEST(CheckedFileWrite, AFailureAnywhereKeepsThePreviousFileAndNamesTheCause) {
    using At = FailingCalls::At;
    const std::string full = "the disk is full";
    const struct {
        At at;
        int error;
        FileWriteProblem problem;
        std::string reason;
    } cases[] = {
        {At::Write, ENOSPC, FileWriteProblem::WriteFailed, full},
        {At::ShortWriteThenFull, ENOSPC, FileWriteProblem::WriteFailed, full},
        {At::Sync, ENOSPC, FileWriteProblem::SyncFailed, full},
        {At::Sync, EIO, FileWriteProblem::SyncFailed, "Input/output error"},
        {At::Rename, ENOSPC, FileWriteProblem::RenameFailed, full},
        {At::Create, EACCES, FileWriteProblem::CannotCreate, "permission denied"},
        {At::Create, EROFS, FileWriteProblem::CannotCreate, "the file system is read-only"},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case, so the entry check below sees only what that case left.
        const testing::ScratchDir dir;
        const fs::path path = dir / "App.lmd";
        WriteAll(path, "previous contents");
        const FileWrite write =
            ReplaceFile(path, std::string(100000, 'n'), {}, FailingCalls(c.at, c.error));
        EXPECT_EQ(write.problem, c.problem) << c.reason;
        const std::string name = "'" + path.string() + "'";
        // A creation failure names the folder; every later failure adds that the previous file is
        // unchanged.
        EXPECT_EQ(
            FileWriteMessage(path, write),
            c.problem == FileWriteProblem::CannotCreate
                ? "cannot write in the folder of " + name + ": " + c.reason
                : "cannot save " + name + ": " + c.reason + "; the previous file is unchanged");
        EXPECT_EQ(testing::ReadWholeFile(path), "previous contents") << c.reason;
        // Only App.lmd remains, so no partly written file is left behind after any failure.
        EXPECT_EQ(testing::DirectoryEntries(dir), std::vector<std::string>{"App.lmd"}) << c.reason;
    }
}

// Targets a save must not replace, and what it says about each; the target stays as it was.
TEST(CheckedFileWrite, RefusesTargetsThatAreNotOneOwnWritableFile) {
    const testing::ScratchDir dir;
    const fs::path folder = dir / "Folder.lmd";
    fs::create_directory(folder);
    const fs::path fifo = dir / "Pipe.lmd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linked = dir / "Linked.lmd";
    WriteAll(linked, "linked");
    fs::create_hard_link(linked, dir / "Other name");
    const fs::path readOnly = dir / "ReadOnly.lmd";
    WriteAll(readOnly, "read-only");
    // Mode 0440: readable by owner and group but writable by no one.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const struct {
        fs::path path;
        FileWriteProblem problem;
        std::string reason;
    } cases[] = {
        {folder, FileWriteProblem::NotRegular, " is a folder; it was left as it is"},
        {fifo, FileWriteProblem::NotRegular, " is not a regular file; it was left as it is"},
        {linked, FileWriteProblem::HardLinked,
         " has other names (hard links) that would keep the old contents"},
        {readOnly, FileWriteProblem::ReadOnly, " is write-protected"},
    };
    for (const auto& c : cases) {
        // The mode is taken before each refused save and checked after it, so a refusal changes no
        // permissions either.
        const mode_t before = ModeOf(c.path);
        const FileWrite write = ReplaceFile(c.path, "new");
        EXPECT_EQ(write.problem, c.problem) << c.path;
        EXPECT_EQ(FileWriteMessage(c.path, write), "'" + c.path.string() + "'" + c.reason);
        EXPECT_EQ(ModeOf(c.path), before) << c.path;
    }
    EXPECT_EQ(testing::ReadWholeFile(linked), "linked");
    EXPECT_EQ(testing::ReadWholeFile(readOnly), "read-only");
    EXPECT_EQ(testing::DirectoryEntries(dir),
              (std::vector<std::string>{"Folder.lmd", "Linked.lmd", "Other name", "Pipe.lmd",
                                        "ReadOnly.lmd"}));

    // What the user may allow once asked.
    ReplaceOptions allow;
    // Splitting the hard link and replacing a read-only file are both allowed once.
    allow.splitHardLink = true;
    allow.replaceReadOnly = true;
    ASSERT_TRUE(ReplaceFile(linked, "new", allow).ok());
    ASSERT_TRUE(ReplaceFile(readOnly, "new", allow).ok());
    EXPECT_EQ(testing::ReadWholeFile(linked), "new");
    // The other name keeps the old contents, so the save made a new file instead of writing into
    // the shared one.
    EXPECT_EQ(testing::ReadWholeFile(dir / "Other name"), "linked");
    EXPECT_EQ(testing::ReadWholeFile(readOnly), "new");
    // The read-only mode is kept on the replaced file.
    EXPECT_EQ(ModeOf(readOnly) & 07777, 0440u);
}

TEST(CheckedFileWrite, ASaveKeepsTheModeAndWritesThroughALink) {
    const testing::ScratchDir dir;
    const fs::path privateFile = dir / "Private.lmd";
    WriteAll(privateFile, "old");
    ::chmod(privateFile.c_str(), 0600);
    ASSERT_TRUE(ReplaceFile(privateFile, "new").ok());
    // The new file gets the old file's mode, 0600, not a default one.
    EXPECT_EQ(ModeOf(privateFile) & 07777, 0600u);
    EXPECT_EQ(testing::ReadWholeFile(privateFile), "new");

    // A relative link in another folder, through a second link.
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "App.lmd";
    WriteAll(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_directory(dir / "links");
    fs::create_symlink("../real/App.lmd", dir / "links" / "first");
    // links/App.lmd points to links/first, which points to ../real/App.lmd; each relative link is
    // resolved from its own folder.
    fs::create_symlink("first", dir / "links" / "App.lmd");
    ASSERT_TRUE(ReplaceFile(dir / "links" / "App.lmd", "through the links").ok());
    // Both links remain links, the target has the new contents and its 0640 mode, and no temporary
    // file is left in real.
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "App.lmd"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "first"));
    EXPECT_EQ(testing::ReadWholeFile(target), "through the links");
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    EXPECT_EQ(testing::DirectoryEntries(dir / "real"), std::vector<std::string>{"App.lmd"});

    // A link to nothing yet: the file is made where it points.
    fs::create_symlink("real/New.lmd", dir / "Dangling.lmd");
    ASSERT_TRUE(ReplaceFile(dir / "Dangling.lmd", "made").ok());
    EXPECT_EQ(testing::ReadWholeFile(dir / "real" / "New.lmd"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "Dangling.lmd"));
}

TEST(CheckedFileWrite, ADocumentSaveTellsTheCauseAndKeepsThePreviousFile) {
    const testing::ScratchDir dir;
    testing::RecordingMessages messages;
    CLumoraDoc doc;
    doc.AttachMessages(&messages);
    StartNewApplication(doc);
    const fs::path path = dir / "App.lmd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string saved = testing::ReadWholeFile(path);
    // Made after the first save, so the next save finds a hard-linked target.
    fs::create_hard_link(path, dir / "Twin.lmd");
    doc.AddForm();

    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(doc.lastSave.problem, FileWriteProblem::HardLinked);
    EXPECT_EQ(messages.shown.back(), u"Failed to save document.\n'" + FromUtf8(path.string()) +
                                         u"' has other names (hard links) that would keep the "
                                         u"old contents.");
    // The refused save keeps the previous bytes and leaves the document modified.
    EXPECT_EQ(testing::ReadWholeFile(path), saved);
    EXPECT_TRUE(doc.IsModified());

    // With splitHardLink set, the save goes through, while Twin.lmd still holds the previous save.
    doc.saveOptions.splitHardLink = true;
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.lastSave.ok());
    EXPECT_NE(testing::ReadWholeFile(path), saved);
    EXPECT_EQ(testing::ReadWholeFile(dir / "Twin.lmd"), saved);
    doc.AttachMessages(nullptr);
}

TEST(CheckedFileStamp, TellsWhenAnotherProgramChangedTheDocumentsFile) {
    const testing::ScratchDir dir;
    CLumoraDoc doc;
    StartNewApplication(doc);
    const fs::path path = dir / "App.lmd";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(FileChangedSince(path, doc.fileStamp));
    // Opening also records the stamp, so an unchanged file reads as unchanged after either an open
    // or a save.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(FileChangedSince(path, doc.fileStamp));

    // Same size, written by someone else: the file is another one now.
    const std::string bytes = testing::ReadWholeFile(path);
    const fs::path elsewhere = dir / "elsewhere";
    WriteAll(elsewhere, bytes);
    // A rename puts a different file with the same bytes and size in place, and the stamp tells it
    // apart.
    fs::rename(elsewhere, path);
    EXPECT_TRUE(FileChangedSince(path, doc.fileStamp));
    // Saving takes a new stamp, after which the file reads as unchanged again.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(FileChangedSince(path, doc.fileStamp));

    // Rewritten in place with other contents, then removed.
    WriteAll(path, bytes + "more");
    EXPECT_TRUE(FileChangedSince(path, doc.fileStamp));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    fs::remove(path);
    // A removed file counts as changed.
    EXPECT_TRUE(FileChangedSince(path, doc.fileStamp));
}

}  // namespace
}  // namespace lumora
