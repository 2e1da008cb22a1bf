/*
 * Checks the designer's autosave. A recovery copy, named after the process id, appears in the
 * recovery folder once the document has unsaved changes. It goes away when those changes are saved
 * or discarded, and a later start offers any copy left behind. The fixture stores a one-second
 * interval in QSettings before launching, so copies come within the short waits. One test starts
 * this same test binary as a child running the disabled CrashedRun test, waits for its "autosaved"
 * line, kills it, then launches in-process to recover the child's edits; others check the
 * interval's bounds and what a closed box or Discard does to a copy.
 */
#include <QProcess>

#include <csignal>
#include <fstream>

#include "app/autosave.h"
#include "designer/recovery_copies.h"
#include "frame_fixture.h"
#include "model/document_serialize.h"

namespace lumora::testing {
namespace {

const char* const kChildDir = "LUMORA_CRASHED_RUN_DIR";
const QString kIntervalKey = QStringLiteral("Autosave/IntervalSeconds");

class AutosaveTest : public FrameTest {
  protected:
    AutosaveTest() {
        // Stored before Launch so the application it starts finds a one-second interval; the 5000
        // ms waits below rely on copies coming that quickly.
        QSettings().setValue(kIntervalKey, 1);
        Launch();
    }
    std::filesystem::path Copy() const {
        // The copy's name is keyed on this process's id, so this is the copy belonging to the
        // application the fixture launched in-process.
        return RecoveryCopyPath(shell::RecoveryFolder(), QCoreApplication::applicationPid());
    }
    bool CopyExists() const { return std::filesystem::exists(Copy()); }
};

TEST_F(AutosaveTest, CopyLivesOnlyWhileThereAreUnsavedChanges) {
    // Waits longer than one interval so an autosave has had its chance; an unmodified document
    // must still leave no copy.
    QTest::qWait(1500);
    EXPECT_FALSE(CopyExists());  // nothing to lose yet

    Trigger(cmd::kAddForm);
    QTRY_VERIFY_WITH_TIMEOUT(CopyExists(), 5000);
    dialogs.savePath = dir / "Panel.lmd";
    // Saving clears the unsaved changes, and the copy must go with them.
    Trigger(cmd::kFileSaveAs);
    EXPECT_FALSE(CopyExists());

    Trigger(cmd::kAddForm);
    QTRY_VERIFY_WITH_TIMEOUT(CopyExists(), 5000);
    dialogs.saveAnswer = SaveAnswer::No;
    // Closing with No throws the changes away; the copy must also go on a normal close, not only
    // on save.
    ASSERT_TRUE(frame().close());
    EXPECT_FALSE(CopyExists());
    // A normal exit leaves nothing to offer.
    Launch();
    EXPECT_TRUE(dialogs.recoveryQuestions.empty());
}

TEST_F(AutosaveTest, IntervalSettingIsBounded) {
    // Only values above zero and up to 86400 are kept; 0, -3, 86401 and a non-number all fall back
    // to 60, as does an absent key.
    const struct {
        QVariant stored;
        long long seconds;
    } cases[] = {{QVariant(), 60},
                 {5, 5},
                 {0, 60},
                 {-3, 60},
                 {86400, 86400},
                 {86401, 60},
                 {QStringLiteral("soon"), 60}};
    for (const auto& c : cases) {
        QSettings settings;
        settings.setValue(kIntervalKey, c.stored);
        // An invalid QVariant marks the "no value" case, so the key is removed rather than stored.
        if (!c.stored.isValid()) {
            settings.remove(kIntervalKey);
        }
        EXPECT_EQ(shell::ReadAutosaveInterval(settings).count(), c.seconds) << c.seconds;
    }
}

// The run that is killed: a real designer in a process of its own, started by the test below
// and never on its own.
TEST(CrashedRun, DISABLED_EditsUntilKilled) {
    // Runs only inside the child started by EditsOfAKilledRunAreRecovered, which passes its
    // scratch folder in this variable; an empty value means it was started some other way.
    const QString dir = qEnvironmentVariable(kChildDir);
    ASSERT_FALSE(dir.isEmpty());
    // Points the child's settings and XDG data folder into the parent's scratch folder, away from
    // the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir + "/settings");
    qputenv("XDG_DATA_HOME", (dir + "/data").toLocal8Bit());
    ScriptedDialogs dialogs;
    shell::LumoraApplication app(dialogs);
    app.Frame().show();
    app.Start({});
    // Saving first gives the document a path; the two forms added after it are the unsaved changes
    // the copy must hold.
    dialogs.savePath = PathFromQt(dir) / "Panel.lmd";
    app.Frame().command(cmd::kFileSaveAs)->trigger();
    app.Frame().command(cmd::kAddForm)->trigger();
    app.Frame().command(cmd::kAddForm)->trigger();
    ASSERT_TRUE(app.Document().IsModified());
    const auto copy = RecoveryCopyPath(shell::RecoveryFolder(), QCoreApplication::applicationPid());
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(copy), 10000);
    // The child's document as it stood once the copy existed; the parent compares what it recovers
    // with these bytes.
    std::ofstream(PathFromQt(dir) / "expected.lmd", std::ios::binary)
        << SerializeDocument(app.Document());
    // The parent watches stdout for this line; the flush makes it leave before the long wait
    // starts.
    std::fputs("autosaved\n", stdout);
    std::fflush(stdout);
    QTest::qWait(60000);  // killed long before this ends
}

TEST_F(AutosaveTest, EditsOfAKilledRunAreRecovered) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildDir), PathToQt(dir));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=CrashedRun.DISABLED_EditsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    // Reads until the line arrives or the child stops running, so a child that fails early still
    // ends the loop.
    while (!said.contains("autosaved") && child.state() == QProcess::Running) {
        child.waitForReadyRead(20000);
        said += child.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("autosaved")) << said.toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // SIGKILL gives the child no chance to remove its copy, so the copy stays behind as after a
    // crash, and Qt reports the exit as CrashExit.
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The file as the child last saved it, before its two added forms.
    const std::string saved = ReadWholeFile(dir / "Panel.lmd");
    dialogs.recoveryAnswer = RecoveryChoice::Recover;
    Launch();
    // Exactly one copy is offered, and its question names the file the child had saved to.
    ASSERT_EQ(dialogs.recoveryQuestions.size(), 1u);
    EXPECT_NE(dialogs.recoveryQuestions[0].find((dir / "Panel.lmd").u16string()),
              std::u16string::npos);
    EXPECT_EQ(SerializeDocument(doc()), ReadWholeFile(dir / "expected.lmd"));
    EXPECT_NE(SerializeDocument(doc()), saved);
    // The recovered edits are still unsaved and the session keeps the child's path, so the Save
    // below writes straight to Panel.lmd.
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(app->Session().Path(), dir / "Panel.lmd");

    // Saved now: the next start has nothing to offer.
    Trigger(cmd::kFileSave);
    EXPECT_EQ(ReadWholeFile(dir / "Panel.lmd"), ReadWholeFile(dir / "expected.lmd"));
    ASSERT_TRUE(frame().close());
    // Questions from the earlier launch are cleared so the empty check below sees only the next
    // start.
    dialogs.recoveryQuestions.clear();
    Launch();
    EXPECT_TRUE(dialogs.recoveryQuestions.empty());
}

