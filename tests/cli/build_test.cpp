/*
 * Runs the build command end to end through RunCli. A shell-script compiler is written into a
 * scratch folder and named by the LUMORA_SPIN_COMPILER environment variable, and a FakePropeller
 * serves as the serial port. Each test checks the exit code (0 on success, 1 on a compile or load
 * failure, 2 on bad arguments), the exact lines on stdout and stderr, and the image that -o kept.
 * The fixture's destructor clears the variable so that no later test inherits the fake.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../propeller_loader/fake_propeller.h"
#include "../propeller_loader/synthetic_image.h"
#include "fake_compiler.h"
#include "model/text_encoding.h"
#include "run_cli.h"
#include "test_files.h"
#include "toolchain/stand_in_drivers.h"

namespace lumora {
namespace {

using testing::RunCli;
using testing::ScratchDir;

// The tool finds the built propellent library beside itself; only the compiler is a fake.
class BuildCli : public ::testing::Test {
  protected:
    // Overwrites both the script and the variable, so a second call in the same test replaces the
    // first compiler.
    void UseCompiler(const std::string& body) {
        const auto path = testing::WriteFakeCompiler(dir_ / "openspin", body);
        ::setenv("LUMORA_SPIN_COMPILER", path.c_str(), 1);
    }
    // A compiler that writes the given image, as a real one would.
    void UseCompilerWriting(const std::vector<std::uint8_t>& image) {
        // The image goes into a file first, and the script's body copies it to whatever path $out
        // names.
        const std::string prepared = (dir_ / "prepared.binary").string();
        std::ofstream(prepared, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        UseCompiler("cp '" + prepared + "' \"$out\"");
    }
    ~BuildCli() override { ::unsetenv("LUMORA_SPIN_COMPILER"); }
    ScratchDir dir_;
};

TEST_F(BuildCli, CompileOnlyPrintsTheOutputLinesAndTheProgramSize) {
    // The expected figures match this size: 4572 bytes / 4 = 1143 longs, and 8192 - 1143 = 7049
    // longs free for stack.
    UseCompilerWriting(testing::SyntheticImage(4572, 9));
    const std::string image = (dir_ / "app.binary").string();
    const auto result = RunCli({"build", "--new", "--compile-only", "-o", image});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Untitled.spin successfully created.\n"
              "Creating output files in temp directory.\n"
              "Invoking Propellent to compile and program Prop.\n"
              "Propellent compilation successful.\n"
              "Program: 1143 longs  Variables: 0 longs  Free for stack: 7049 longs\n"
              "Program size: 4572 bytes.\n");
    // A new application carries the stand-ins: said once, as a warning.
    EXPECT_EQ(result.err, ToUtf8(kStandInDriversWarning) + "\n");
    EXPECT_EQ(testing::ReadWholeFile(image).size(), 4572u);
}

TEST_F(BuildCli, ACompileErrorOrAFailedLoadExitsOneWithTheErrorLinesOnStderr) {
    // The script prints a located error plus Line and Offending Item lines and then exits 1. The
    // tool must turn these into Error and Problem String lines, and name the file Untitled.spin.
    UseCompiler(
        "echo \"$src(1:2) : error : Expected PUB or PRI\"\n"
        "printf 'Line:\\nx\\nOffending Item: Lumora\\n'\nexit 1");
    auto result = RunCli({"build", "--new", "--compile-only"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out.find("Propellent compilation successful."), std::string::npos);
    EXPECT_NE(result.err.find("\nError: Expected PUB or PRI\nProblem String: Lumora\n"),
              std::string::npos)
        << result.err;
    // An rfind at position 0 is a starts-with check: stderr must begin with the file header.
    EXPECT_EQ(result.err.rfind("Error in file: /", 0), 0u) << result.err;
    // Where it is, as compilers write it, with the line below.
    EXPECT_NE(result.err.find("\nUntitled.spin(1:2) : error : Expected PUB or PRI\n'Lumora "
                              "Application: Untitled\nIn generated text (read only).\n"),
              std::string::npos)
        << result.err;

    // Here the compile succeeds but the load to a port that cannot be reached fails. The success
    // line must still appear on stdout, and no completion line may follow.
    UseCompiler(testing::SucceedingCompilerBody());
    result = RunCli({"build", "--new", "--port", "/dev/ttyUSB7"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("Propellent compilation successful.\n"), std::string::npos);
    EXPECT_NE(result.err.find("\nDownload to Propeller RAM failed: "), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("complete"), std::string::npos);
}

TEST_F(BuildCli, LoadsThroughThePortAndKeepsTheImageItLoaded) {
    const std::vector<std::uint8_t> image = testing::SyntheticImage(4572, 9);
    UseCompilerWriting(image);
    // Runs once for RAM and once for EEPROM. The fake records the loader command it received, 1
    // for RAM and 3 for EEPROM.
    for (const bool eeprom : {false, true}) {
        testing::FakePropeller chip;
        const std::string kept = (dir_ / "kept.binary").string();
        std::vector<std::string> args = {"build", "--new", "--port", chip.PortPath(), "-o", kept};
        if (eeprom) {
            args.push_back("--eeprom");
        }
        const auto result = RunCli(args);
        // Finish ends the fake's session and returns what it saw, so it is called after the tool
        // has exited.
        const auto& seen = chip.Finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string done = eeprom ? "Download to Propeller EEPROM complete.\n"
                                        : "Download to Propeller RAM complete.\n";
        EXPECT_NE(result.out.find("Propellent compilation successful.\nProgram: 1143 longs  "
                                  "Variables: 0 longs  Free for stack: 7049 longs\n" +
                                  chip.PortPath() + " has no DTR line; no reset was sent"),
                  std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find(done), std::string::npos) << result.out;
        EXPECT_EQ(seen.command, eeprom ? 3u : 1u);
        EXPECT_TRUE(seen.launched);
        EXPECT_EQ(testing::ReadWholeFile(kept), std::string(image.begin(), image.end()));
    }

    // This fake damages the download, so the tool must report the chip's refusal and exit 1.
    testing::FakePropeller refusing(testing::FakePropeller::Behaviour::kDamageOnTheWay);
    const auto result = RunCli({"build", "--new", "--port", refusing.PortPath()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out.find("complete"), std::string::npos);
    EXPECT_NE(result.err.find("\nDownload to Propeller RAM failed: The Propeller refused"),
              std::string::npos)
        << result.err;
}

TEST_F(BuildCli, BadArgumentsAreAUsageError) {
    // The cases cover a missing source, -o without a value, an unknown flag, and each flag given
    // twice. Every one must exit 2, with stderr starting with the build usage.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"build"},
             {"build", "--new", "-o"},
             {"build", "--new", "--bogus"},
             {"build", "--new", "--compile-only", "--compile-only"},
             {"build", "--new", "--eeprom", "--eeprom"}}) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.rfind("usage: lumora-cli build", 0), 0u);
    }
}

}  // namespace
}  // namespace lumora
