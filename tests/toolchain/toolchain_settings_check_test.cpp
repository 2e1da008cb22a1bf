/*
 * Checks the settings validator, which turns each unsound toolchain setting into a note, and the
 * compiler identity check, which asks a program for its version. The fixture builds a scratch tree
 * with two executable scripts in bin, a library folder and a non-executable plain file. It passes
 * bin followed by a nonexistent folder as the search path. Each unsound value must produce a note
 * on its own field only, with the path in double quotes, while sound and empty values produce
 * none. The identity check is run both with an injected query and with real programs.
 */
#include "toolchain/toolchain_settings_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "test_files.h"

namespace lumora {
namespace {

using testing::ScratchDir;

// before"quoted"after, built by appending: GCC 12 raises a false -Wrestrict alarm on
// "literal" + std::string in optimised builds.
std::string Note(std::string_view before, std::string_view quoted, std::string_view after) {
    // Reserving room for all three parts plus two quotes lets the appends fit without
    // reallocating.
    std::string note;
    note.reserve(before.size() + quoted.size() + after.size() + 2);
    note.append(before).append(1, '"').append(quoted).append(1, '"').append(after);
    return note;
}

class SettingsCheck : public ::testing::Test {
  protected:
    SettingsCheck() {
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "lib");
        // The 0755 mode makes the two scripts count as programs, while plain.txt gets 0644 and
        // stays a regular file without execute bits.
        Write(dir / "bin" / "openspin", 0755);
        Write(dir / "bin" / "myloader", 0755);
        Write(dir / "plain.txt", 0644);
    }
    static void Write(const std::filesystem::path& path, mode_t mode) {
        // The shell line makes the file a runnable script once chmod sets the execute bits; the
        // chmod result is not checked.
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), mode);
    }
    ToolchainSettingsNotes Check(const ToolchainSettings& settings,
                                 const std::string& font = "") const {
        // The last argument is the search path for a loader named without a folder: the scratch
        // bin first, then a folder that does not exist, so myloader is found and noloader is not.
        return CheckToolchainSettings(settings, font, (dir / "bin").string() + ":/nonexistent");
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    ScratchDir dir;
};

TEST_F(SettingsCheck, EmptyAndSoundValuesHaveNoNote) {
    // Default settings leave every string empty, which counts as not set rather than unsound.
    const ToolchainSettingsNotes empty = Check({});
    EXPECT_FALSE(empty.compilerPath || empty.libraryFolder || empty.serialPort ||
                 empty.externalLoader || empty.editorFontFile);
    const ToolchainSettingsNotes sound = Check(
        {Path("bin/openspin"), Path("lib"), "/dev/null", true, "myloader -p {port} '{image}'"},
        Path("plain.txt"));
    EXPECT_FALSE(sound.compilerPath || sound.libraryFolder || sound.serialPort ||
                 sound.externalLoader || sound.editorFontFile);
    // A loader named with its folder is checked there, with quotes around a spaced name.
    EXPECT_FALSE(
        Check({"", "", "", false, Note("", Path("bin/myloader"), " {image}")}).externalLoader);
}

