#include "designer/document_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <span>

#include "designer/recent_files.h"
#include "model/document.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"

namespace lumora {
namespace {

// Answers the questions from a script and remembers what was asked.
class ScriptedPrompts : public SessionPrompts {
  public:
    SaveAnswer AskSaveChanges(std::u16string_view question) override {
        questions.emplace_back(question);
        return saveAnswer;
    }
    std::optional<std::filesystem::path> AskOpenPath() override { return openPath; }
    std::optional<std::filesystem::path> AskSavePath(std::u16string_view suggested) override {
        suggestedNames.emplace_back(suggested);
        return savePath;
    }
    bool AskSaveAnyway(std::u16string_view question) override {
        anywayQuestions.emplace_back(question);
        if (anywayAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << ToUtf8(question);
            return false;
        }
        const bool answer = anywayAnswers.front();
        anywayAnswers.pop_front();
        return answer;
    }
    std::deque<bool> anywayAnswers;
    std::vector<std::u16string> anywayQuestions;
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    std::optional<std::filesystem::path> openPath;
    std::optional<std::filesystem::path> savePath;
    std::vector<std::u16string> questions;
    std::vector<std::u16string> suggestedNames;
};

class DocumentSessionTest : public ::testing::Test {
  protected:
    DocumentSessionTest() : session(doc, prompts, recent) { doc.AttachMessages(&messages); }
    void SetUp() override { ASSERT_TRUE(session.Start(std::nullopt)); }

    void Modify() {
        doc.AddForm();
        ASSERT_TRUE(doc.IsModified());
    }
    std::filesystem::path SavedFile(const std::string& name) {
        prompts.savePath = dir / name;
        EXPECT_TRUE(session.SaveAs());
        return dir / name;
    }

