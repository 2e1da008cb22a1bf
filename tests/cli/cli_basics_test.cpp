/*
 * Checks the tool's top-level behaviour. It covers help and version output, that the manual page
 * covers every command the help lists, that bad invocations exit 2 with only stderr written, and
 * the summary that show --new prints for the default application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "lumora_version.h"
#include "run_cli.h"

namespace lumora {
namespace {

using testing::RunCli;

TEST(Cli, HelpListsTheCommandsAndSucceeds) {
    const auto result = RunCli({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("show FILE|--new"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Exit status"), std::string::npos);
}

TEST(Cli, VersionPrintsTheProjectVersionAlone) {
    const auto result = RunCli({"--version"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Nothing may follow the version on stdout besides a single newline.
    EXPECT_EQ(result.out, std::string("lumora-cli ") + LUMORA_VERSION + "\n");
    // The project version itself must have exactly three numeric parts, such as 1.2.3.
    EXPECT_TRUE(std::regex_match(LUMORA_VERSION, std::regex(R"(\d+\.\d+\.\d+)")))
        << "a package version needs MAJOR.MINOR.PATCH: " << LUMORA_VERSION;
    EXPECT_TRUE(result.err.empty()) << result.err;
    EXPECT_NE(RunCli({"--help"}).out.find("--version"), std::string::npos);
}

// A command added to the tool must reach its manual page too.
TEST(Cli, ManualPageDescribesEveryCommandOfTheHelp) {
    const auto help = RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // Reaches the manual's template by climbing two folders up from the fixtures folder.
    const std::string manual =
        testing::ReadWholeFile(std::filesystem::path(LUMORA_FIXTURES_DIR) / ".." / ".." / "docs" /
                               "man" / "lumora-cli.1.in");
    ASSERT_FALSE(manual.empty());
    std::istringstream lines(help.out);
    std::string line;
    std::vector<std::string> commands;
    // Command lines in the help are indented two spaces and start with a lowercase word: "  show
    // FILE|--new" yields "show".
    const std::regex commandLine(R"(^  ([a-z]+) .*)");
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, commandLine)) {
            commands.push_back(match[1]);
        }
    }
    ASSERT_FALSE(commands.empty()) << help.out;
    for (const std::string& command : commands) {
        // The manual must hold a .BI line that opens with the quoted command and a space.
        EXPECT_NE(manual.find(".BI \"" + command + " "), std::string::npos)
            << "docs/man/lumora-cli.1.in lacks the command " << command;
    }
}

TEST(Cli, UsageErrorsExitWithTwo) {
    // The four cases are no arguments, an unknown command, show without a file, and show --new
    // with an extra argument.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"no-such-command"},
          std::vector<std::string>{"show"}, std::vector<std::string>{"show", "--new", "x"}}) {
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "(no arguments)" : args[0]);
        EXPECT_FALSE(result.err.empty());
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(Cli, ShowNewSummarisesTheDefaultApplication) {
    const auto result = RunCli({"show", "--new"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each line is looked for as a substring, so order and any other output lines go unchecked.
    for (const char* line : {
             "application \"Untitled\"\n",
             "  mainFormName \"Form1\"\n",
             "  form Form1\n",
             "    top 5, left 8, height 30, width 49\n",
             "    component Number1 (Number Edit, type 7, id 1005)\n",
             "      value 123, maxValue 3999, minValue 0, group 0, handler \"\"\n",
             "  bitmap BitmapData1: 1 x 1 tiles, tileCount 1, bitDepth 1, color 4\n",
             "  object kb: fileStem \"Keyboard\"",
             "  typeCounters 0 1 1 1 1 1 0 1 0 0\n",
             "  formCounter 1, bitmapCounter 1, nextComponentId 1006\n",
             "  currentComponent Number1\n",
             "  currentBitmap none\n",
             "   8: $08A808A8 $0808A8A8 $FC54A8A8 $54FCA8A8",
         }) {
        EXPECT_NE(result.out.find(line), std::string::npos) << "missing: " << line;
    }
}

}  // namespace
}  // namespace lumora