TEST_F(SettingsCheck, EachUnsoundValueIsNamedInItsNote) {
    using Field = std::optional<std::string> ToolchainSettingsNotes::*;
    struct Case {
        ToolchainSettings settings;
        std::string font;
        Field field;
        std::string note;
    };
    const std::string missing = Path("missing");
    // The rows cover missing paths, a folder where a program or font file is wanted, a
    // non-executable file, a plain file given as a folder or a port, a loader absent from the
    // search path, a blank loader line, and a loader given by a non-executable path.
    const Case cases[] = {
        {{missing, "", "", false, ""},
         "",
         &ToolchainSettingsNotes::compilerPath,
         Note("There is no file ", missing, ".")},
        {{Path("lib"), "", "", false, ""},
         "",
         &ToolchainSettingsNotes::compilerPath,
         Note("", Path("lib"), " is a folder, not a program.")},
        {{Path("plain.txt"), "", "", false, ""},
         "",
         &ToolchainSettingsNotes::compilerPath,
         Note("", Path("plain.txt"), " is not an executable program.")},
        {{"", missing, "", false, ""},
         "",
         &ToolchainSettingsNotes::libraryFolder,
         Note("There is no folder ", missing, ".")},
        {{"", Path("plain.txt"), "", false, ""},
         "",
         &ToolchainSettingsNotes::libraryFolder,
         Note("", Path("plain.txt"), " is not a folder.")},
        {{"", "", missing, false, ""},
         "",
         &ToolchainSettingsNotes::serialPort,
         Note("There is no port ", missing, " now: is the adapter plugged in?")},
        {{"", "", Path("plain.txt"), false, ""},
         "",
         &ToolchainSettingsNotes::serialPort,
         Note("", Path("plain.txt"), " is not a serial device.")},
        {{"", "", "", false, "noloader {image}"},
         "",
         &ToolchainSettingsNotes::externalLoader,
         "The loader program \"noloader\" is not on PATH."},
        {{"", "", "", false, "   "},
         "",
         &ToolchainSettingsNotes::externalLoader,
         "The loader command line names no program."},
        {{"", "", "", false, Path("plain.txt") + " {image}"},
         "",
         &ToolchainSettingsNotes::externalLoader,
         Note("", Path("plain.txt"), " is not an executable program.")},
        {{},
         missing,
         &ToolchainSettingsNotes::editorFontFile,
         Note("There is no file ", missing, ".")},
        {{},
         Path("lib"),
         &ToolchainSettingsNotes::editorFontFile,
         Note("", Path("lib"), " is not a font file.")},
    };
    for (const Case& c : cases) {
        const ToolchainSettingsNotes notes = Check(c.settings, c.font);
        ASSERT_TRUE((notes.*c.field).has_value()) << c.note;
        EXPECT_EQ(*(notes.*c.field), c.note);
        int others = 0;
        for (Field field :
             {&ToolchainSettingsNotes::compilerPath, &ToolchainSettingsNotes::libraryFolder,
              &ToolchainSettingsNotes::serialPort, &ToolchainSettingsNotes::externalLoader,
              &ToolchainSettingsNotes::editorFontFile}) {
            // Each bool adds 0 or 1, counting notes set on fields other than the expected one; any
            // count above zero means the value also produced a note elsewhere.
            others += field != c.field && (notes.*field).has_value();
        }
        EXPECT_EQ(others, 0) << c.note;
    }
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// The query stub records the program and argument it was asked with and returns the row's answer;
// nullopt stands for a program that did not finish.
TEST(CompilerIdentity, OnlyAProgramThatNamesASpinCompilerIsOne) {
    testing::ScratchDir dir;
    const std::string openspin = (dir / "openspin").string();
    const std::string flexspin = (dir / "flexspin").string();
    for (const std::string& path : {openspin, flexspin}) {
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
    }
    // The rows fix the flag used: -h for a program named openspin and --version for flexspin. A
    // missing file is reported before any query, and an empty path gives no note.
    const struct {
        std::string path;
        std::optional<std::string> answer;  // nothing: it did not finish
        std::string argument;
        std::optional<std::string> note;
    } cases[] = {
        {openspin, "Propeller Spin/PASM Compiler 'OpenSpin' (c)2012-2018\nVersion 1.00.81\n", "-h",
         std::nullopt},
        {flexspin, "Propeller Spin/PASM Compiler 'FlexSpin' (c) 2011-2023\n", "--version",
         std::nullopt},
        {openspin, "", "-h",
         Note("", openspin,
              " is not a Spin compiler: asked its version, it names neither OpenSpin nor "
              "FlexSpin.")},
        {openspin, std::nullopt, "-h",
         Note("", openspin, " did not answer when asked its version.")},
        {(dir / "missing").string(), "OpenSpin", "",
         Note("There is no file ", (dir / "missing").string(), ".")},
        {"", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string asked;
        // The lambda captures asked and the current row by reference, so each iteration answers
        // with its own row.
        const auto query = [&](const std::string& program, const std::string& argument) {
            asked = program + " " + argument;
            return c.answer;
        };
        EXPECT_EQ(CheckCompilerIdentity(c.path, query), c.note);
        if (!c.argument.empty()) {
            // Rows with an argument require the query to have received exactly that path and that
            // flag.
            EXPECT_EQ(asked, c.path + " " + c.argument);
        }
    }
}

TEST(CompilerIdentity, TheRealQueryRefusesAProgramThatSaysNothing) {
    // Without a query argument the real program runs; /bin/true prints nothing, so its answer
    // names neither compiler.
    EXPECT_EQ(CheckCompilerIdentity("/bin/true"),
              Note("", "/bin/true",
                   " is not a Spin compiler: asked its version, it names neither OpenSpin nor "
                   "FlexSpin."));
    testing::ScratchDir dir;
    const std::string fake = (dir / "openspin").string();
    // Printing a line that names the compiler is enough for the real query to accept the script.
    std::ofstream(fake) << "#!/bin/sh\necho \"Propeller Spin/PASM Compiler 'OpenSpin'\"\n";
    ::chmod(fake.c_str(), 0755);
    EXPECT_EQ(CheckCompilerIdentity(fake), std::nullopt);
}

}  // namespace
}  // namespace lumora
