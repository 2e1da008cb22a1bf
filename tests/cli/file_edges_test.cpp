/*
 * Checks how the command-line tool treats awkward files: inputs that are devices, pipes, folders
 * or too large; file names that are not UTF-8; and PNG output paths that are folders or existing
 * files. Each test builds its inputs in a ScratchDir, then runs the tool through RunCli. It checks
 * the exit code and a piece of stderr, and finally the file system, to see that nothing was
 * created or left behind. Oversize inputs are sparse files, so they sit just past each size limit
 * without writing that many bytes.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/document_file.h"
#include "run_cli.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// Joins the fixtures root with the images folder and the given file name.
std::string Fixture(const std::string& name) {
    return std::string(LUMORA_FIXTURES_DIR) + "/images/" + name;
}

// Writes one byte first because resize_file needs an existing file; the inner braces close the
// stream before the resize. The rest of the length is then added by resize_file rather than
// written.
void MakeSparse(const fs::path& path, std::uintmax_t size) {
    { std::ofstream(path, std::ios::binary) << "x"; }
    fs::resize_file(path, size);
}

// Every command that reads a file given on the command line, at every kind of input that is not
// a small regular file: a message, a failure exit, and no hang on the pipe.
TEST(CliFileEdges, InputsThatAreNotSmallRegularFilesAreRefused) {
    const testing::ScratchDir dir;
    const fs::path fifo = dir / "pipe";
    // A FIFO with no writer, so a command that opened it for reading would wait; the ASSERT stops
    // the test if it cannot be made, since the pipe cases depend on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path hugeDesign = dir / "huge.lmd";
    // One byte past each limit, so a size check that allowed exactly the limit plus one would fail
    // these cases.
    MakeSparse(hugeDesign, kMaxDocumentFileBytes + 1);
    const fs::path hugeImage = dir / "huge.png";
    MakeSparse(hugeImage, kMaxInputFileBytes + 1);
    const fs::path hugeFont = dir / "huge.rom";
    // 1 << 30 is 1073741824, the count the font case below expects to see quoted in the message.
    MakeSparse(hugeFont, 1u << 30);
    const std::string out = (dir / "out.png").string();
    const std::string lmd = (dir / "out.lmd").string();
    const std::string notRegular = "is not a regular file (a pipe, a device or a socket)";
    const std::string folder = "is a folder, not a file";

    struct Case {
        std::vector<std::string> args;
        std::string expected;  // in stderr
    };
    std::vector<Case> cases;
    // The scratch folder itself serves as the folder input.
    const std::string folderPath = static_cast<const fs::path&>(dir).string();
    // Three inputs (a character device, the FIFO and a folder) times six commands give eighteen
    // cases; three size cases follow, for twenty-one in all.
    for (const std::string& bad : {std::string("/dev/zero"), fifo.string(), folderPath}) {
        const std::string reason = bad == folderPath ? folder : notRegular;
        const std::string named = "'" + bad + "' " + reason;
        // Only show wraps the reason in its own first line and a closing period and newline, so
        // its expected text runs to the end; the others match the named reason alone.
        cases.push_back({{"show", bad}, "Failed to open document.\n" + named + ".\n"});
        cases.push_back({{"render", bad, "-o", out}, named});
        cases.push_back({{"resave", bad, "-o", lmd}, named});
        cases.push_back({{"preview", "--new", "--events-file", bad, "--dump-tiles"}, named});
        cases.push_back({{"render", "--new", "--rom-font", bad, "-o", out}, named});
        // import uses its own wording for every unreadable input, with two spaces after the colon.
        cases.push_back({{"import", bad, "-o", lmd}, "Cannot read the image file:  " + bad});
    }
    cases.push_back({{"show", hugeDesign.string()}, "'" + hugeDesign.string() + "' is too large"});
    cases.push_back({{"import", hugeImage.string(), "-o", lmd},
                     "The image is too large to import:  " + hugeImage.string()});
    cases.push_back({{"render", "--new", "--rom-font", hugeFont.string(), "-o", out},
                     "this one holds 1073741824 bytes"});
    // A failure names the command and its first argument, which is enough to tell the cases apart.
    for (const Case& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_NE(result.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_NE(result.err.find(c.expected), std::string::npos)
            << c.args[0] << " " << c.args[1] << ": " << result.err;
    }
    // Every case shares these two output paths, so their absence shows that no refused command
    // created its output.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(lmd));
}

// Names that are not UTF-8 reach the file system byte for byte, through Qt's paths too.
TEST(CliFileEdges, NamesThatAreNotUtf8PassThroughUnchanged) {
    const testing::ScratchDir dir;
    // Bytes such as \xe8 before a plain letter, and \xff, are not valid UTF-8, so any conversion
    // to or from UTF-8 on the way would change or reject the name.
    const fs::path image = dir / "sc\xe8ne \xff.png";
    fs::copy_file(Fixture("scene.png"), image);
    const fs::path design = dir / "caf\xe9.lmd";
    const fs::path rendered = dir / "r\xe9ndu.png";
    const fs::path previewed = dir / "\xfe\xfd.png";
    const fs::path source = dir / "\xe0.spin";

    // The steps chain: import makes the design that render, preview and generate read, so each
    // must succeed before the next.
    const auto imported = RunCli({"import", image.string(), "-o", design.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const auto render = RunCli({"render", design.string(), "-o", rendered.string()});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const auto preview =
        RunCli({"preview", design.string(), "--events", "move 2 2", "-o", previewed.string()});
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    const auto generate = RunCli({"generate", design.string(), "-o", source.string()});
    ASSERT_EQ(generate.exitCode, 0) << generate.err;

    // An exact listing shows that every output exists under its byte-for-byte name and that no
    // re-encoded copy or other stray file was made.
    EXPECT_EQ(testing::DirectoryEntries(dir),
              (std::vector<std::string>{"caf\xe9.lmd", "r\xe9ndu.png", "sc\xe8ne \xff.png",
                                        "\xe0.spin", "\xfe\xfd.png"}));
    // Bytes 1 to 3 of a PNG signature spell PNG, after the leading 0x89 byte.
    EXPECT_EQ(testing::ReadWholeFile(rendered).substr(1, 3), "PNG");
    // Reading the design back under its odd name shows that the imported bitmap was saved.
    EXPECT_NE(RunCli({"show", design.string()}).out.find("BitmapData"), std::string::npos);
}

// PNG output is written like a save: a folder in its place is left alone, an existing file
// keeps its permissions and nothing else is left behind.
TEST(CliFileEdges, PngOutputIsReplacedWholeOrNotAtAll) {
    const testing::ScratchDir dir;
    // A folder where the PNG output should go.
    const fs::path folder = dir / "folder.png";
    fs::create_directory(folder);
    for (const char* command : {"render", "preview"}) {
        std::vector<std::string> args = {command, "--new", "-o", folder.string()};
        if (std::string(command) == "preview") {
            // preview also needs an event script, so --events down goes in right after --new.
            args.insert(args.begin() + 2, {"--events", "down"});
        }
        const auto result = RunCli(args);
        // Exit 1 rather than 2: the arguments are valid and the refusal comes from the output
        // path.
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_NE(result.err.find("'" + folder.string() + "' is a folder; it was left as it is"),
                  std::string::npos)
            << result.err;
        EXPECT_TRUE(fs::is_directory(folder));
    }

    // An existing file with owner-only permissions and content that is not a PNG.
    const fs::path png = dir / "private.png";
    { std::ofstream(png, std::ios::binary) << "previous"; }
    ::chmod(png.c_str(), 0600);
    ASSERT_EQ(RunCli({"render", "--new", "-o", png.string()}).exitCode, 0);
    // Masking with perms::all drops any special bits. The mode is still 0600 after the file was
    // replaced.
    EXPECT_EQ(fs::status(png).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The old content was replaced by a whole PNG.
    EXPECT_EQ(testing::ReadWholeFile(png).substr(1, 3), "PNG");
    // Only the folder and the replaced file remain, so no temporary file was left behind.
    EXPECT_EQ(testing::DirectoryEntries(dir),
              (std::vector<std::string>{"folder.png", "private.png"}));
}

}  // namespace
}  // namespace lumora