    testing::ScratchDir dir;
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    ScriptedPrompts prompts;
    RecentFileList recent;
    DocumentSession session;
};

TEST_F(DocumentSessionTest, SaveAsNamesTheFileAndRemembersIt) {
    prompts.savePath = dir / "Demo";
    ASSERT_TRUE(session.SaveAs());
    EXPECT_EQ(prompts.suggestedNames, std::vector<std::u16string>{u"Untitled"});
    EXPECT_TRUE(std::filesystem::exists(dir / "Demo.lmd"));
    EXPECT_EQ(session.Path(), dir / "Demo.lmd");
    EXPECT_EQ(doc.Title(), u"Demo.lmd");
    EXPECT_EQ(recent.Entries().front(), dir / "Demo.lmd");
    // Save goes to the same file without asking again.
    Modify();
    prompts.savePath.reset();
    EXPECT_TRUE(session.Save());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentSessionTest, SaveQuestionsThreeAnswers) {
    Modify();
    prompts.saveAnswer = SaveAnswer::Cancel;
    EXPECT_FALSE(session.New());
    EXPECT_EQ(doc.forms.size(), 2u);
    EXPECT_EQ(prompts.questions.back(), u"Save changes to Untitled?");

    prompts.saveAnswer = SaveAnswer::No;
    EXPECT_TRUE(session.New());
    EXPECT_EQ(doc.forms.size(), 1u);
    EXPECT_FALSE(doc.IsModified());

    Modify();
    prompts.saveAnswer = SaveAnswer::Yes;
    prompts.savePath = dir / "Kept.lmd";
    EXPECT_TRUE(session.Close());
    EXPECT_TRUE(std::filesystem::exists(dir / "Kept.lmd"));
    EXPECT_EQ(doc.Title(), u"Untitled");
    EXPECT_EQ(session.Path(), std::nullopt);

    // Yes, then cancelling the file dialog, keeps the document.
    Modify();
    prompts.savePath.reset();
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(doc.forms.size(), 2u);
}

TEST_F(DocumentSessionTest, QuestionNamesTheFileOnceSaved) {
    const auto path = SavedFile("Named.lmd");
    Modify();
    prompts.saveAnswer = SaveAnswer::Cancel;
    EXPECT_FALSE(session.New());
    EXPECT_EQ(prompts.questions.back(), u"Save changes to " + path.u16string() + u"?");
}

TEST_F(DocumentSessionTest, OpenLoadsTheChosenFile) {
    const auto path = SavedFile("Two.lmd");
    session.New();
    prompts.openPath = path;
    ASSERT_TRUE(session.Open());
    EXPECT_EQ(doc.Title(), u"Two.lmd");
    EXPECT_EQ(session.Path(), path);
    EXPECT_TRUE(messages.shown.empty());
}

// Whatever the reason, a failed open leaves the document, its file, its changes and the view's
// document generation as they were, also after the user chose not to save.
TEST_F(DocumentSessionTest, AFileThatFailsToOpenLeavesTheDocumentAsItWas) {
    const auto saved = SavedFile("Keep.lmd");
    const auto bad = dir / "bad.lmd";
    std::ofstream(bad) << "not an application";
    const auto missing = dir / "missing.lmd";
    const std::filesystem::path folder = dir;
    const struct {
        std::filesystem::path path;
        std::u16string message;
    } cases[] = {
        {bad,
         u"Unexpected file format.\n"
         u"a string of 110 characters exceeds the data left at byte 1"},
        {missing, u"Failed to open document.\n'" + missing.u16string() + u"' does not exist."},
        {folder,
         u"Failed to open document.\n'" + folder.u16string() + u"' is a folder, not a file."},
    };
    for (const auto& c : cases) {
        for (const bool viaDialog : {false, true}) {
            Modify();
            const std::size_t forms = doc.forms.size();
            const auto generation = session.Generation();
            messages.shown.clear();
            prompts.saveAnswer = SaveAnswer::No;
            prompts.openPath = c.path;
            EXPECT_FALSE(viaDialog ? session.Open() : session.OpenPath(c.path)) << c.path;
            EXPECT_EQ(messages.shown, std::vector<std::u16string>{c.message});
            EXPECT_EQ(doc.forms.size(), forms) << c.path;
            EXPECT_TRUE(doc.IsModified()) << c.path;
            EXPECT_TRUE(doc.ready) << c.path;
            EXPECT_EQ(doc.Title(), u"Keep.lmd") << c.path;
            EXPECT_EQ(session.Path(), saved) << c.path;
            EXPECT_EQ(session.Generation(), generation) << c.path;
        }
    }
    EXPECT_EQ(recent.Entries(), std::vector<std::filesystem::path>{saved});
}

TEST_F(DocumentSessionTest, StartWithAFileThatFailsLeavesANewApplication) {
    EXPECT_FALSE(session.Start(dir / "missing.lmd"));
    EXPECT_EQ(doc.Title(), u"Untitled");
    EXPECT_EQ(doc.forms.size(), 1u);
    EXPECT_TRUE(doc.ready);
}

TEST_F(DocumentSessionTest, ARecentFileThatFailsLeavesTheList) {
    const auto one = SavedFile("One.lmd");
    const auto two = SavedFile("Two.lmd");
    std::filesystem::remove(one);
    ASSERT_EQ(recent.Entries().size(), 2u);
    EXPECT_FALSE(session.OpenRecent(1));
    EXPECT_EQ(recent.Entries(), std::vector<std::filesystem::path>{two});
    EXPECT_FALSE(session.OpenRecent(5));
    EXPECT_TRUE(session.OpenRecent(0));
    EXPECT_EQ(doc.Title(), u"Two.lmd");
}

TEST_F(DocumentSessionTest, AFailedSaveKeepsTheDocumentModified) {
    Modify();
    prompts.savePath = dir / "no-such-dir" / "x.lmd";
    EXPECT_FALSE(session.SaveAs());
    EXPECT_EQ(messages.shown,
              std::vector<std::u16string>{
                  u"Failed to save document.\nCannot write in the folder of '" +
                  FromUtf8(prompts.savePath->string()) + u"': the folder does not exist."});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(session.Path(), std::nullopt);
    // ... and a Yes to the question that fails to save gives nothing up.
    prompts.saveAnswer = SaveAnswer::Yes;
    EXPECT_FALSE(session.New());
    EXPECT_EQ(doc.forms.size(), 2u);
}

// The hook sees every new application and nothing else: not an opened file, not a refused New.
TEST_F(DocumentSessionTest, TheNewApplicationHookRunsForEachNewApplicationOnly) {
    std::vector<std::u16string> seen;
    session.SetNewApplicationHook([&seen](CLumoraDoc& d) { seen.push_back(d.Title()); });
    const std::filesystem::path file = SavedFile("Kept.lmd");

    ASSERT_TRUE(session.New());
    EXPECT_EQ(seen, std::vector<std::u16string>{u"Untitled"});
    Modify();
    prompts.saveAnswer = SaveAnswer::Cancel;
    EXPECT_FALSE(session.New());
    EXPECT_EQ(seen.size(), 1u);
    prompts.saveAnswer = SaveAnswer::No;
    ASSERT_TRUE(session.OpenPath(file));
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_TRUE(session.Close());
    EXPECT_EQ(seen.size(), 2u);

    ASSERT_TRUE(session.Start(file));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(session.Start(dir / "missing.lmd"));  // the new application stays
    EXPECT_EQ(seen.size(), 3u);
    ASSERT_TRUE(session.Start(std::nullopt));
    EXPECT_EQ(seen.size(), 4u);
}

// The question before overwriting a file another program changed rests on this answer.
TEST_F(DocumentSessionTest, TellsWhenAnotherProgramChangedTheFile) {
    namespace fs = std::filesystem;
    EXPECT_FALSE(session.FileChangedElsewhere());  // untitled: no file yet
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool changed;
    } cases[] = {
        {"left alone", [](const fs::path&) {}, false},
        {"appended to",
         [](const fs::path& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "appended elsewhere";
         },
         true},
        {"touched",
         [](const fs::path& path) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
         },
         true},
        {"rewritten with the same bytes under a new inode",
         [](const fs::path& path) {
             const std::string bytes = testing::ReadWholeFile(path);
             std::ofstream(path.string() + ".new", std::ios::binary) << bytes;
             fs::rename(path.string() + ".new", path);
         },
         true},
        {"deleted", [](const fs::path& path) { fs::remove(path); }, true},
        {"replaced by a folder",
         [](const fs::path& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         true},
    };
    for (const auto& c : cases) {
        for (const bool opened : {false, true}) {
            const auto path = dir / (std::string(c.what) + (opened ? " opened.lmd" : " saved.lmd"));
            prompts.savePath = path;
            ASSERT_TRUE(session.SaveAs()) << c.what;
            if (opened) {
                ASSERT_TRUE(session.OpenPath(path)) << c.what;
            }
            EXPECT_FALSE(session.FileChangedElsewhere()) << c.what;
            c.change(path);
            EXPECT_EQ(session.FileChangedElsewhere(), c.changed) << c.what << opened;
        }
    }
}

// Neither a refused open nor a recovery leaves a stamp that makes the next save ask.
TEST_F(DocumentSessionTest, TheStampFollowsTheDocumentNotTheLastAttempt) {
    const auto path = SavedFile("Kept.lmd");
    std::ofstream(dir / "bad.lmd") << "not an application";
    prompts.saveAnswer = SaveAnswer::No;
    EXPECT_FALSE(session.OpenPath(dir / "bad.lmd"));
    EXPECT_FALSE(session.FileChangedElsewhere());
    Modify();
    EXPECT_TRUE(session.Save());
    EXPECT_TRUE(prompts.anywayQuestions.empty());

    const std::string bytes = testing::ReadWholeFile(path);
    CLumoraDoc otherDoc;
    ScriptedPrompts otherPrompts;
    RecentFileList otherRecent;
    DocumentSession recovered(otherDoc, otherPrompts, otherRecent);
    ASSERT_TRUE(recovered.Start(std::nullopt));
    ASSERT_TRUE(recovered.Restore(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), path,
        u"Kept.lmd"));
    EXPECT_FALSE(recovered.FileChangedElsewhere());
    EXPECT_TRUE(recovered.Save());
    EXPECT_TRUE(otherPrompts.anywayQuestions.empty());
    EXPECT_FALSE(otherDoc.IsModified());
}

