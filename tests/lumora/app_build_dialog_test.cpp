#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <QElapsedTimer>

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "../toolchain/build_fakes.h"
#include "frame_fixture.h"
#include "shell/output_pane.h"
#include "shell/ribbon_bar.h"
#include "toolchain/app_build_dialog.h"
#include "toolchain/code_edit.h"
#include "toolchain/hub_ram_meter.h"
#include "toolchain/spin_code_edit_dialog.h"
#include "toolchain/spin_code_editor.h"
#include "toolchain/stand_in_drivers.h"
#include "toolchain/toolchain_settings_dialog.h"
#include "view/handler_code_editor.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;
using toolchain::CLmAppBuildDlg;

// Answers "View or Edit Code" with a prepared text, or cancels.
class ScriptedCodeEditor : public designer::HandlerCodeEditor {
  public:
    // Records the code and handler name it was given and counts its openings, so tests can check
    // what the dialog passed; an empty answer means cancel.
    std::optional<std::u16string> Edit(QWidget*, const std::u16string& code,
                                       const std::u16string& handler) override {
        shownCode = code;
        shownHandler = handler;
        ++opened;
        return answer;
    }
    std::optional<std::u16string> answer;
    std::u16string shownCode;
    std::u16string shownHandler = u"<none>";
    int opened = 0;
};

// Holds every Load until released, so a test can look at the dialog while the build runs.
class GatedLoader : public PropellentLoader {
  public:
    // Wraps a FakeLoader over the same script, so once released each load behaves like the plain
    // fake.
    explicit GatedLoader(FakePropellentScript& script) : inner_(script) {}
    LoadedPropellent Load() override {
        std::unique_lock<std::mutex> lock(mutex_);
        // Blocks the caller until Release sets open_. The predicate also covers a spurious wakeup
        // and a Release that came before the wait.
        released_.wait(lock, [this] { return open_; });
        return inner_.Load();
    }
    void Release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // open_ is set under the lock so a waiter cannot miss it between its check and its
            // wait. notify_all wakes every pending Load, and because open_ stays true, later loads
            // pass at once.
            open_ = true;
        }
        released_.notify_all();
    }

  private:
    FakeLoader inner_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

class BuildDialogTest : public FrameTest {
  protected:
    BuildDialogTest() {
        // The fake loader and the scripted editor replace the application's build tools for every
        // test in this fixture.
        app->BuildTools().propellent = std::make_shared<FakeLoader>(script);
        app->BuildTools().codeEditor = &editor;
        // A new application carries stand-in drivers; the load is asked about once.
        dialogs.yesNoAnswer = true;
    }
    ~BuildDialogTest() override { app.reset(); }  // before the script and editor go

    // Triggers the command and finds the dialog among the frame's children. If none is found it
    // fails the test and returns null, so callers ASSERT on the result.
    CLmAppBuildDlg* OpenBuildDialog() {
        Trigger(kBuildApp);
        auto* dialog = frame().findChild<CLmAppBuildDlg*>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Clicks "Program Propeller RAM" and waits for the build to end.
    void Program(CLmAppBuildDlg* dialog) {
        // The spy is attached before the click. The count check covers a signal already emitted
        // during the click, which wait alone would miss.
        QSignalSpy finished(dialog, &CLmAppBuildDlg::programFinished);
        QTest::mouseClick(dialog->Button(toolchain::kProgramButtonId), Qt::LeftButton);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    }
    QStringList Output() { return frame().Output().Lines(); }
    // Counts how many builds reached the script's Download call.
    long Downloads() const {
        return std::count(script.calls.begin(), script.calls.end(), "Download");
    }
    void CloseDialog(CLmAppBuildDlg* dialog) {
        // The QPointer turns null once the dialog is deleted, so the wait shows that accept both
        // closed and destroyed it.
        QPointer<CLmAppBuildDlg> open(dialog);
        dialog->accept();
        QTRY_VERIFY(open.isNull());
    }

    FakePropellentScript script;
    ScriptedCodeEditor editor;
};

TEST_F(BuildDialogTest, BuildOpensTheDialogWithItsTextsAndDoneOrEscapeCloseIt) {
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Build Application");
    QStringList labels;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        labels.append(label->text());
    }
    EXPECT_TRUE(labels.contains("Lumora Source Code has been Compiled."));
    // Control ids paired with the captions they must carry; the dialog's Button lookup must find
    // each one.
    const std::pair<int, const char*> buttons[] = {{1005, "Copy Code to Clipboard"},
                                                   {1008, "View or Edit Code"},
                                                   {1007, "Program Propeller RAM"},
                                                   {1, "Done"}};
    for (const auto& [id, text] : buttons) {
        ASSERT_NE(dialog->Button(id), nullptr) << id;
        EXPECT_EQ(dialog->Button(id)->text(), text);
    }
    // Id 1, the Done button, must be the default button.
    EXPECT_TRUE(dialog->Button(1)->isDefault());
    // The generated text is what the dialog holds.
    EXPECT_NE(dialog->Build().CodeText().find(u"Form1"), std::u16string::npos);

