/*
 * Tests AppBuild, which writes the application source and its objects into a private temporary
 * directory, drives the Propellent library through a fake loader and script to compile and
 * optionally download, and then removes that directory. Each AppBuildTest starts a new application
 * and points the build's temporary parent at a scratch directory. It records output lines, message
 * boxes and the library calls in order. Tests check the outcome, the exact output and call
 * sequences, and the files present when Compile ran. They also check that the scratch directory is
 * empty afterwards on success and failure alike. A parameterised table covers load, compile and
 * download failures.
 */
#include "toolchain/app_build.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "build_fakes.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"
#include "toolchain/stand_in_drivers.h"

namespace lumora {
namespace {

using testing::FakeLoader;
using testing::FakePropellentScript;
using testing::RecordingMessages;
using testing::RecordingOutput;
using testing::ScratchDir;

const std::vector<std::string> kDriverFiles = {"VGA_1024x768_Tile_Driver_With_Cursor.spin",
                                               "mouse.spin", "numbers.spin", "Keyboard.spin"};

// The expected source bytes are UTF-16LE, so they can be compared byte for byte with what the fake
// captured.
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    AppendUtf16Le(text, bytes);
    return bytes;
}

// Only the names are compared here; the tests check individual file contents separately.
std::set<std::string> Names(const std::map<std::string, std::string>& files) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.insert(name);
    }
    return names;
}

bool IsEmptyDirectory(const std::filesystem::path& dir) {
    return std::filesystem::is_empty(dir);
}

class AppBuildTest : public ::testing::Test {
  protected:
    // StartNewApplication fills doc_.objects with the drivers. Pointing temporaryParent at
    // scratch_ keeps every build's private directory inside it, so IsEmptyDirectory(scratch_) can
    // show that cleanup happened.
    AppBuildTest() {
        StartNewApplication(doc_);
        seams_.temporaryParent = scratch_;
    }

    AppBuild Build(std::u16string code = u"PUB Start\r\n  x := 1\r\n") const {
        return AppBuild(doc_.appName, std::move(code), doc_.objects);
    }

    ProgramResult Program(const AppBuild& build, ProgramOptions options = {}) {
        return build.ProgramPropellerRam(seams_, options);
    }

    // Member order matters. script_ is built before loader_, and output_, messages_ and loader_
    // are built before seams_, because each later member is constructed with references to earlier
    // ones.
    CLumoraDoc doc_;
    ScratchDir scratch_;
    FakePropellentScript script_;
    FakeLoader loader_{script_};
    RecordingOutput output_;
    RecordingMessages messages_;
    BuildSeams seams_{output_, messages_, loader_};
};

TEST_F(AppBuildTest, ProgrammingWritesCompilesDownloadsAndRemovesEverything) {
    const AppBuild build = Build();
    // Passing a window pointer makes the fake record "Init(window)". The default options leave it
    // null, which gives "Init(null)" in the failure table.
    int window = 0;
    ProgramOptions options;
    options.window = &window;
    // The fake records only the first three settings in its Settings(...) call string.
    options.settings = {"/opt/openspin", "/home/me/lib", "/dev/ttyUSB0", false, ""};
    const ProgramResult result = Program(build, options);

    EXPECT_EQ(result.outcome, ProgramOutcome::kDownloaded);
    EXPECT_EQ(output_.events, (std::vector<std::string>{
                                  "Creating output files in temp directory.",
                                  "Invoking Propellent to compile and program Prop.",
                                  "Propellent compilation successful.",
                                  ToUtf8(kStandInDriversWarning),
                                  "Download to Propeller RAM complete.",
                                  "<scroll>",
                              }));
    EXPECT_EQ(script_.calls,
              (std::vector<std::string>{"Init(window)",
                                        "Settings(/opt/openspin,/home/me/lib,/dev/ttyUSB0)",
                                        "Compile", "Download", "Finalize"}));
    EXPECT_EQ(script_.loads, 1);
    EXPECT_EQ(script_.releases, 1);
    EXPECT_TRUE(messages_.shown.empty());

    // The four driver objects and the source, in a private directory of the action's own.
    std::set<std::string> expected(kDriverFiles.begin(), kDriverFiles.end());
    expected.insert("Untitled.spin");
    EXPECT_EQ(Names(script_.filesAtCompile), expected);
    // The private directory is created with owner-only permissions.
    EXPECT_EQ(script_.directoryMode, 0700u);
    const std::filesystem::path sourcePath(script_.sourcePath);
    EXPECT_EQ(sourcePath.filename(), "Untitled.spin");
    // The source sits one level below scratch_, in the action's own subdirectory rather than in
    // scratch_ itself.
    EXPECT_EQ(sourcePath.parent_path().parent_path(),
              static_cast<const std::filesystem::path&>(scratch_));
    EXPECT_EQ(script_.filesAtCompile["Untitled.spin"], Utf16(build.CodeText()));
    // Objects go out as stored, the driver's byte-order mark included.
    const std::string mouse = script_.filesAtCompile["mouse.spin"];
    ASSERT_GE(mouse.size(), 2u);
    EXPECT_EQ(mouse.substr(0, 2), "\xFF\xFE");
    // Index 1 is mouse in the new application's object order, matching the order of kDriverFiles.
    EXPECT_EQ(mouse, Utf16(doc_.objects[1]->code));

    // This is checked after Program has returned, so the private directory and all five files must
    // already be gone.
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
}

