/*
 * Tests the toolchain settings dialog against an INI file inside each test's scratch directory.
 * Opening the dialog reads the stored values into its fields, OK writes the trimmed typed values
 * back, and Cancel leaves the file as it was. A background probe through a loader reports which
 * compiler and serial ports were found. Each FakeLoader is built from the fixture's
 * FakePropellentScript, so a test changes the script's fields before it starts a new probe. Most
 * tests wait for the probe to end before reading the dialog, because the found label and the port
 * list are filled only then.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "../toolchain/build_fakes.h"
#include "common/qt_text.h"
#include "test_files.h"
#include "toolchain/toolchain_settings_check.h"
#include "toolchain/toolchain_settings_dialog.h"
#include "toolchain/toolchain_settings_store.h"

namespace lumora::testing {
namespace {

using toolchain::ToolchainSettingsDialog;

// Settings in a file of the test's own, never the user's.
class SettingsDialogTest : public ::testing::Test {
  protected:
    // Every helper opens a new QSettings on this path. Each one therefore sees only what earlier
    // QSettings objects had written back when they were destroyed.
    QString File() const { return PathToQt(dir / "toolchain.ini"); }
    // Reads with toolchain::ReadToolchainSettings from a fresh QSettings, so a test sees what a
    // later reader of the file would get, not state held in the dialog.
    ToolchainSettings Stored() const {
        const QSettings settings(File(), QSettings::IniFormat);
        return toolchain::ReadToolchainSettings(settings);
    }
    QString StoredFont() const {
        const QSettings settings(File(), QSettings::IniFormat);
        return toolchain::ReadEditorFontFile(settings);
    }
    // Writes both the toolchain values and the font into one QSettings, which is flushed when it
    // goes out of scope at the end of this call.
    void Store(const ToolchainSettings& values, const QString& font) {
        QSettings settings(File(), QSettings::IniFormat);
        toolchain::WriteToolchainSettings(settings, values);
        toolchain::WriteEditorFontFile(settings, font);
    }
    // Polls for up to 10 s while processing events, so results the probe delivers can reach the
    // dialog; the test fails if the probe is still running after that.
    static void WaitForProbe(ToolchainSettingsDialog& dialog) {
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Probing(), 10000);
    }

    ScratchDir dir;
    // The tests change this script's fields after the dialog exists and later read lastSettings
    // back. They rely on each FakeLoader made from it seeing the same script object.
    FakePropellentScript script;
};

TEST_F(SettingsDialogTest, OkStoresWhatWasTypedAndCancelChangesNothing) {
    std::filesystem::create_directories(dir / "lib");
    const ToolchainSettings before{"/opt/spin/openspin", (dir / "lib").string(), "/dev/ttyUSB1",
                                   true, "myloader -p {port} {image}"};
    // The library folder in these values is created first, so the stored folder points at
    // something real.
    Store(before, "/fonts/Parallax.ttf");
    {
        QSettings settings(File(), QSettings::IniFormat);
        // The dialog is built on this QSettings. The edits below change only widgets, and reject
        // must keep them out of the file.
        ToolchainSettingsDialog dialog(settings, std::make_shared<FakeLoader>(script));
        WaitForProbe(dialog);
        EXPECT_EQ(dialog.Values(), before);
        EXPECT_EQ(dialog.EditorFontFile(), "/fonts/Parallax.ttf");
        dialog.CompilerPathEdit()->setText("/elsewhere/flexspin");
        dialog.LoadToEepromBox()->setChecked(false);
        dialog.SerialPortBox()->setCurrentText("");
        dialog.EditorFontEdit()->setText("");
        // Rejects after a change to every kind of field: line edit, checkbox, port combo box and
        // font. The checks after the block show that none of them reached the file.
        dialog.reject();
    }
    // Checked after the block has closed, so the dialog and its QSettings are destroyed and
    // anything they would write has been flushed.
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(StoredFont(), "/fonts/Parallax.ttf");

    // The expected result: the compiler path typed with spaces is stored trimmed, the cleared
    // library folder and loader are stored empty, and the typed port is kept.
    const ToolchainSettings after{"/elsewhere/flexspin", "", "/dev/serial/by-id/usb-Parallax",
                                  false, ""};
    {
        QSettings settings(File(), QSettings::IniFormat);
        ToolchainSettingsDialog dialog(settings, std::make_shared<FakeLoader>(script));
        WaitForProbe(dialog);
        // Typed values are taken trimmed.
        dialog.CompilerPathEdit()->setText("  /elsewhere/flexspin ");
        dialog.LibraryFolderEdit()->setText("");
        dialog.SerialPortBox()->setCurrentText("/dev/serial/by-id/usb-Parallax");
        dialog.LoadToEepromBox()->setChecked(false);
        dialog.ExternalLoaderEdit()->setText("");
        dialog.EditorFontEdit()->setText("/fonts/Other Font.otf");
        dialog.accept();
        // Waits for any probe still running before the block ends and the dialog is destroyed.
        WaitForProbe(dialog);
    }
    EXPECT_EQ(Stored(), after);
    EXPECT_EQ(StoredFont(), "/fonts/Other Font.otf");
    // Reads the raw keys to check where the values are stored. A cleared library folder is kept as
    // an empty string under Toolchain/LibraryFolder.
    const QSettings raw(File(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Toolchain/LibraryFolder").toString(), "");
    EXPECT_EQ(raw.value("Toolchain/EditorFontFile").toString(), "/fonts/Other Font.otf");
}

TEST_F(SettingsDialogTest, DamagedStoredValuesReadAsEmptyOrCut) {
    {
        QSettings settings(File(), QSettings::IniFormat);
        // A string list where a path string is expected reads back as an empty compiler path.
        settings.setValue("Toolchain/CompilerPath", QStringList{"a", "b"});
        // A port name of 100000 characters is cut to 4096 characters on reading, as checked below.
        settings.setValue("Toolchain/SerialPort", QString(100000, QLatin1Char('x')));
        // A text that is not a boolean reads as false, not true.
        settings.setValue("Toolchain/LoadToEeprom", "maybe");
    }
    const ToolchainSettings read = Stored();
    EXPECT_EQ(read.compilerPath, "");
    EXPECT_EQ(read.serialPort.size(), 4096u);
    EXPECT_FALSE(read.loadToEeprom);
}

TEST_F(SettingsDialogTest, ShowsWhatTheLibraryFindsAndAsksAgainForANewCompiler) {
    // The found label shows the description exactly as the loader gives it, and the port list
    // comes from the script.
    script.compilerDescription = "openspin 1.00.81 on PATH (/usr/bin/openspin)";
    script.serialPorts = {"/dev/ttyUSB0"};
    QSettings settings(File(), QSettings::IniFormat);
    ToolchainSettingsDialog dialog(settings, std::make_shared<FakeLoader>(script));
    WaitForProbe(dialog);
    EXPECT_EQ(dialog.FoundLabel()->text(), "openspin 1.00.81 on PATH (/usr/bin/openspin)");
    ASSERT_EQ(dialog.SerialPortBox()->count(), 1);
    EXPECT_EQ(dialog.SerialPortBox()->itemText(0), "/dev/ttyUSB0");
    // With nothing chosen the only port is used; the choice stays empty, so it follows the port.
    EXPECT_EQ(dialog.SerialPortBox()->currentText(), "");
    EXPECT_TRUE(dialog.SerialPortBox()->lineEdit()->placeholderText().contains("/dev/ttyUSB0"));

    script.compilerDescription =
        "The compiler named in the toolchain settings, \"/nowhere/openspin\", is not an "
        "executable file.";
    dialog.CompilerPathEdit()->setText("/nowhere/openspin");
    // Setting the text alone starts no probe. Emitting editingFinished does, and lastSettings then
    // shows that the probe received the typed path.
    emit dialog.CompilerPathEdit()->editingFinished();
    WaitForProbe(dialog);
    EXPECT_EQ(script.lastSettings.compilerPath, "/nowhere/openspin");
    EXPECT_EQ(dialog.FoundLabel()->text().toStdString(), script.compilerDescription);

    // When the library cannot be loaded, the label shows that message instead of any compiler
    // description.
    script.status = PropellentLoadStatus::kLoadFailed;
    emit dialog.CompilerPathEdit()->editingFinished();
    WaitForProbe(dialog);
    EXPECT_TRUE(
        dialog.FoundLabel()->text().startsWith("The propellent library could not be loaded"));
}

TEST_F(SettingsDialogTest, PathsThatAreNotThereGetANoteUnderTheirField) {
    std::filesystem::create_directories(dir / "folder");
    // The font file exists but is not a real font. The note only checks that the path exists, so
    // this file gets no note.
    std::ofstream(dir / "font.ttf") << "not really a font";
    QSettings settings(File(), QSettings::IniFormat);
    ToolchainSettingsDialog dialog(settings, std::make_shared<FakeLoader>(script));
    WaitForProbe(dialog);
    // With nothing stored, every path field is empty, and an empty field gets no note.
    for (QLineEdit* edit : {dialog.CompilerPathEdit(), dialog.LibraryFolderEdit(),
                            dialog.ExternalLoaderEdit(), dialog.EditorFontEdit()}) {
        EXPECT_EQ(dialog.NoteFor(edit), "");
    }
    // Notes follow text changes directly; no editingFinished is needed for them to update.
    dialog.CompilerPathEdit()->setText(PathToQt(dir / "folder"));
    EXPECT_TRUE(dialog.NoteFor(dialog.CompilerPathEdit()).endsWith("is a folder, not a program."));
    dialog.LibraryFolderEdit()->setText(PathToQt(dir / "missing"));
    EXPECT_TRUE(dialog.NoteFor(dialog.LibraryFolderEdit()).startsWith("There is no folder"));
    // The port box's note is read through SerialPortNote, not NoteFor.
    dialog.SerialPortBox()->setCurrentText(PathToQt(dir / "ttyUSB9"));
    EXPECT_TRUE(dialog.SerialPortNote().startsWith("There is no port"));
    dialog.EditorFontEdit()->setText(PathToQt(dir / "font.ttf"));
    EXPECT_EQ(dialog.NoteFor(dialog.EditorFontEdit()), "");
    dialog.EditorFontEdit()->setText(PathToQt(dir / "gone.ttf"));
    EXPECT_TRUE(dialog.NoteFor(dialog.EditorFontEdit()).startsWith("There is no file"));
    // Clearing a field removes its note again, because empty means "not set".
    dialog.CompilerPathEdit()->setText("");
    EXPECT_EQ(dialog.NoteFor(dialog.CompilerPathEdit()), "");
}

TEST_F(SettingsDialogTest, NamesTheDriverFilesAndRefusesAProgramThatIsNoSpinCompiler) {
    QSettings settings(File(), QSettings::IniFormat);
    ToolchainSettingsDialog dialog(settings, std::make_shared<FakeLoader>(script));
    WaitForProbe(dialog);
    const QString help = dialog.LibraryHelp()->text();
    EXPECT_TRUE(help.contains("Propeller Tool")) << help.toStdString();
    EXPECT_TRUE(help.contains("VGA_1024x768_Tile_Driver_With_Cursor.spin"));

    // A program that runs but answers as no Spin compiler: OK keeps the dialog and says why.
    dialog.show();
    dialog.CompilerPathEdit()->setText("/bin/true");
    emit dialog.CompilerPathEdit()->editingFinished();
    // The identity check is a separate wait from the probe, tracked by CheckingCompiler, with up
    // to 15 s allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.CheckingCompiler(), 15000);
    const QString note = dialog.NoteFor(dialog.CompilerPathEdit());
    // The note under the field is the text CheckCompilerIdentity gives for the same path. The
    // dereference assumes the call returns a message for a program that is no Spin compiler.
    EXPECT_EQ(note.toStdString(), *CheckCompilerIdentity("/bin/true"));
    // OK with a refused compiler keeps the dialog open and stores nothing.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Stored().compilerPath, "");

    // OK before the answer came waits for it; a compiler it then finds is stored.
    const std::filesystem::path spin = dir / "openspin";
    // A shell script whose output starts with a Spin compiler banner. It is made executable by the
    // owner-only permissions on the next line.
    std::ofstream(spin) << "#!/bin/sh\necho 'Propeller Spin/PASM Compiler OpenSpin (c)2012-2018'\n";
    std::filesystem::permissions(spin, std::filesystem::perms::owner_all);
    dialog.CompilerPathEdit()->setText(PathToQt(spin));
    // OK is pressed without editingFinished, so the compiler check is still to come when accept
    // runs.
    dialog.accept();
    // Polls until the check passes and the dialog hides itself; the stored path is then the
    // script's.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 15000);
    EXPECT_EQ(dialog.NoteFor(dialog.CompilerPathEdit()), "");
    EXPECT_EQ(Stored().compilerPath, spin.string());
}

// A library that takes as long as a compiler hanging on --version: held until released.
class SlowLoader : public PropellentLoader {
  public:
    // Blocks until Release opens the gate. The predicate form keeps waiting through spurious
    // wakeups and also returns at once if Release came first. It then marks done and returns a
    // failed load with no library.
    LoadedPropellent Load() override {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return open_; });
        done = true;
        return {PropellentLoadStatus::kLoadFailed, nullptr};
    }
    // Sets the flag under the mutex before notifying, so a waiter checking the predicate cannot
    // miss the change.
    void Release() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    // Atomic because Load sets it on the look-up's thread while the test thread reads it.
    std::atomic<bool> done = false;

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_ and read only inside the wait predicate.
    bool open_ = false;
};

TEST_F(SettingsDialogTest, ASlowLookUpNeitherHangsTheDialogNorKeepsItOpen) {
    auto slow = std::make_shared<SlowLoader>();
    {
        QSettings settings(File(), QSettings::IniFormat);
        ToolchainSettingsDialog dialog(settings, slow);
        // The look-up has already started in the constructor, and the label says so while it runs.
        EXPECT_TRUE(dialog.Probing());
        EXPECT_EQ(dialog.FoundLabel()->text(), "Looking for a Spin compiler...");
        dialog.SerialPortBox()->setCurrentText("/dev/ttyACM0");
        dialog.accept();  // returns at once, with the look-up still running
    }
    // The typed port is stored even though the compiler look-up never answered.
    EXPECT_EQ(Stored().serialPort, "/dev/ttyACM0");
    // Still blocked in Load, after the dialog has been destroyed.
    EXPECT_FALSE(slow->done);
    slow->Release();
    // QTRY_VERIFY polls with its default timeout until the released look-up has returned.
    QTRY_VERIFY(slow->done.load());
    QTest::qWait(50);  // the ended look-up finds no dialog to report to
}

}  // namespace
}  // namespace lumora::testing
