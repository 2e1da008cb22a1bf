/*
 * Tests how the document saves itself to a file and opens one, plus the byte reader underneath.
 * Each test gets a scratch folder, a message recorder attached to the document and a freshly
 * started application. The save tests check what is written, how the document is retitled and the
 * folder's contents afterwards. The open tests check that a good file replaces the model, and that
 * a bad or unreadable file leaves title, forms, ready flag and modified flag as they were. The
 * byte-reader test checks its length limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/document.h"
#include "model/document_file.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/resource_texts.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// If the file cannot be read, this returns a marker string instead of failing, so a comparison
// against expected content fails as an ordinary mismatch.
std::string ReadAll(const fs::path& path) {
    return ReadFileBytes(path).value_or("<unreadable>");
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are on
    // disk before the code under test reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

using testing::DirectoryEntries;

class DocumentFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The recorder is attached before the application starts, so any message raised while
        // starting it would be captured too.
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
    }

    testing::ScratchDir dir;
    testing::RecordingMessages messages;
    CLumoraDoc doc;
};

// The bytes are serialized before the first save, so the file is expected to hold the pre-save
// name. Only the title and appName switch to the file's name afterwards, and the folder must hold
// just the target, with no leftover temporary file.
TEST_F(DocumentFile, SaveAsWritesTheOldNameThenRetitlesAfterTheFile) {
    const fs::path path = dir / "App.lmd";
    doc.AddForm();
    ASSERT_TRUE(doc.IsModified());
    const std::string expected = SerializeDocument(doc);

    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadAll(path), expected);  // still "Untitled" inside
    EXPECT_EQ(doc.Title(), u"App.lmd");
    EXPECT_EQ(doc.appName, u"App");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"App.lmd"});

    // The next save carries the new name.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CLumoraDoc reread;
    ASSERT_TRUE(ReadDocument(ReadAll(path), reread));
    EXPECT_EQ(reread.appName, u"App");
}

// The target starts out as 500000 'x' bytes, far longer than a fresh document, so a save that
// overwrote only the front of the file would leave trailing 'x's and fail the equality.
TEST_F(DocumentFile, SaveReplacesALongerPreviousFileWhole) {
    const fs::path path = dir / "App.lmd";
    WriteAll(path, std::string(500000, 'x'));
    const std::string expected = SerializeDocument(doc);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"App.lmd"});
}

// Each failure must show exactly one message, "Failed to save document." followed by the reason on
// its own line. The document must stay modified and untitled.
TEST_F(DocumentFile, FailedSaveReportsKeepsTheTargetAndLeavesNoTemporaryFile) {
    doc.AddForm();
    // A target that cannot be replaced by a file: a directory with contents.
    const fs::path busy = dir / "Busy.lmd";
    fs::create_directories(busy);
    WriteAll(busy / "inside", "keep");
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir / "missing" / "App.lmd", "Cannot write in the folder of '" +
                                          (dir / "missing" / "App.lmd").string() +
                                          "': the folder does not exist."},
        {busy, "'" + busy.string() + "' is a folder; it was left as it is."},
    };
    for (const auto& [path, reason] : cases) {
        messages.shown.clear();
        EXPECT_FALSE(doc.OnSaveDocument(path)) << path;
        EXPECT_EQ(messages.shown,
                  std::vector<std::u16string>{u"Failed to save document.\n" + FromUtf8(reason)});
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Title(), u"Untitled");
    }
    // The folder standing in the way keeps its contents, and the failed saves create neither the
    // missing folder nor any temporary file beside the target.
    EXPECT_EQ(ReadAll(busy / "inside"), "keep");
    EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"Busy.lmd"});
}

// The stored template and stored appName are both deliberately different from what open should
// produce. After open, the template comes from RuntimeTemplateText and the name from the file
// name. The two forms are the saved Form1 plus the added one. The single bitmap is the loaded one,
// which replaced the extra bitmap added here, and no bitmap stays selected.
TEST_F(DocumentFile, OpenLoadsRetitlesAndUsesTheProgramsTemplate) {
    CLumoraDoc saved;
    StartNewApplication(saved);
    saved.AddForm();
    saved.templateText = u"an older runtime";
    saved.appName = u"Stored";
    const fs::path path = dir / "Saved.lmd";
    WriteAll(path, SerializeDocument(saved));

    doc.AddBitmap(1, 1, 1);  // a bitmap selection that the load must not keep
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(doc.ready);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.templateText, RuntimeTemplateText());
    EXPECT_EQ(doc.Title(), u"Saved.lmd");
    EXPECT_EQ(doc.appName, u"Saved");
    ASSERT_EQ(doc.forms.size(), 2u);
    EXPECT_EQ(doc.currentForm, doc.forms.front().get());
    EXPECT_EQ(doc.currentComponent, nullptr);
    EXPECT_EQ(doc.currentBitmap, nullptr);
    EXPECT_EQ(doc.bitmaps.size(), 1u);
}

// The three inputs are empty, unrelated text and the first half of a valid serialization. The
// expected message is built by running ReadDocument on the same bytes, so the test follows
// whatever reason and byte offset the reader reports instead of hard-coding them.
TEST_F(DocumentFile, OpeningABadFileLeavesTheDocumentAsItWas) {
    CLumoraDoc saved;
    StartNewApplication(saved);
    std::string truncated = SerializeDocument(saved);
    truncated.resize(truncated.size() / 2);
    const std::string badFiles[] = {"", "not an application", truncated};
    for (const std::string& bytes : badFiles) {
        // Each pass adds another form, which AddForm selects, so the form count grows and the last
        // form should still be current after the failed open.
        doc.AddForm();
        doc.SetTitle(u"Other.lmd");
        const std::size_t forms = doc.forms.size();
        messages.shown.clear();
        const fs::path path = dir / "Bad.lmd";
        WriteAll(path, bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path));
        // The usual message, then why and where the file stopped making sense.
        CLumoraDoc scratch;
        const ReadResult read = ReadDocument(bytes, scratch);
        ASSERT_FALSE(read);
        EXPECT_EQ(messages.shown,
                  std::vector<std::u16string>{
                      u"Unexpected file format.\n" + FromUtf8(read.Error().reason) + u" at byte " +
                      DecimalText(static_cast<std::int64_t>(read.Error().offset))});
        EXPECT_EQ(doc.Title(), u"Other.lmd");
        EXPECT_EQ(doc.forms.size(), forms);
        EXPECT_EQ(doc.currentForm, doc.forms.back().get());
        EXPECT_TRUE(doc.ready);
        EXPECT_TRUE(doc.IsModified());
    }
}

// Both a missing path and a folder must fail before any parsing. The document keeps its two forms,
// its title and its modified flag.
TEST_F(DocumentFile, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
    doc.AddForm();
    doc.SetTitle(u"Mine.lmd");
    const fs::path folder = dir;
    const struct {
        fs::path path;
        std::u16string message;
    } cases[] = {
        // The file and why on a line of their own.
        {dir / "absent.lmd", u"Failed to open document.\n'" +
                                 FromUtf8((dir / "absent.lmd").string()) + u"' does not exist."},
        {folder, u"Failed to open document.\n'" + FromUtf8(folder.string()) +
                     u"' is a folder, not a file."},
    };
    for (const auto& [path, message] : cases) {
        messages.shown.clear();
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        EXPECT_EQ(messages.shown, std::vector<std::u16string>{message});
        EXPECT_EQ(doc.Title(), u"Mine.lmd");
        EXPECT_EQ(doc.forms.size(), 2u);
        EXPECT_TRUE(doc.ready);
        EXPECT_TRUE(doc.IsModified());
    }
}

// With a limit, the reader returns at most limit + 1 bytes, so a caller can detect an oversized
// file. For example, a limit of 10 yields 11 bytes. A limit at or above the file size yields the
// whole file.
TEST(ReadFileBytes, ALimitStopsOneByteAfterIt) {
    testing::ScratchDir dir;
    const fs::path path = dir / "bytes";
    // Longer than one read chunk, so the cut can fall inside a later chunk.
    std::string bytes(200 * 1024, 'a');
    // A digit every 7 bytes makes the content position-dependent, so a result taken from the wrong
    // offset would not match the prefix.
    for (std::size_t i = 0; i < bytes.size(); i += 7) {
        bytes[i] = static_cast<char>('0' + i % 10);
    }
    WriteAll(path, bytes);
    const struct {
        std::size_t limit;
        std::size_t expected;
    } cases[] = {{0, 1},
                 {10, 11},
                 {70'000, 70'001},
                 {bytes.size() - 1, bytes.size()},
                 {bytes.size(), bytes.size()},
                 {bytes.size() + 5, bytes.size()}};
    for (const auto& c : cases) {
        const std::optional<std::string> read = ReadFileBytes(path, c.limit);
        ASSERT_TRUE(read.has_value()) << c.limit;
        EXPECT_EQ(*read, bytes.substr(0, c.expected)) << c.limit;
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // A missing file gives an empty optional rather than an empty string.
    EXPECT_FALSE(ReadFileBytes(dir / "missing", 10).has_value());
}

}  // namespace
}  // namespace lumora
