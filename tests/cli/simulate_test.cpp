/*
 * Tests simulate, which compiles the generated program with the compiler named by
 * LUMORA_SPIN_COMPILER and runs it on a simulated chip. Its dump must match what preview produces
 * for the same script. The SimulateCli fixture writes a fake compiler script into its scratch
 * folder and points the variable at it; the script refers to $src and $out. The tests cover
 * matching output, failure reasons with exit 1, and argument errors that stop the run before the
 * compiler is started.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "fake_compiler.h"
#include "run_cli.h"
#include "test_files.h"

namespace lumora {
namespace {

using testing::RunCli;
using testing::ScratchDir;

const std::string kFixtures = LUMORA_FIXTURES_DIR;
// The shared Spin sources, two folders above the fixtures root.
const std::string kSpin = kFixtures + "/../../resources/spin/";

// The tool compiles through the built propellent library; the compiler is a fake that hands
// back the committed image of the new application, once it has checked that the bridges
// were written in place of the drivers and the numbers object as it is.
class SimulateCli : public ::testing::Test {
  protected:
    // Overwrites any earlier setting, so each call replaces the compiler used by later runs.
    void UseCompiler(const std::string& body) {
        const auto path = testing::WriteFakeCompiler(dir_ / "openspin", body);
        ::setenv("LUMORA_SPIN_COMPILER", path.c_str(), 1);
    }
    // The script compares the three bridged files beside the source with the simulator copies, and
    // numbers.spin with the shared original. On any mismatch it prints the reason and exits 1;
    // otherwise it copies the committed image to $out.
    void UseCommittedImage() {
        std::string body = "dir=$(dirname \"$src\")\n";
        for (const char* bridged : {"VGA_1024x768_Tile_Driver_With_Cursor", "mouse", "Keyboard"}) {
            body += "cmp -s \"$dir/" + std::string(bridged) + ".spin\" '" + kSpin + "simulator/" +
                    bridged + ".spin' || { echo 'no bridge for " + bridged + "'; exit 1; }\n";
        }
        body += "cmp -s \"$dir/numbers.spin\" '" + kSpin +
                "numbers.spin' || { echo 'numbers changed'; exit 1; }\n";
        body += "cp '" + kFixtures + "/simulator/new_application.binary' \"$out\"";
        UseCompiler(body);
    }
    // Clears the variable so later tests do not inherit a compiler from this scratch folder, which
    // is removed with dir_.
    ~SimulateCli() override { ::unsetenv("LUMORA_SPIN_COMPILER"); }
    ScratchDir dir_;
};

TEST_F(SimulateCli, RunsTheScriptOnTheChipAndDumpsWhatPreviewDumps) {
    UseCommittedImage();
    // The empty script, a click, and a press-move-release drag must all give identical dumps under
    // simulate and preview.
    for (const char* script : {"", "move 16 21; down; up", "move 30 6; down; move 35 9; up"}) {
        const auto simulated = RunCli({"simulate", "--new", "--events", script, "--dump-tiles"});
        ASSERT_EQ(simulated.exitCode, 0) << script << "\n" << simulated.err;
        const auto previewed = RunCli({"preview", "--new", "--events", script, "--dump-tiles"});
        ASSERT_EQ(previewed.exitCode, 0);
        EXPECT_EQ(simulated.out, previewed.out) << script;
        // The build's lines keep stdout for the dump.
        EXPECT_NE(simulated.err.find("Propellent compilation successful."), std::string::npos);
    }
    const std::string png = (dir_ / "screen.png").string();
    // A key event, half size and PNG output, to exercise the image path as well.
    const auto written = RunCli({"simulate", "--new", "--events", "key 0x54", "--half", "-o", png});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(testing::ReadWholeFile(png).substr(1, 3), "PNG");
}

TEST_F(SimulateCli, ExitsOneWithTheReason) {
    struct Case {
        const char* name;
        std::string compiler;
        std::vector<std::string> extra;
        std::string reason;  // the last line on stderr begins with it
    };
    // A compile error is reported with the compiler's message. An image from a succeeding compiler
    // can still be refused, and with --max-ms 5 the committed program does not get back to waiting
    // for input in time.
    const Case cases[] = {
        {"compile error",
         "echo \"$src(1:2) : error : Expected PUB or PRI\"\n"
         "printf 'Line:\\nx\\nOffending Item: Lumora\\n'\nexit 1",
         {},
         "lumora-cli simulate: compile error: Expected PUB or PRI"},
        {"refused image",
         testing::SucceedingCompilerBody(64),
         {},
         "lumora-cli simulate: the image was refused: "},
        {"no idle in time",
         "",
         {"--max-ms", "5"},
         "lumora-cli simulate: the program did not get back to waiting for input within 5 "
         "simulated ms"},
    };
    for (const Case& c : cases) {
        if (c.compiler.empty()) {
            UseCommittedImage();
        } else {
            UseCompiler(c.compiler);
        }
        std::vector<std::string> args = {"simulate", "--new", "--events", "", "--dump-tiles"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        // Searching from size() - 2 skips the trailing newline, so for "a\nb\n" this finds index 1
        // and the last line is "b\n". With no earlier newline the whole of stderr counts as the
        // last line.
        const std::size_t last = result.err.rfind('\n', result.err.size() - 2);
        const std::string lastLine = result.err.substr(last == std::string::npos ? 0 : last + 1);
        // rfind at position 0 checks that the line begins with the reason.
        EXPECT_EQ(lastLine.rfind(c.reason, 0), 0u) << c.name << ": " << result.err;
    }
}

TEST_F(SimulateCli, RefusesBadArgumentsBeforeCompiling) {
    // A compiler that leaves a marker file if it is ever run.
    UseCompiler("echo compiled > \"$out\"; touch '" + (dir_ / "ran").string() + "'");
    // --max-ms of 0, not numeric, 3600001 (one past 3600000) or missing a value; an unknown event;
    // no --events at all.
    const std::vector<std::string> bad[] = {
        {"simulate", "--new", "--events", "", "--dump-tiles", "--max-ms", "0"},
        {"simulate", "--new", "--events", "", "--dump-tiles", "--max-ms", "12x"},
        {"simulate", "--new", "--events", "", "--dump-tiles", "--max-ms", "3600001"},
        {"simulate", "--new", "--events", "", "--dump-tiles", "--max-ms"},
        {"simulate", "--new", "--events", "jump", "--dump-tiles"},
        {"simulate", "--new", "--dump-tiles"},
    };
    for (const auto& args : bad) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_EQ(result.err.rfind("lumora-cli simulate: ", 0), 0u) << result.err;
    }
    // No refused argument list reached the compiler.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ran"));
}

}  // namespace
}  // namespace lumora
