/*
 * Tests RecentFileList and FileDialogFolder. The list must keep entries newest first, each file
 * once, and at most kCapacity of them, stored as absolute canonical paths. Load must drop stored
 * entries that are empty, too long, contain a NUL, or repeat an earlier one. FileDialogFolder must
 * pick the folder a file dialog opens in.
 */
#include "designer/recent_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_files.h"

namespace lumora {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(RecentFileList, NewestFirstEachOnceAtMostTen) {
    RecentFileList list;
    list.Add("/a.lmd");
    list.Add("/b.lmd");
    // "/x/../a.lmd" names the same file as "/a.lmd", so adding it moves that entry to the front
    // instead of adding a third one.
    list.Add("/x/../a.lmd");
    EXPECT_EQ(list.Entries(), (Paths{"/a.lmd", "/b.lmd"}));
    // After twelve more adds with a capacity of ten, f11 is the newest and f2 the oldest; f0, f1,
    // a and b have been dropped.
    for (int i = 0; i < 12; ++i) {
        list.Add("/f" + std::to_string(i) + ".lmd");
    }
    ASSERT_EQ(list.Entries().size(), RecentFileList::kCapacity);
    EXPECT_EQ(list.Entries().front(), "/f11.lmd");
    EXPECT_EQ(list.Entries().back(), "/f2.lmd");
    list.Remove("/f5.lmd");
    EXPECT_EQ(list.Entries().size(), RecentFileList::kCapacity - 1);
}

TEST(RecentFileList, LoadDropsEntriesNoOneChose) {
    RecentFileList list;
    const std::string huge(RecentFileList::kMaxStoredLength + 1, 'x');
    const std::string withNul("/a\0b.lmd", 8);
    // After the invalid entries and twenty copies of "/many.lmd", "/late.lmd" is still kept, so
    // dropped repeats do not count against the capacity.
    std::vector<std::string_view> stored = {"", "/one.lmd", huge, "/one.lmd", withNul, "/two.lmd"};
    for (int i = 0; i < 20; ++i) {
        stored.push_back("/many.lmd");
    }
    stored.push_back("/late.lmd");
    list.Load(stored);
    EXPECT_EQ(list.Entries(), (Paths{"/one.lmd", "/two.lmd", "/many.lmd", "/late.lmd"}));
}

TEST(RecentFileList, EntriesAreAbsoluteAndCanonical) {
    const testing::ScratchDir dir;
    const std::filesystem::path& base = dir;
    const std::filesystem::path real = std::filesystem::canonical(base);
    std::filesystem::create_directories(real / "files");
    std::ofstream(real / "files" / "a.lmd") << "x";
    std::filesystem::create_directory_symlink(real / "files", real / "link");

    RecentFileList list;
    // A relative name, as typed on a command line, is taken against the working directory.
    list.Add("files/a.lmd");
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_TRUE(list.Entries()[0].is_absolute()) << list.Entries()[0];
    const std::filesystem::path typed = std::filesystem::current_path() / "files" / "a.lmd";
    EXPECT_EQ(list.Entries()[0], typed);

    // The same file through a link or a detour is one entry, under its real path.
    list.Add(real / "link" / "a.lmd");
    // The path through the link and the path with a ".." both resolve to real/files/a.lmd, giving
    // one entry in front of the typed one; removing it through the link removes that same entry.
    list.Add(real / "files" / ".." / "files" / "a.lmd");
    EXPECT_EQ(list.Entries(), (Paths{real / "files" / "a.lmd", typed}));
    list.Remove(real / "link" / "a.lmd");
    EXPECT_EQ(list.Entries().size(), 1u);
}

TEST(RecentFileList, FileDialogsStartInTheDocumentsFolderElseTheLastUsedOne) {
    RecentFileList recent;
    // With no document and no recent file the folder is empty. A document's own folder wins over
    // the last used one, and a relative document path is taken against the working directory.
    EXPECT_EQ(FileDialogFolder(std::nullopt, recent), std::filesystem::path());
    recent.Add("/last/used/b.lmd");
    EXPECT_EQ(FileDialogFolder(std::nullopt, recent), "/last/used");
    EXPECT_EQ(FileDialogFolder(std::filesystem::path("/doc/folder/a.lmd"), recent), "/doc/folder");
    EXPECT_EQ(FileDialogFolder(std::filesystem::path("sub/a.lmd"), recent),
              std::filesystem::current_path() / "sub");
}

}  // namespace
}  // namespace lumora