    // Done and Escape must each close and delete the dialog, which shows as the QPointer going
    // null.
    QPointer<CLmAppBuildDlg> first(dialog);
    QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
    QTRY_VERIFY(first.isNull());  // closed and deleted

    QPointer<CLmAppBuildDlg> second(OpenBuildDialog());
    ASSERT_FALSE(second.isNull());
    QTest::keyClick(second.data(), Qt::Key_Escape);
    QTRY_VERIFY(second.isNull());
}

TEST_F(BuildDialogTest, ProgramReportsInOrderWhileTheDialogStaysBusyAndResponsive) {
    auto gated = std::make_shared<GatedLoader>(script);
    // With the gated loader installed, the load blocks until the test releases it.
    app->BuildTools().propellent = gated;
    // Whatever fails below, the build is let go before the dialog waits for it.
    struct ReleaseAtEnd {
        GatedLoader& loader;
        ~ReleaseAtEnd() { loader.Release(); }
    } releaseAtEnd{*gated};
    {
        // The settings are written in their own scope before the dialog opens; the test later
        // checks that the serial port reached the loader.
        QSettings settings;
        settings.setValue("Toolchain/SerialPort", "/dev/ttyFAKE0");
        settings.setValue("Toolchain/LoadToEeprom", false);
    }
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    // Enough lines that the pane must scroll to show the last one.
    for (int i = 0; i < 200; ++i) {
        frame().Output().AddOutputLine(u"filler");
    }
    // Scrolling to the top first means only the pane's own scrolling can bring the last line back
    // into view.
    frame().Output().List()->scrollToTop();

    QSignalSpy finished(dialog, &CLmAppBuildDlg::programFinished);
    QTest::mouseClick(dialog->Button(toolchain::kProgramButtonId), Qt::LeftButton);
    // Just after the click the load is still held, so the dialog must be busy, with every button
    // disabled and a status text shown.
    EXPECT_TRUE(dialog->Busy());
    for (int id : {1005, 1008, 1007, 1}) {
        EXPECT_FALSE(dialog->Button(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(dialog->StatusLabel()->text().isEmpty());
    // The interface thread is free: the lines made before the library loads arrive, and
    // Escape does not close a dialog whose build is running.
    QTRY_COMPARE(Output().last(),
                 QStringLiteral("Invoking Propellent to compile and program Prop."));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.count(), 0);

    // Releasing the gate lets the build finish. Afterwards the dialog is idle, Program is enabled
    // again and the status text is cleared.
    gated->Release();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(dialog->Busy());
    EXPECT_TRUE(dialog->Button(toolchain::kProgramButtonId)->isEnabled());
    EXPECT_TRUE(dialog->StatusLabel()->text().isEmpty());
    const QStringList lines = Output();
    ASSERT_GE(lines.size(), 5);
    // The last five lines fix the order of the build's reports, ending with the completed
    // download.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"Creating output files in temp directory.",
                           "Invoking Propellent to compile and program Prop.",
                           "Propellent compilation successful.",
                           QString::fromStdU16String(std::u16string(kStandInDriversWarning)),
                           "Download to Propeller RAM complete."}));
    // Init is the first call the script receives, and the configured serial port reaches the
    // loader settings.
    EXPECT_EQ(script.calls.front(), "Init(window)");
    EXPECT_EQ(script.lastSettings.serialPort, "/dev/ttyFAKE0");
    // A successful build shows no message box.
    EXPECT_TRUE(dialogs.messages.empty());
    QListWidget* list = frame().Output().List();
    // The last item's rectangle must lie inside the viewport, which proves the pane scrolled to
    // the end after being set to the top.
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "not scrolled to the end";
}

