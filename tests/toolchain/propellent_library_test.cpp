/*
 * Runs the real built Propellent library, loaded from LUMORA_PROPELLENT_PATH, against fake
 * compiler scripts. One test drives a full program-to-RAM build and checks the image, the Output
 * lines and the leftover temporary files. The others check the compiler description, how load
 * failures are told apart, and where the installed library is looked for.
 */
#include "toolchain/propellent_library.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "build_fakes.h"
#include "fake_compiler.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"
#include "toolchain/app_build.h"
#include "toolchain/stand_in_drivers.h"

namespace lumora {
namespace {

using testing::RecordingMessages;
using testing::RecordingOutput;
using testing::ScratchDir;

// Sets an environment variable for one test and restores it afterwards.
class ScopedVariable {
  public:
    // Keeps only the name pointer, so name must outlive this object, as a string literal does.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // Copied now, because the storage getenv returns may change once setenv runs.
        if (const char* old = ::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        // A variable that did not exist before is removed rather than set to empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PropellentLibrary, TheBuiltLibraryCompilesThroughAFakeCompilerAndSaysItDidNotLoad) {
    ScratchDir dir;
    const auto compiler =
        testing::WriteFakeCompiler(dir / "openspin",
                                   // A header with the variables at $20 and the stack at $30.
                                   "printf '\\0\\0\\0\\0\\0\\0\\20\\0\\40\\0\\60\\0' > \"$out\"\n"
                                   "head -c 88 /dev/zero >> \"$out\"\nexit 0");
    // Points the library at the fake compiler for this test only.
    ScopedVariable variable("LUMORA_SPIN_COMPILER", compiler.string());

    CLumoraDoc doc;
    ASSERT_TRUE(StartNewApplication(doc));
    const AppBuild build(doc.appName, u"PUB Start\r\n", doc.objects);
    PropellentLibraryLoader loader(LUMORA_PROPELLENT_PATH);
    RecordingOutput output;
    RecordingMessages messages;
    std::filesystem::create_directories(dir / "tmp");
    // Temporary files go to a directory of the test's own, so the emptiness check at the end sees
    // only what this build left.
    BuildSeams seams{output, messages, loader, dir / "tmp"};
    ProgramOptions options;
    // Asking for an image file lets the test check its size on disk against the reported size.
    options.imageOut = dir / "app.binary";
    const ProgramResult result = build.ProgramPropellerRam(seams, options);

    // The build gets through compiling and saving, but the download step fails and is reported
    // with this outcome.
    EXPECT_EQ(result.outcome, ProgramOutcome::kDownloadFailed);
    EXPECT_EQ(result.imageSize, 100);
    EXPECT_EQ(testing::ReadWholeFile(dir / "app.binary").size(), 100u);
    // Seven events in all, and only indices 2 to 5 are checked by content.
    ASSERT_EQ(output.events.size(), 7u);
    EXPECT_EQ(output.events[2], "Propellent compilation successful.");
    // The figures come from the image's header, handed over by the library.
    EXPECT_EQ(output.events[3], "Program: 8 longs  Variables: 2 longs  Free for stack: 8182 longs");
    EXPECT_EQ(output.events[4], ToUtf8(kStandInDriversWarning));
    EXPECT_EQ(output.events[5].rfind("Download to Propeller RAM failed: ", 0), 0u);
    // The failure reaches the Output pane only; no message is shown.
    EXPECT_TRUE(messages.shown.empty());
    // Whatever the build wrote to its temporary directory has been removed.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

TEST(PropellentLibrary, TheBuiltLibraryDescribesTheCompilerTheSettingsName) {
    ScratchDir dir;
    const auto compiler =
        testing::WriteFakeCompiler(dir / "flexspin", "echo \"Version 6.1.0 -- fake\"");
    PropellentLibraryLoader loader(LUMORA_PROPELLENT_PATH);
    // Each pair is a compiler path for the settings and the description expected for it.
    for (const auto& [setting, expected] :
         {std::pair<std::string, std::string>{
              compiler.string(),
              "flexspin 6.1.0 in the toolchain settings (" + compiler.string() + ")"},
          {"/nowhere/openspin",
           "The compiler named in the toolchain settings, \"/nowhere/openspin\", is not an "
           "executable file."}}) {
        // Each setting gets a fresh load, with Init before the settings and Finalize before the
        // library is dropped at the end of the loop.
        LoadedPropellent loaded = loader.Load();
        ASSERT_EQ(loaded.status, PropellentLoadStatus::kLoaded);
        loaded.api->InitPropellent(nullptr);
        ToolchainSettings settings;
        settings.compilerPath = setting;
        loaded.api->ApplySettings(settings);
        // For a working compiler the version comes from the fake's output line; a path that is not
        // an executable yields a sentence naming that path.
        EXPECT_EQ(loaded.api->DescribeCompiler(), expected);
        loaded.api->FinalizePropellent();
    }
}

TEST(PropellentLibrary, AMissingLibraryOrOneWithoutTheEntryPointsIsTold) {
    PropellentLibraryLoader missing("/nonexistent/libpropellent.so");
    EXPECT_EQ(missing.Load().status, PropellentLoadStatus::kLoadFailed);
    // The C library loads but has none of the four entry points.
    PropellentLibraryLoader wrong("libc.so.6");
    const LoadedPropellent loaded = wrong.Load();
    EXPECT_EQ(loaded.status, PropellentLoadStatus::kEntryPointMissing);
    // No api is handed out when an entry point is missing.
    EXPECT_EQ(loaded.api, nullptr);
}

TEST(PropellentLibrary, TheInstalledPathIsBesideTheRunningProgram) {
    // The relative part is resolved from the running program's directory.
    const auto path = InstalledPropellentPath("../lib/lumora");
    ASSERT_TRUE(path);
    // /proc/self/exe is a Linux link to the running executable.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(*path, (self.parent_path().parent_path() / "lib" / "lumora" / kPropellentFileName));
}

}  // namespace
}  // namespace lumora
