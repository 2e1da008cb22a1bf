/*
 * Tests recovery copies: files a designer run writes into a folder, named by the owner id. Each
 * file holds a header with the document path, title, save time and owner, followed by the
 * serialized design. Covered here: encode and decode round trips, refusal of malformed headers,
 * and finding copies while skipping those whose owner still runs. Copies must be offered newest
 * first. Recovering or discarding one goes through a DocumentSession. A recovered copy becomes a
 * modified document under the original path, and the copy file is removed.
 */
#include "designer/recovery_copies.h"

#include <gtest/gtest.h>

#include <fstream>

#include "designer/document_session.h"
#include "designer/recent_files.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"

namespace lumora {
namespace {

// Every question is answered with Cancel or with no path, so no session step in these tests can
// wait on the user.
class NoPrompts : public SessionPrompts {
  public:
    SaveAnswer AskSaveChanges(std::u16string_view) override { return SaveAnswer::Cancel; }
    std::optional<std::filesystem::path> AskOpenPath() override { return std::nullopt; }
    std::optional<std::filesystem::path> AskSavePath(std::u16string_view) override {
        return std::nullopt;
    }
};

// One run of the designer: a document and its session.
struct DesignerRun {
    // doc, messages, prompts and recent are declared before session, so they are constructed
    // before the session that refers to them; Start(std::nullopt) begins an untitled document.
    DesignerRun() : session(doc, prompts, recent) {
        doc.AttachMessages(&messages);
        EXPECT_TRUE(session.Start(std::nullopt));
    }
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    NoPrompts prompts;
    RecentFileList recent;
    DocumentSession session;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode writes the bytes unchanged, so a test can plant exact headers and bodies.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecoveryCopyFormat, HeaderAndBodyReadBackAsWritten) {
    const struct {
        std::optional<std::filesystem::path> document;
        std::u16string title;
        std::int64_t savedAt;
    } cases[] = {
        {std::nullopt, u"Untitled", 0},
        {std::filesystem::path("/home/me/Demo.lmd"), u"Demo.lmd", 1797120000},
        // Names are bytes: not UTF-8, a newline, a space and digits must all pass unchanged.
        {std::filesystem::path("/tmp/caf\xe9\n 12 x.lmd"), u"caf\u00e9 \u263a.lmd", -5},
    };
    for (const auto& c : cases) {
        // The file field is left empty and the owner is 7. The 14-byte body holds a NUL and
        // newlines, so the decoder must split header from body by length, not by scanning for a
        // terminator.
        const RecoveryCopy copy{{}, c.document, c.title, c.savedAt, 7};
        const std::string body("\n\0design\nbytes", 14);
        const std::string encoded = EncodeRecoveryCopy(copy, body);
        std::string_view readBody;
        const std::optional<RecoveryCopy> read = DecodeRecoveryCopy(encoded, &readBody);
        ASSERT_TRUE(read) << c.savedAt;
        EXPECT_EQ(read->document, c.document);
        EXPECT_EQ(read->title, c.title);
        EXPECT_EQ(read->savedAt, c.savedAt);
        EXPECT_EQ(readBody, body);
    }
}

TEST(RecoveryCopyFormat, RefusesWhatIsNotACopy) {
    const std::string good =
        EncodeRecoveryCopy({{}, std::filesystem::path("/a.lmd"), u"a.lmd", 5, 1}, "BODY");
    // None of these may decode; passing nullptr for the body must be allowed. Twenty nines are
    // beyond what std::int64_t can hold.
    const std::string_view cases[] = {
        "",
        "LMD design bytes",
        std::string_view(good).substr(0, good.find("title")),  // cut inside the header
        "Lumora recovery copy 1\ndocument 99\n/a\n\n",         // length past the end
        "Lumora recovery copy 1\ndocument 2\n/ab\n\n",         // length short of the value
        "Lumora recovery copy 1\nsaved 3\nabc\n\n",            // time not a number
        "Lumora recovery copy 1\ntitle 1\nx\n\n",              // no time at all
        "Lumora recovery copy 1\nuntitled 1\n0\nsaved 1\n5\n\n",
        "Lumora recovery copy 1\nsaved 99999999999999999999\n1\n\n",
    };
    for (const std::string_view bytes : cases) {
        EXPECT_FALSE(DecodeRecoveryCopy(bytes, nullptr)) << bytes;
    }
}

TEST(RecoveryCopies, ACrashedRunsEditsComeBackUnderTheDocumentsName) {
    testing::ScratchDir dir;
    const std::filesystem::path folder = dir / "recovery";
    const std::filesystem::path document = dir / "Panel.lmd";
    std::string edited;
    {
        // The crashed run saves Panel.lmd, opens it, and then makes one more unsaved edit, so the
        // copy holds more than the file on disk.
        DesignerRun crashed;
        crashed.doc.AddForm();
        ASSERT_TRUE(crashed.doc.OnSaveDocument(document));
        ASSERT_TRUE(crashed.session.OpenPath(document));
        crashed.doc.AddForm();
        ASSERT_TRUE(crashed.doc.IsModified());
        ASSERT_TRUE(WriteRecoveryCopy(folder, 4242, crashed.session, crashed.doc, 1797120000));
        edited = SerializeDocument(crashed.doc);
    }
    const std::string onDisk = testing::ReadWholeFile(document);

    // While its owner runs, a copy is not offered.
    EXPECT_TRUE(FindRecoveryCopies(folder, [](long owner) { return owner == 4242; }).empty());
    // With no predicate, no owner counts as running, so the copy written by owner 4242 is offered.
    const std::vector<RecoveryCopy> copies = FindRecoveryCopies(folder, nullptr);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].document, document);
    EXPECT_EQ(copies[0].title, u"Panel.lmd");
    EXPECT_EQ(copies[0].savedAt, 1797120000);
    EXPECT_EQ(copies[0].owner, 4242);