TEST_F(BuildDialogTest, CancelStopsALoaderThatNeverEndsAtOnce) {
    // The loader runs as the real one does: a child process in a group of its own, waited for.
    // (Half a minute bounds the wait should the stop ever fail.)
    std::atomic<bool> started = false;
    std::atomic<int> loaderStatus = 0;
    // With a download failure scripted, the outcome reported after the stop must be
    // kDownloadFailed.
    script.downloadFailure = "loader failed";
    script.whileDownloading = [&] {
        // Spawns /bin/sh in a process group of its own (group 0 means one led by the child) and
        // blocks in waitpid, so only a signal can end it before thirty seconds pass.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        char sh[] = "/bin/sh";
        char dashC[] = "-c";
        char endless[] = "sleep 30; true";
        char* argv[] = {sh, dashC, endless, nullptr};
        pid_t pid = 0;
        const bool spawned = posix_spawn(&pid, sh, nullptr, &attributes, argv, environ) == 0;
        posix_spawnattr_destroy(&attributes);
        // started is set after the spawn, so the test clicks cancel only once the child exists.
        started = true;
        int status = 0;
        // Keeps the wait status, which the test later checks for an exit by signal.
        if (spawned && ::waitpid(pid, &status, 0) == pid) {
            loaderStatus = status;
        }
    };
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    QPushButton* cancel = dialog->Button(toolchain::kCancelBuildButtonId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());  // nothing to cancel yet

    QSignalSpy finished(dialog, &CLmAppBuildDlg::programFinished);
    QTest::mouseClick(dialog->Button(toolchain::kProgramButtonId), Qt::LeftButton);
    // Waits until the child is running; only then must cancel be enabled.
    QTRY_VERIFY_WITH_TIMEOUT(started.load(), 10000);
    EXPECT_TRUE(cancel->isEnabled());
    // The cancel must end the build within five seconds, far short of the thirty-second sleep.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    // WIFSIGNALED shows the shell was killed by a signal rather than finishing its sleep.
    EXPECT_TRUE(WIFSIGNALED(loaderStatus.load()));
    // The first argument of the first programFinished emission is the outcome.
    EXPECT_EQ(finished.front().front().value<ProgramOutcome>(), ProgramOutcome::kDownloadFailed);
    EXPECT_EQ(Output().last(),
              QStringLiteral("Build cancelled: the compiler or loader was stopped."));
    EXPECT_FALSE(dialog->Busy());
    // After the build ends, cancel is disabled again and Program can be used.
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(dialog->Button(toolchain::kProgramButtonId)->isEnabled());
}

TEST_F(BuildDialogTest, EachOutcomeIsReportedAsItHappenedAndNeverAsASuccessItWasNot) {
    struct Case {
        const char* name;
        PropellentLoadStatus status;
        std::optional<CompileError> compileError;
        std::optional<std::string> downloadFailure;
        QStringList tail;  // the lines after "Creating output files in temp directory."
        std::vector<std::u16string> messages;
    };
    const Case cases[] = {
        {"download failed",
         PropellentLoadStatus::kLoaded,
         std::nullopt,
         "No Propeller answered on /dev/ttyUSB0: check the cable and power.",
         {"Invoking Propellent to compile and program Prop.", "Propellent compilation successful.",
          QString::fromStdU16String(std::u16string(kStandInDriversWarning)),
          "Download to Propeller RAM failed: No Propeller answered on /dev/ttyUSB0: check the "
          "cable and power."},
         {}},
        {"error in an object",
         PropellentLoadStatus::kLoaded,
         CompileError{"/tmp/x/mouse.spin", 3, 4, "Expected an expression term"},
         std::nullopt,
         {"Invoking Propellent to compile and program Prop.", "Error in file: /tmp/x/mouse.spin",
          "Error: Expected an expression term", "Problem String: With object.",
          "mouse.spin(1:4) : error : Expected an expression term", "'' mouse: interface stand-in.",
          "In the driver object mouse (read only)."},
         {}},
        {"library missing",
         PropellentLoadStatus::kLoadFailed,
         std::nullopt,
         std::nullopt,
         {"Invoking Propellent to compile and program Prop."},
         {u"Dll failed to load"}},
        {"entry point missing",
         PropellentLoadStatus::kEntryPointMissing,
         std::nullopt,
         std::nullopt,
         {"Invoking Propellent to compile and program Prop."},
         {u"Dll failure"}},
    };
    // The script and the recorded calls and messages are reset for each case, since the fixture's
    // loader and dialogs persist across the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.status = c.status;
        script.compileError = c.compileError;
        script.downloadFailure = c.downloadFailure;
        script.calls.clear();
        dialogs.messages.clear();
        CLmAppBuildDlg* dialog = OpenBuildDialog();
        ASSERT_NE(dialog, nullptr);
        Program(dialog);
        // Every case begins with the same two lines, so the cases differ only in the tail.
        QStringList expected{"Untitled.spin successfully created.",
                             "Creating output files in temp directory."};
        expected.append(c.tail);
        EXPECT_EQ(Output(), expected);
        EXPECT_EQ(dialogs.messages, c.messages);
        // No case may report a completed download.
        EXPECT_FALSE(Output().contains("Download to Propeller RAM complete."));
        QPointer<CLmAppBuildDlg> closing(dialog);
        // close is used here instead of accept, and the dialog must still be deleted before the
        // next case opens another.
        dialog->close();
        QTRY_VERIFY(closing.isNull());
    }
}

