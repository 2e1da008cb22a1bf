/*
 * Checks the argument scanning that render, preview and simulate share. Each list in the table
 * must fail with exit 2, an exact first stderr line naming the refused argument, and nothing on
 * stdout. A last test shows that repeated flags and any order of options are accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace lumora {
namespace {

using testing::RunCli;

// One argument list and the argument its refusal must name.
struct ScanCase {
    std::vector<std::string> args;
    std::string refused;  // the argument named in the message
};

// render, preview and simulate read their options the same way; each names the argument it
// cannot place.
const ScanCase kRefused[] = {
    {{"render", "--new", "--dump-tiles", "--form"}, "--form"},
    {{"render", "--new", "-o", "a.png", "-o", "b.png"}, "-o"},
    {{"render", "one.lmd", "two.lmd", "--dump-tiles"}, "two.lmd"},
    {{"render", "--new", "--new", "--dump-tiles"}, "--new"},
    {{"render", "--new", "--dump-tiles", "--events", "x"}, "--events"},
    {{"preview", "--new", "--events", "", "--dump-tiles", "--max-ms", "5"}, "--max-ms"},
    {{"preview", "--new", "--dump-tiles", "--events"}, "--events"},
    {{"preview", "--new", "--events", "", "--dump-tiles", "--form", "Form1"}, "--form"},
    {{"simulate", "--new", "--dump-tiles", "--events-file"}, "--events-file"},
    {{"simulate", "--new", "--events", "", "--events", "", "--dump-tiles"}, "--events"},
};

TEST(CliOptionScan, AnArgumentNoOptionTakesIsNamedAndRefused) {
    for (const ScanCase& c : kRefused) {
        const auto result = RunCli(c.args);
        // For example: lumora-cli render: unexpected or incomplete argument '--form', and a
        // newline.
        const std::string expected = "lumora-cli " + c.args.front() +
                                     ": unexpected or incomplete argument '" + c.refused + "'\n";
        EXPECT_EQ(result.exitCode, 2) << expected;
        // Some commands add their usage below.
        EXPECT_EQ(result.err.substr(0, expected.size()), expected);
        EXPECT_EQ(result.out, "") << expected;
    }
}

TEST(CliOptionScan, FlagsMayRepeatAndOptionsComeInAnyOrder) {
    // --dump-tiles comes twice and before the input; the dump still appears.
    const auto result = RunCli({"render", "--dump-tiles", "--new", "--dump-tiles"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(result.out.empty());
}

}  // namespace
}  // namespace lumora