// Save asks before replacing another program's changes; "no" keeps its file and our changes.
TEST_F(DocumentSessionTest, SaveAsksBeforeOverwritingAFileChangedElsewhere) {
    namespace fs = std::filesystem;
    const auto path = SavedFile("Shared.lmd");
    const std::u16string question =
        u"'" + FromUtf8(path.string()) +
        u"' was changed by another program since it was opened or last saved.\n"
        u"Save anyway and replace those changes?";
    Modify();

    std::ofstream(path, std::ios::binary) << "their version";
    prompts.anywayAnswers = {false};
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(prompts.anywayQuestions, std::vector<std::u16string>{question});
    EXPECT_EQ(testing::ReadWholeFile(path), "their version");
    EXPECT_TRUE(doc.IsModified());
    // Asked again on the next try, and through "Save changes?" too.
    prompts.anywayAnswers = {false};
    prompts.saveAnswer = SaveAnswer::Yes;
    EXPECT_FALSE(session.New());
    EXPECT_EQ(doc.forms.size(), 2u);
    EXPECT_EQ(testing::ReadWholeFile(path), "their version");

    prompts.anywayQuestions.clear();
    prompts.anywayAnswers = {true};
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(prompts.anywayQuestions, std::vector<std::u16string>{question});
    EXPECT_NE(testing::ReadWholeFile(path), "their version");
    EXPECT_FALSE(doc.IsModified());
    // The save took a new stamp: the next one goes ahead unasked.
    Modify();
    EXPECT_TRUE(session.Save());
    EXPECT_EQ(prompts.anywayQuestions.size(), 1u);

    // Nothing to lose when the file is gone: it is made again without a question. A folder in
    // its place fails with the save's own message and stays.
    prompts.anywayQuestions.clear();
    fs::remove(path);
    Modify();
    EXPECT_TRUE(session.Save());
    EXPECT_TRUE(fs::is_regular_file(path));
    fs::remove(path);
    fs::create_directory(path);
    Modify();
    messages.shown.clear();
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(messages.shown,
              std::vector<std::u16string>{u"Failed to save document.\n'" + FromUtf8(path.string()) +
                                          u"' is a folder; it was left as it is."});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompts.anywayQuestions.empty());
}