TEST_F(BuildDialogTest, EditedCodeWithATabIsWarnedAboutCopiedAndCompiled) {
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    const std::u16string generated = dialog->Build().CodeText();

    // Copy must put exactly the generated source on the clipboard and confirm with one message.
    QTest::mouseClick(dialog->Button(toolchain::kCopyCodeButtonId), Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdU16String() == generated)
        << "the clipboard does not hold the generated source";
    EXPECT_EQ(dialogs.messages,
              std::vector<std::u16string>{u"Spin code copied to Windows Clipboard."});

    // Cancelling the editor keeps the text.
    QTest::mouseClick(dialog->Button(toolchain::kViewOrEditCodeButtonId), Qt::LeftButton);
    EXPECT_EQ(editor.opened, 1);
    EXPECT_EQ(editor.shownCode, generated);
    EXPECT_EQ(editor.shownHandler, u"");
    EXPECT_EQ(dialog->Build().CodeText(), generated);
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // The edited code has a tab on its second line, which must raise the tab warning once
    // accepted.
    const std::u16string edited = u"PUB Start\r\n\tx := 1\r\n";
    editor.answer = edited;
    QTest::mouseClick(dialog->Button(toolchain::kViewOrEditCodeButtonId), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.back(),
              u"Tab characters detected in code.  Tabs may affect code heirarchy");
    QTest::mouseClick(dialog->Button(toolchain::kCopyCodeButtonId), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), edited);

    // The compiler sees the edited text; its error points into it with the tab as eight.
    script.compileError = CompileError{"<source>", 10, 14, "Expected an instruction"};
    Program(dialog);
    const QStringList lines = Output();
    // Nine lines in all; indices 3 to 7 hold the error report checked below.
    ASSERT_EQ(lines.size(), 9);
    // The source is written as Untitled.spin under a temporary directory, so only the ends of the
    // path are fixed.
    EXPECT_TRUE(lines[3].startsWith("Error in file: /")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith("/Untitled.spin")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Error: Expected an instruction");
    // The tab appears expanded to eight spaces, both in the problem string and in the echoed
    // source line.
    EXPECT_EQ(lines[5], "Problem String:         x := 1");
    EXPECT_EQ(lines[6], "Untitled.spin(2:1) : error : Expected an instruction");
    EXPECT_EQ(lines[7], "        x := 1");
    // The compiler must receive the edited text as UTF-16 little-endian with no byte-order mark;
    // this loop builds that low byte first.
    std::string utf16le;
    for (char16_t c : edited) {
        utf16le.push_back(static_cast<char>(c & 0xFF));
        utf16le.push_back(static_cast<char>(c >> 8));
    }
    EXPECT_EQ(script.filesAtCompile["Untitled.spin"], utf16le);
    // A compile error stops the build before any download.
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "Download"), 0);
}