    // tm_year counts years since 1900 and tm_mon counts from zero; the question must show the time
    // as year-month-day hour:minute.
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 12;
    when.tm_hour = 23;
    when.tm_min = 5;
    const std::u16string question = RecoveryQuestion(copies[0], when);
    EXPECT_NE(question.find(document.u16string()), std::u16string::npos) << ToUtf8(question);
    EXPECT_NE(question.find(u"2026-12-12 23:05"), std::u16string::npos) << ToUtf8(question);

    DesignerRun next;
    // A fresh run recovers the copy. It must match the crashed run's edit, be marked modified, and
    // take the document's path and title.
    ASSERT_TRUE(ApplyRecoveryChoice(copies[0], RecoveryChoice::Recover, next.session));
    EXPECT_EQ(SerializeDocument(next.doc), edited);
    EXPECT_TRUE(next.doc.IsModified());
    EXPECT_EQ(next.session.Path(), document);
    EXPECT_EQ(next.doc.Title(), u"Panel.lmd");
    EXPECT_FALSE(std::filesystem::exists(copies[0].file));
    // The document's own file is untouched until the user saves.
    EXPECT_EQ(testing::ReadWholeFile(document), onDisk);
}

TEST(RecoveryCopies, DiscardAndDamagedCopiesAreRemovedAndLeaveTheDocument) {
    testing::ScratchDir dir;
    const std::filesystem::path folder = dir / "recovery";
    DesignerRun crashed;
    crashed.doc.AddForm();
    // Owners 11 and 12 write the same design at times 100 and 200; owner 13's copy, at 300, has a
    // body that is not a design.
    ASSERT_TRUE(WriteRecoveryCopy(folder, 11, crashed.session, crashed.doc, 100));
    ASSERT_TRUE(WriteRecoveryCopy(folder, 12, crashed.session, crashed.doc, 200));
    // A copy whose document no longer reads.
    WriteBytes(RecoveryCopyPath(folder, 13),
               EncodeRecoveryCopy({{}, std::nullopt, u"Untitled", 300, 13}, "not a design"));
    // Neither ours nor readable: left alone and never offered.
    WriteBytes(folder / "recovery-x.lmdr", "junk");
    WriteBytes(folder / "notes.txt", "junk");
    // A directory with a copy's name must be skipped like the non-matching files.
    std::filesystem::create_directory(folder / "recovery-14.lmdr");

    std::vector<RecoveryCopy> copies = FindRecoveryCopies(folder, nullptr);
    // Three copies must be found, ordered by save time: 13, then 12, then 11.
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].owner, 13);  // newest first
    EXPECT_EQ(copies[2].owner, 11);

    DesignerRun next;
    next.doc.AddForm();
    const std::string before = SerializeDocument(next.doc);
    // Discarding deletes copy 12's file and leaves the open document as it was.
    EXPECT_TRUE(ApplyRecoveryChoice(copies[1], RecoveryChoice::Discard, next.session));
    EXPECT_EQ(SerializeDocument(next.doc), before);
    EXPECT_FALSE(std::filesystem::exists(copies[1].file));

    // Recovering the damaged copy fails and shows a message. The copy is still deleted, and the
    // run is left with an untitled document that has no path.
    EXPECT_FALSE(ApplyRecoveryChoice(copies[0], RecoveryChoice::Recover, next.session));
    EXPECT_FALSE(next.messages.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(copies[0].file));
    EXPECT_EQ(next.doc.Title(), u"Untitled");
    EXPECT_FALSE(next.session.Path());

    copies = FindRecoveryCopies(folder, nullptr);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].owner, 11);
    // The file that only resembles a copy's name is left in place.
    EXPECT_TRUE(std::filesystem::exists(folder / "recovery-x.lmdr"));
}

TEST(RecoveryCopies, RemovingLeavesOtherRunsCopies) {
    testing::ScratchDir dir;
    DesignerRun run;
    run.doc.AddForm();
    ASSERT_TRUE(WriteRecoveryCopy(dir, 1, run.session, run.doc, 1));
    ASSERT_TRUE(WriteRecoveryCopy(dir, 2, run.session, run.doc, 1));
    // Only owner 1's file is removed; owner 2's copy in the same folder stays.
    RemoveRecoveryCopy(dir, 1);
    EXPECT_FALSE(std::filesystem::exists(RecoveryCopyPath(dir, 1)));
    EXPECT_TRUE(std::filesystem::exists(RecoveryCopyPath(dir, 2)));
}

}  // namespace
}  // namespace lumora