// A write-protected or hard-linked file is replaced only after a yes to each question; a no
// leaves every name with its bytes and the document modified.
TEST_F(DocumentSessionTest, SaveAsksBeforeReplacingAProtectedOrLinkedFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool readOnly;
        bool linked;
        std::deque<bool> answers;
        std::size_t questions;
        bool saved;
    };
    const Case cases[] = {
        {"read-only, no", true, false, {false}, 1, false},
        {"read-only, yes", true, false, {true}, 1, true},
        {"linked, no", false, true, {false}, 1, false},
        {"linked, yes", false, true, {true}, 1, true},
        {"both, yes then no", true, true, {true, false}, 2, false},
        {"both, yes twice", true, true, {true, true}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = SavedFile(std::string(c.what) + ".lmd");
        const fs::path twin = dir / (std::string(c.what) + " twin.lmd");
        const std::string before = testing::ReadWholeFile(path);
        if (c.linked) {
            fs::create_hard_link(path, twin);
        }
        if (c.readOnly) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        }
        // The stamp counts links and the mode in no way, so these alone ask nothing more.
        Modify();
        prompts.anywayQuestions.clear();
        prompts.anywayAnswers = c.answers;
        messages.shown.clear();

        EXPECT_EQ(session.Save(), c.saved);
        ASSERT_EQ(prompts.anywayQuestions.size(), c.questions);
        const std::u16string name = u"'" + FromUtf8(path.string()) + u"'";
        EXPECT_EQ(prompts.anywayQuestions.front(),
                  name + (c.linked ? u" has other hard links; saving replaces this name only, "
                                     u"and the others keep the old contents.\nSave anyway?"
                                   : u" is read-only.\nSave anyway?"));
        if (c.questions == 2) {
            EXPECT_EQ(prompts.anywayQuestions.back(), name + u" is read-only.\nSave anyway?");
        }
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(doc.IsModified(), !c.saved);
        EXPECT_EQ(testing::ReadWholeFile(path) == before, !c.saved);
        if (c.linked) {
            EXPECT_EQ(testing::ReadWholeFile(twin), before);
        }
        // The file keeps its protection either way, and the answers do not outlive the save.
        if (c.readOnly) {
            EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::group_read);
        }
        EXPECT_FALSE(doc.saveOptions.replaceReadOnly);
        EXPECT_FALSE(doc.saveOptions.splitHardLink);
    }
}

}  // namespace
}  // namespace lumora