TEST_F(BuildDialogTest, ToolchainSettingsSitsInTheBuildPanelAndOpensItsDialog) {
    EXPECT_NE(frame().Ribbon().ElementFor(kToolchainSettings), nullptr);
    EXPECT_EQ(command(kToolchainSettings)->text(), "Toolchain Settings");
    script.compilerDescription = "openspin 1.00.81 on PATH (/usr/bin/openspin)";
    Trigger(kToolchainSettings);
    auto* dialog = frame().findChild<toolchain::ToolchainSettingsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Toolchain Settings");
    // The settings dialog probes for a compiler; once Probing is false, the label shows the
    // script's compilerDescription.
    QTRY_VERIFY(!dialog->Probing());
    EXPECT_EQ(dialog->FoundLabel()->text(), "openspin 1.00.81 on PATH (/usr/bin/openspin)");
    QPointer<QDialog> open(dialog);
    dialog->reject();
    QTRY_VERIFY(open.isNull());
}

TEST_F(BuildDialogTest, StandInDriversAreLoadedOnlyAfterAYesThatHoldsForTheSession) {
    const QString warning = QString::fromStdU16String(std::u16string(kStandInDriversWarning));
    // The first answer is No: the program is compiled and the warning shown, but nothing downloads
    // and the outcome is kLoadDeclined.
    dialogs.yesNoAnswer = false;
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    Program(dialog);
    EXPECT_EQ(dialogs.questions, std::vector<std::u16string>{std::u16string(kStandInLoadQuestion)});
    EXPECT_EQ(Downloads(), 0);
    EXPECT_TRUE(Output().contains(warning));
    EXPECT_EQ(Output().last(), "Not loaded: the program carries stand-in drivers.");
    EXPECT_EQ(dialog->LastResult().outcome, ProgramOutcome::kLoadDeclined);

    // A No is not remembered: the next load asks again.
    Program(dialog);
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(Downloads(), 0);

    // After a Yes the question is asked a third time and the download goes ahead.
    dialogs.yesNoAnswer = true;
    Program(dialog);
    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(Downloads(), 1);
    EXPECT_EQ(Output().last(), "Download to Propeller RAM complete.");

    // The Yes holds for the rest of the session, in a new dialog too.
    CloseDialog(dialog);
    dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    // The new dialog does not ask again: the question count stays at three while a second download
    // happens.
    Program(dialog);
    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(Downloads(), 2);
}

TEST_F(BuildDialogTest, TheProgramButtonNamesWhereTheProgramGoes) {
    const std::pair<bool, const char*> cases[] = {{false, "Program Propeller RAM"},
                                                  {true, "Program Propeller EEPROM"}};
    for (const auto& [eeprom, label] : cases) {
        // The button caption must follow the setting as read when the dialog opens.
        QSettings().setValue("Toolchain/LoadToEeprom", eeprom);
        CLmAppBuildDlg* dialog = OpenBuildDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Button(toolchain::kProgramButtonId)->text(), label);
        // Changed while the dialog is open: the next Program reads it again.
        QSettings().setValue("Toolchain/LoadToEeprom", !eeprom);
        Program(dialog);
        // After Program, the caption matches the flipped setting, which is the other case's label.
        EXPECT_EQ(dialog->Button(toolchain::kProgramButtonId)->text(),
                  cases[eeprom ? 0 : 1].second);
        CloseDialog(dialog);
    }
}