// One row of the failure table. It holds the loader status and the compile or download failure
// given to the fake, then the outcome, output lines, message boxes and library calls the build
// must produce.
struct FailureCase {
    const char* name;
    PropellentLoadStatus status;
    std::optional<CompileError> error;  // file "<source>" stands for the source's full path
    std::optional<std::string> downloadFailure;
    ProgramOutcome outcome;
    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<std::string> calls;
};

// This lets gtest print a failing parameter by its name instead of dumping its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class AppBuildFailure : public AppBuildTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AppBuildFailure, ReportsAsTheTableSaysAndLeavesNothingBehind) {
    const FailureCase& c = GetParam();
    script_.status = c.status;
    script_.downloadFailure = c.downloadFailure;
    // The compile error is set only when the case has one, so the fake's default compile result
    // applies otherwise.
    if (c.error) {
        script_.compileError = c.error;
    }
    const AppBuild build = Build(u"PUB Start\r\n\tfoo(\r\n");
    const ProgramResult result = Program(build);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_FALSE(result.Succeeded());
    // The real source path changes with every run, so output lines naming it are rewritten to
    // "<source>" before comparing with the table. The rfind(prefix, 0) == 0 test is a starts-with
    // check.
    std::vector<std::string> events = output_.events;
    for (std::string& line : events) {
        const std::string prefix = "Error in file: ";
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() &&
            line.substr(prefix.size()) == script_.sourcePath) {
            line = prefix + "<source>";
        }
    }
    EXPECT_EQ(events, c.events);
    std::vector<std::string> shown;
    for (const auto& text : messages_.shown) {
        shown.push_back(ToUtf8(text));
    }
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(script_.calls, c.calls);
    EXPECT_EQ(script_.loads, 1);
    // A library that never loaded has nothing to release. In every other case it must be released
    // exactly once, however the action ended.
    EXPECT_EQ(script_.releases, c.status == PropellentLoadStatus::kLoadFailed ? 0 : 1);
    // No failure path may report a completed download.
    for (const std::string& line : output_.events) {
        EXPECT_NE(line, "Download to Propeller RAM complete.");
    }
    // Every file of the action is gone, whichever way it ended.
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
}

// These two lines are printed before the library is involved. LibraryDoesNotLoad expects only
// these, with no trailing "<scroll>".
const std::vector<std::string> kStart = {"Creating output files in temp directory.",
                                         "Invoking Propellent to compile and program Prop."};