TEST_F(AutosaveTest, ClosedBoxKeepsTheCopyAndDiscardRemovesIt) {
    const std::filesystem::path folder = shell::RecoveryFolder();
    DocumentSession& session = app->Session();
    doc().AddForm();
    // Writes a recovery copy for id 999999999 from the modified untitled document, so the next
    // start has a copy to offer.
    ASSERT_TRUE(WriteRecoveryCopy(folder, 999999999, session, doc(), 1));
    dialogs.recoveryAnswer = std::nullopt;  // the box closed: asked again next time
    Launch();
    ASSERT_EQ(dialogs.recoveryQuestions.size(), 1u);
    EXPECT_NE(dialogs.recoveryQuestions[0].find(u"Untitled"), std::u16string::npos);
    EXPECT_TRUE(std::filesystem::exists(RecoveryCopyPath(folder, 999999999)));
    dialogs.recoveryAnswer = RecoveryChoice::Discard;
    Launch();
    // The copy survived the closed box, so the second launch asks again, making two questions;
    // Discard then deletes the copy and leaves an unmodified document.
    EXPECT_EQ(dialogs.recoveryQuestions.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(RecoveryCopyPath(folder, 999999999)));
    EXPECT_FALSE(doc().IsModified());
}

}  // namespace
}  // namespace lumora::testing