TEST_F(BuildDialogTest, TheBuildPanelMetersTheLastCompilesHubRam) {
    auto* meter = frame().findChild<toolchain::HubRamMeter*>();
    ASSERT_NE(meter, nullptr);
    // Shown while the ribbon has room for captions; a narrower one keeps the commands.
    frame().resize(1600, 900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(meter->Text(), "not built");
    // The header OpenSpin wrote for a new application: 1143 + 1621 longs used.
    script.image = {0x00, 0xB4, 0xC4, 0x04, 0x6F, 0x00, 0x10, 0x00,
                    0xDC, 0x11, 0x38, 0x2B, 0x18, 0x00, 0x3C, 0x2B};
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    Program(dialog);
    // 1143 + 1621 = 2764 longs are 11056 bytes, shown as 10.8 KB of 32 KB; 5428 is what remains of
    // 8192 longs.
    EXPECT_EQ(meter->Text(), "10.8 KB / 32 KB");
    // The bar's value is counted in longs.
    EXPECT_EQ(meter->Bar()->value(), 1143 + 1621);
    EXPECT_EQ(meter->toolTip(),
              "Program: 1143 longs  Variables: 1621 longs  Free for stack: 5428 longs");
    // A failed compile leaves the last figures standing.
    script.compileError = CompileError{"<source>", 0, 3, "Expected a block designator"};
    Program(dialog);
    EXPECT_EQ(meter->Text(), "10.8 KB / 32 KB");
}

TEST_F(BuildDialogTest, TheLibrarysDriversReplaceTheStandInsInOneUndoStep) {
    const std::filesystem::path library = dir / "library";
    std::filesystem::create_directories(library);
    // Each library file holds a one-line Spin stub; only these three drivers are written at first.
    for (const char* stem : {"VGA_1024x768_Tile_Driver_With_Cursor", "mouse", "numbers"}) {
        std::ofstream(library / (std::string(stem) + ".spin")) << "PUB start ' real\n";
    }
    // The dialog reads the library folder from settings when it opens.
    QSettings().setValue("Toolchain/LibraryFolder", PathToQt(library));
    CLmAppBuildDlg* dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    QPushButton* use = dialog->Button(toolchain::kLibraryDriversButtonId);
    EXPECT_TRUE(use->isHidden());  // the keyboard driver is missing
    CloseDialog(dialog);

    std::ofstream(library / "Keyboard.spin") << "PUB start ' real\n";
    // A new dialog is opened so the folder is looked at again, now with all four files present.
    dialog = OpenBuildDialog();
    ASSERT_NE(dialog, nullptr);
    use = dialog->Button(toolchain::kLibraryDriversButtonId);
    EXPECT_FALSE(use->isHidden());
    EXPECT_TRUE(dialog->Build().CarriesStandInDrivers());
    // Clicking the button swaps the drivers in the document's objects as well as in the dialog's
    // build, and hides the button.
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_TRUE(use->isHidden());
    EXPECT_FALSE(dialog->Build().CarriesStandInDrivers());
    EXPECT_FALSE(CarriesStandInDrivers(doc().objects));
    // The program built now no longer asks about stand-ins.
    Program(dialog);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_FALSE(
        Output().contains(QString::fromStdU16String(std::u16string(kStandInDriversWarning))));
    CloseDialog(dialog);

    QTRY_VERIFY(command(kEditUndo)->isEnabled());
    Trigger(kEditUndo);
    EXPECT_TRUE(CarriesStandInDrivers(doc().objects));
}

// The press, release, double-click and release a mouse sends, straight to the list.
void DoubleClick(QListWidget* list, QPoint at) {
    const QPointF local(at);
    // The global position is the viewport point mapped to screen coordinates, as a real mouse
    // event would carry.
    const QPointF global(list->viewport()->mapToGlobal(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The press and the double-click carry the left button as held, while the releases carry
        // none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        // sendEvent delivers each event synchronously to the viewport, where the list handles
        // mouse input.
        QApplication::sendEvent(list->viewport(), &event);
    }
}

// The record's start and length count CR LF as one character, as the compiler does.
CompileError ErrorAt(const std::u16string& source, std::u16string_view text, const char* message) {
    const std::size_t at = source.find(text);
    EXPECT_NE(at, std::u16string::npos);
    std::int32_t start = 0;
    // The compiler never sees a byte-order mark.
    for (std::size_t i = source.starts_with(u'\uFEFF') ? 1 : 0; i < at; ++i) {
        // For PUB A\r\nB, finding B counts P, U, B, space and A as five; the CR adds 0 and the LF
        // adds 1, so start is 6.
        start += source.compare(i, 2, u"\r\n") == 0 ? 0 : 1;
    }
    // <source> names the main program, which the dialog reports as Untitled.spin; the length is in
    // UTF-16 units.
    return {"<source>", start, static_cast<std::int32_t>(text.size()), message};
}

TEST_F(BuildDialogTest, DoubleClickingTheErrorLineOpensTheCodeWithTheOffendingTextSelected) {
    // A real SpinCodeEditor replaces the scripted one and uses the fixture's dialogs for its
    // messages.
    toolchain::SpinCodeEditor spinEditor([this] { return &dialogs; });
    app->BuildTools().codeEditor = &spinEditor;
    // Appends a handler with a bogus call, so the compile error can point into custom code.
    doc().customCode += u"PUB Broken\r\n  lcd.bogus(1)\r\n";
    struct Shown {
        QString selected;
        bool readOnly = false;
        QString title;
        QString note;
    } shown;
    std::function<bool(toolchain::CSpinCodeEditDlg&)> answer;  // true: OK
    // Runs when the editor dialog opens. It records the selection, read-only state, title and info
    // note, then closes the dialog on the next event-loop turn, accepting only if answer returns
    // true.
    spinEditor.SetOpenedHook([&](toolchain::CSpinCodeEditDlg& editorDialog) {
        shown = {editorDialog.Edit()->textCursor().selectedText(),
                 editorDialog.Edit()->isReadOnly(), editorDialog.windowTitle(),
                 editorDialog.InfoBar()->text()};
        const bool accept = answer && answer(editorDialog);
        QTimer::singleShot(0, &editorDialog, [&editorDialog, accept] {
            accept ? editorDialog.accept() : editorDialog.reject();
        });
    });
    // The Build dialog is modal: the Output pane takes the double-click once it is closed.
    std::u16string source;
    // Opens a build, places the scripted compile error on the offending text in that build's
    // source, then programs and closes the dialog.
    const auto buildWith = [&](std::u16string_view offending) {
        CLmAppBuildDlg* dialog = OpenBuildDialog();
        ASSERT_NE(dialog, nullptr);
        source = dialog->Build().CodeText();
        script.compileError = ErrorAt(source, offending, "Expected a thing");
        Program(dialog);
        CloseDialog(dialog);
    };
    QListWidget* list = frame().Output().List();
    const auto doubleClickError = [&] {
        // The last line starting Untitled.spin( belongs to the latest build, and ErrorAt must link
        // that row to an error record.
        const QList<QListWidgetItem*> found =
            list->findItems(QStringLiteral("Untitled.spin("), Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty());
        ASSERT_NE(frame().Output().ErrorAt(list->row(found.last())), nullptr);
        list->scrollToItem(found.last());
        // The item is scrolled into view first, so its rectangle lies inside the viewport and the
        // synthesized clicks land on it.
        DoubleClick(list, list->visualItemRect(found.last()).center());
    };

    // A custom-code error opens the handler code for editing. A generated-text error opens the
    // program read only, with a note naming the source of that text.
    const struct {
        const char* name;
        std::u16string_view offending;
        const char* selected;
        bool readOnly;
        const char* title;
        const char* noteEnd;
    } cases[] = {
        {"custom code", u"bogus", "bogus", false, "Handler Code", "In the custom code, line "},
        {"generated text", u"Form1", "Form1", true, "Untitled.spin (generated, read only)",
         "In generated text, from the Name of form Form1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // shown is reset so that a case which opens no editor leaves an empty title.
        shown = {};
        buildWith(c.offending);
        doubleClickError();
        EXPECT_EQ(shown.selected, c.selected);
        EXPECT_EQ(shown.readOnly, c.readOnly);
        EXPECT_TRUE(shown.title.endsWith(c.title)) << shown.title.toStdString();
        EXPECT_TRUE(shown.note.startsWith("Untitled.spin(")) << shown.note.toStdString();
        EXPECT_TRUE(shown.note.contains(c.noteEnd)) << shown.note.toStdString();
    }
    // Other lines open nothing.
    shown = {};
    // Row 0 is not an error line, so no editor opens.
    DoubleClick(list, list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(shown.title.isEmpty());

    // An edit at a custom-code error is kept on OK, as one Undo step.
    buildWith(u"bogus");
    // This answer types fixed over the selected bogus and accepts, so the edit goes back into the
    // document's custom code.
    answer = [](toolchain::CSpinCodeEditDlg& editorDialog) {
        editorDialog.Edit()->insertPlainText("fixed");
        return true;
    };
    doubleClickError();
    EXPECT_NE(doc().customCode.find(u"lcd.fixed(1)"), std::u16string::npos);
    QTRY_VERIFY(command(kEditUndo)->isEnabled());
    // One undo restores bogus, showing that the edit made at the error was recorded as a single
    // step.
    Trigger(kEditUndo);
    EXPECT_NE(doc().customCode.find(u"lcd.bogus(1)"), std::u16string::npos);
}

}  // namespace
}  // namespace lumora::testing
