/*
 * Checks that WritePropToolFile writes source text as UTF-16LE with no byte-order mark to a fixed
 * file name in an owner-only directory, creating missing directories and replacing earlier
 * contents. It also checks that the function refuses a symlinked directory, a plain file or an
 * empty path.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_files.h"
#include "toolchain/prop_tool_file.h"

namespace lumora {
namespace {

TEST(PropToolFile, WritesUtf16LeWithoutAMarkIntoAPrivateDirectory) {
    testing::ScratchDir dir;
    const std::filesystem::path target = dir / "private" / "lumora";
    const auto path = WritePropToolFile(target, u"PUB A\r\n\u00E9");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, target / "LumoraCode.spin");
    // Each character takes two bytes, low byte first, so é becomes E9 00 and the eight characters
    // make 16 bytes.
    EXPECT_EQ(testing::ReadWholeFile(*path), std::string("P\0U\0B\0 \0A\0\r\0\n\0\xE9\0", 16));
    // Group and others must have no permissions at all on the directory.
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // Written again: truncated, not appended.
    ASSERT_TRUE(WritePropToolFile(target, u"x"));
    EXPECT_EQ(testing::ReadWholeFile(*path), std::string("x\0", 2));
}

TEST(PropToolFile, RefusesALinkedOrUnusableDirectory) {
    testing::ScratchDir dir;
    std::filesystem::create_directory(dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "link");
    EXPECT_FALSE(WritePropToolFile(dir / "link", u"x"));
    // The file must not land in the link's target either.
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "LumoraCode.spin"));

    std::ofstream(dir / "file") << "not a directory";
    EXPECT_FALSE(WritePropToolFile(dir / "file", u"x"));
    EXPECT_FALSE(WritePropToolFile({}, u"x"));
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

TEST(PropToolFile, WithoutADesktopProgramTheQuestionSaysWhereTheFileIs) {
    // Only two fragments are checked, so the rest of the wording can change without breaking the
    // test.
    const std::u16string question = NoSpinProgramQuestion("/home/me/.cache/lumora/LumoraCode.spin");
    EXPECT_NE(question.find(u"written to /home/me/.cache/lumora/LumoraCode.spin."),
              std::u16string::npos);
    EXPECT_NE(question.find(u"code editor instead?"), std::u16string::npos);
}

}  // namespace
}  // namespace lumora