std::vector<std::string> Then(std::vector<std::string> more) {
    std::vector<std::string> all = kStart;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// When compilation fails, Download is never called but Finalize still is. Empty default settings
// show as "Settings(,,)".
const std::vector<std::string> kCompileCalls = {"Init(null)", "Settings(,,)", "Compile",
                                                "Finalize"};

INSTANTIATE_TEST_SUITE_P(
    Table, AppBuildFailure,
    ::testing::Values(
        FailureCase{"LibraryDoesNotLoad",
                    PropellentLoadStatus::kLoadFailed,
                    std::nullopt,
                    std::nullopt,
                    ProgramOutcome::kDllFailedToLoad,
                    kStart,
                    {"Dll failed to load"},
                    {}},
        FailureCase{"EntryPointMissing",
                    PropellentLoadStatus::kEntryPointMissing,
                    std::nullopt,
                    std::nullopt,
                    ProgramOutcome::kDllFailure,
                    Then({"<scroll>"}),
                    {"Dll failure"},
                    {}},
        FailureCase{"ErrorInTheSource",
                    PropellentLoadStatus::kLoaded,
                    CompileError{"<source>", 18, 3, "Expected an instruction or variable"},
                    std::nullopt,
                    ProgramOutcome::kCompileFailed,
                    Then({"Error in file: <source>", "Error: Expected an instruction or variable",
                          "Problem String: foo",
                          "Untitled.spin(2:9) : error : Expected an instruction or variable",
                          "        foo(", "In generated text (read only).", "<scroll>"}),
                    {},
                    kCompileCalls},
        FailureCase{
            "ErrorInAnObject",
            PropellentLoadStatus::kLoaded,
            CompileError{"/elsewhere/mouse.spin", 0, 4, "Undefined symbol"},
            std::nullopt,
            ProgramOutcome::kCompileFailed,
            Then({"Error in file: /elsewhere/mouse.spin", "Error: Undefined symbol",
                  "Problem String: With object.", "mouse.spin(1:1) : error : Undefined symbol",
                  "'' mouse: interface stand-in.", "In the driver object mouse (read only).",
                  "<scroll>"}),
            {},
            kCompileCalls},
        FailureCase{"StartPastTheEnd",
                    PropellentLoadStatus::kLoaded,
                    CompileError{"<source>", 500, 3, "Expected \"}\""},
                    std::nullopt,
                    ProgramOutcome::kCompileFailed,
                    Then({"Error in file: <source>", "Error: Expected \"}\"",
                          "Problem String: ", "Untitled.spin(3:1) : error : Expected \"}\"", "",
                          "In generated text (read only).", "<scroll>"}),
                    {},
                    kCompileCalls},
        // Without a compiler no file is at fault: neither a file nor an empty problem is shown.
        FailureCase{"NoCompiler",
                    PropellentLoadStatus::kLoaded,
                    CompileError{"", 0, 0, "No Spin compiler found. Install OpenSpin."},
                    std::nullopt,
                    ProgramOutcome::kCompileFailed,
                    Then({"Error: No Spin compiler found. Install OpenSpin.", "<scroll>"}),
                    {},
                    kCompileCalls},
        FailureCase{"DownloadFails",
                    PropellentLoadStatus::kLoaded,
                    std::nullopt,
                    std::string("No Propeller found on /dev/ttyUSB0."),
                    ProgramOutcome::kDownloadFailed,
                    Then({"Propellent compilation successful.", ToUtf8(kStandInDriversWarning),
                          "Download to Propeller RAM failed: No Propeller found on /dev/ttyUSB0.",
                          "<scroll>"}),
                    {},
                    {"Init(null)", "Settings(,,)", "Compile", "Download", "Finalize"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets count a CR LF pair as one character and a tab as eight columns. For example, in {u"\tx",
// 6, 3} the tab covers offsets 0 to 7. Starting at 6 therefore yields two spaces, and x at offset
// 8 completes "  x". Out-of-range or negative starts and lengths yield an empty string instead of
// failing.
TEST(ProblemText, CutsTheTextAsTheOutputPaneShowsIt) {
    const struct {
        std::u16string code;
        std::int64_t start;
        std::int64_t length;
        std::u16string expected;
    } cases[] = {
        {u"ab\r\ncd", 3, 2, u"cd"},   // CR LF counts once
        {u"ab\r\ncd", 2, 2, u"\rc"},  // and becomes a CR
        {u"\tx", 8, 1, u"x"},         // a tab is eight spaces
        {u"\tx", 6, 3, u"  x"},
        {u"abc", 1, 100, u"bc"},  // clipped to the end
        {u"abc", 3, 1, u""},      // a start at or past the end
        {u"abc", 99, 1, u""},
        {u"abc", -1, 2, u""},  // values from the library are not trusted
        {u"abc", 0, -5, u""},
        {u"a\rb\nc", 2, 3, u"b\nc"},  // a lone CR or LF stays as it is
    };
    for (const auto& c : cases) {
        // The streamed code and range identify which case failed.
        EXPECT_EQ(ProblemText(c.code, c.start, c.length), c.expected)
            << ToUtf8(c.code) << " @" << c.start << "+" << c.length;
    }
}

TEST_F(AppBuildTest, UserObjectsAreWrittenUnderTheirStemAndUnsafeNamesAreSkipped) {
    // The stem, not the full path, decides the written file name. Stems containing a separator,
    // "..", or nothing at all are skipped, so only Servo32.spin joins the expected set.
    auto add = [&](std::u16string fileName, std::u16string stem) {
        auto object = std::make_unique<CLmObject>();
        object->fileName = std::move(fileName);
        object->fileStem = std::move(stem);
        object->name = u"obj";
        object->code = u"PUB Go\r\n";
        doc_.objects.push_back(std::move(object));
    };
    add(u"/home/me/spin/Servo32.spin", u"Servo32");
    add(u"/home/me/evil.spin", u"../evil");
    add(u"/home/me/a.spin", u"sub/a");
    add(u"/home/me/empty.spin", u"");
    const AppBuild build = Build();
    Program(build);

    std::set<std::string> expected(kDriverFiles.begin(), kDriverFiles.end());
    expected.insert({"Untitled.spin", "Servo32.spin"});
    EXPECT_EQ(Names(script_.filesAtCompile), expected);
    EXPECT_EQ(script_.filesAtCompile["Servo32.spin"], Utf16(u"PUB Go\r\n"));
    // The private directory is one level below scratch_, so a stem of "../evil" would otherwise
    // have written evil.spin into scratch_ itself.
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "evil.spin"));
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
}

TEST_F(AppBuildTest, ASourceThatCannotBeWrittenStopsBeforeTheLibraryIsLoaded) {
    // A source name with a separator, "..", or no name at all cannot be written. The action stops
    // after its first output line, shows one message naming the file, and never loads the library.
    for (const std::u16string name : {u"a/b", u"..", u""}) {
        output_.events.clear();
        messages_.shown.clear();
        const AppBuild build(name, u"PUB Start\r\n", doc_.objects);
        const ProgramResult result = Program(build);
        EXPECT_EQ(result.outcome, ProgramOutcome::kSourceNotWritten) << ToUtf8(name);
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], u"Cannot write the source file " + name + u".spin.");
        EXPECT_EQ(output_.events,
                  std::vector<std::string>{"Creating output files in temp directory."});
    }
    EXPECT_EQ(script_.loads, 0);
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
}

TEST_F(AppBuildTest, ADirectoryThatCannotBeMadeIsReported) {
    // The parent directory does not exist, so the build cannot make its private directory and
    // reports the full path instead of creating parents.
    seams_.temporaryParent = scratch_ / "missing";
    const ProgramResult result = Program(Build());
    EXPECT_EQ(result.outcome, ProgramOutcome::kNoDirectory);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(ToUtf8(messages_.shown[0]),
              "Cannot create a build directory in " + (scratch_ / "missing").string() + ".");
    EXPECT_EQ(script_.loads, 0);
}

TEST_F(AppBuildTest, EditedCodeIsWhatGetsCompiledAndTabsAreWarnedAbout) {
    AppBuild build = Build();
    {
        // While the editor is open the objects sit in a directory of their own.
        std::optional<ActionDirectory> objects = build.WriteObjectsForEditing(scratch_);
        ASSERT_TRUE(objects);
        for (const std::string& name : kDriverFiles) {
            EXPECT_TRUE(std::filesystem::exists(objects->Path() / name)) << name;
        }
        build.AcceptEditedCode(u"PUB Start\r\n  y := 2\r\n", messages_);
        EXPECT_TRUE(messages_.shown.empty());
    }
    EXPECT_TRUE(IsEmptyDirectory(scratch_));

    // Code containing a tab is still accepted, but one warning is shown, and that edited text is
    // what gets compiled.
    build.AcceptEditedCode(u"PUB Start\r\n\ty := 3\r\n", messages_);
    EXPECT_EQ(messages_.shown,
              std::vector<std::u16string>{
                  u"Tab characters detected in code.  Tabs may affect code heirarchy"});
    Program(build);
    EXPECT_EQ(script_.filesAtCompile["Untitled.spin"], Utf16(u"PUB Start\r\n\ty := 3\r\n"));
}

TEST_F(AppBuildTest, ProgrammingTwiceWritesLoadsAndCleansUpEachTime) {
    const AppBuild build = Build();
    Program(build);
    const std::string first = script_.sourcePath;
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
    script_.filesAtCompile.clear();
    Program(build);
    EXPECT_EQ(script_.loads, 2);
    EXPECT_EQ(script_.releases, 2);
    // Five files means the four drivers plus the source, written again on the second run.
    EXPECT_EQ(script_.filesAtCompile.size(), 5u);
    EXPECT_NE(script_.sourcePath, first);  // a fresh private directory each time
    EXPECT_TRUE(IsEmptyDirectory(scratch_));
}

TEST_F(AppBuildTest, TheLoadersNotesComeBeforeTheResultWhichNamesTheTarget) {
    const AppBuild build = Build();
    script_.downloadNotes = {"/dev/pts/3 has no DTR line; no reset was sent."};
    ProgramOptions options;
    // With loadToEeprom set, the result lines name the EEPROM instead of RAM. The loader's notes
    // come just before the result line, followed by "<scroll>".
    options.settings.loadToEeprom = true;
    EXPECT_EQ(Program(build, options).outcome, ProgramOutcome::kDownloaded);
    ASSERT_GE(output_.events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(output_.events.end() - 3, output_.events.end()),
              (std::vector<std::string>{"/dev/pts/3 has no DTR line; no reset was sent.",
                                        "Download to Propeller EEPROM complete.", "<scroll>"}));

    script_.downloadFailure = "No Propeller answered on /dev/ttyUSB0.";
    output_.events.clear();
    EXPECT_EQ(Program(build, options).outcome, ProgramOutcome::kDownloadFailed);
    EXPECT_NE(std::find(output_.events.begin(), output_.events.end(),
                        "Download to Propeller EEPROM failed: No Propeller answered on "
                        "/dev/ttyUSB0."),
              output_.events.end());
}

TEST_F(AppBuildTest, CompileOnlyKeepsTheImageAndNeverDownloads) {
    ProgramOptions options;
    // Compile only calls SaveImage with the image file name and never calls Download. The image
    // size 1234 and the text "compiled image" come from the fake.
    options.download = false;
    options.imageOut = scratch_ / "app.binary";
    ProgramResult result = Program(Build(), options);
    EXPECT_EQ(result.outcome, ProgramOutcome::kCompiled);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.imageSize, 1234);
    EXPECT_EQ(script_.calls, (std::vector<std::string>{"Init(null)", "Settings(,,)", "Compile",
                                                       "SaveImage(app.binary)", "Finalize"}));
    EXPECT_EQ(testing::ReadWholeFile(scratch_ / "app.binary"), "compiled image");

    // A folder where the image should go is left alone, and the output says why.
    const std::filesystem::path folder = scratch_ / "folder.binary";
    // An existing folder at the image path is not replaced. The action ends as kImageNotSaved, and
    // the output explains why.
    std::filesystem::create_directory(folder);
    options.imageOut = folder;
    output_.events.clear();
    EXPECT_EQ(Program(Build(), options).outcome, ProgramOutcome::kImageNotSaved);
    const std::string notSaved = "Could not save the program image to " + folder.string() + ". '" +
                                 folder.string() + "' is a folder; it was left as it is";
    EXPECT_NE(std::find(output_.events.begin(), output_.events.end(), notSaved),
              output_.events.end());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    options.imageOut = scratch_ / "app.binary";

    // An image that cannot be saved fails the action, and nothing is downloaded.
    script_.calls.clear();
    // A failed save ends the action even when a download was requested, so Download never runs.
    script_.saveImageWorks = false;
    output_.events.clear();
    options.download = true;
    result = Program(Build(), options);
    EXPECT_EQ(result.outcome, ProgramOutcome::kImageNotSaved);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(output_.events[4],
              "Could not save the program image to " + (scratch_ / "app.binary").string() + ".");
    EXPECT_EQ(std::count(script_.calls.begin(), script_.calls.end(), "Download"), 0);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// Variables at $4000, the stack from $7C10: 254 longs left for it.
const std::vector<std::uint8_t> kCrowdedImage = {0,    0,    0,    0,    0,    0, 0x10, 0,
                                                 0x00, 0x40, 0x10, 0x7C, 0x18, 0, 0x14, 0x7C};

TEST_F(AppBuildTest, TheFiguresAndTheStandInWarningFollowASuccessfulCompile) {
    // Given this image, the build reports the figures and warns about the small stack. The three
    // figures add up to 8192 longs.
    script_.image = kCrowdedImage;
    ProgramOptions options;
    options.download = false;
    const ProgramResult result = Program(Build(), options);
    ASSERT_TRUE(result.ramFigures.has_value());
    EXPECT_EQ(*result.ramFigures, (HubRamFigures{4096, 3842, 254}));
    ASSERT_EQ(output_.events.size(), 7u);
    EXPECT_EQ(output_.events[3],
              "Program: 4096 longs  Variables: 3842 longs  Free for stack: "
              "254 longs");
    EXPECT_EQ(output_.events[4].rfind("Warning: only 254 longs are free for the stack", 0), 0u);
    EXPECT_EQ(output_.events[5], ToUtf8(kStandInDriversWarning));

    // The library's drivers: no warning.
    for (auto& object : doc_.objects) {
        if (object->resourceId != 0) {
            object->code = u"PUB start\r\n";
        }
    }
    output_.events.clear();
    Program(Build(), options);
    EXPECT_EQ(
        std::count(output_.events.begin(), output_.events.end(), ToUtf8(kStandInDriversWarning)),
        0);
}

TEST_F(AppBuildTest, LoadingStandInsIsAskedAndNoStopsBeforeTheDownload) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        script_.calls.clear();
        int asked = 0;
        ProgramOptions options;
        // The question is asked once per downloading action. A "no" ends the action as
        // kLoadDeclined before Download is called.
        options.confirmStandInLoad = [&] {
            ++asked;
            return yes;
        };
        const ProgramResult result = Program(Build(), options);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result.outcome,
                  yes ? ProgramOutcome::kDownloaded : ProgramOutcome::kLoadDeclined);
        EXPECT_EQ(std::count(script_.calls.begin(), script_.calls.end(), "Download"), yes ? 1 : 0);
    }
    // Compile only loads nothing, so nothing is asked.
    int asked = 0;
    ProgramOptions compileOnly;
    compileOnly.download = false;
    // The comma expression counts the call and then answers no; a compile-only action must never
    // reach it.
    compileOnly.confirmStandInLoad = [&] { return ++asked, false; };
    EXPECT_EQ(Program(Build(), compileOnly).outcome, ProgramOutcome::kCompiled);
    EXPECT_EQ(asked, 0);
}

// Once the answer has been yes, the consent stays given. The third Allow is therefore not asked,
// which leaves asked at 2 and the third answer unread.
TEST(StandInLoadConsent, AskedUntilTheAnswerIsYes) {
    StandInLoadConsent consent;
    std::vector<bool> answers = {false, true, false};
    int asked = 0;
    const auto ask = [&] { return answers[static_cast<std::size_t>(asked++)]; };
    EXPECT_FALSE(consent.Allow(ask));
    EXPECT_TRUE(consent.Allow(ask));
    EXPECT_TRUE(consent.Allow(ask));
    EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace lumora
