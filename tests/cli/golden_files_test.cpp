/*
 * Runs generate and render --dump-tiles on every valid design fixture and compares each stdout
 * byte for byte with the golden file of the same stem beside it. A missing golden file or a
 * mismatch fails with a hint to regenerate.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_cli.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::RunCli;

// Each valid design has its generated source (NAME.spin) and its first form's tile dump
// (NAME.tiles) beside it; scripts/update-golden.sh rewrites them after an intended change.
TEST(GoldenFiles, EachValidDesignGeneratesAndRendersAsRecorded) {
    // Only the valid designs are covered here.
    const fs::path folder = fs::path(LUMORA_FIXTURES_DIR) / "lmd" / "valid";
    std::vector<fs::path> designs;
    // The scan is not recursive, and only files ending in .lmd count as designs.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".lmd") {
            designs.push_back(entry.path());
        }
    }
    // Stops the test from passing with nothing checked if the folder holds no designs.
    ASSERT_FALSE(designs.empty());
    struct Output {
        const char* extension;
        std::vector<std::string> args;
    };
    for (const fs::path& design : designs) {
        // Each design is checked twice: its generated source against NAME.spin and its tile dump
        // against NAME.tiles.
        const Output outputs[] = {
            {".spin", {"generate", design.string()}},
            {".tiles", {"render", design.string(), "--dump-tiles"}},
        };
        for (const Output& output : outputs) {
            fs::path golden = design;
            golden.replace_extension(output.extension);
            // Labels every failure in this pass with the golden file's name.
            SCOPED_TRACE(golden.filename().string());
            // A design without its golden file is an error, not a skip.
            ASSERT_TRUE(fs::exists(golden)) << "run scripts/update-golden.sh";
            const auto result = RunCli(output.args);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // EXPECT_TRUE on == reports only the hint on a mismatch, not both whole outputs.
            EXPECT_TRUE(result.out == ReadWholeFile(golden.string()))
                << "differs; after an intended change run scripts/update-golden.sh";
        }
    }
}

}  // namespace
}  // namespace lumora
