/*
 * Checks the command catalog, mnemonic stripping, the check of a stored application look, and the
 * frame's texts. Every catalog entry must have a distinct id that FindCommand maps back to that
 * same entry, and an unknown id gives null. The other tests pin exact strings for given ids,
 * stored look values and recent-file paths.
 */
#include "designer/command_catalog.h"

#include <gtest/gtest.h>

#include <set>

#include "designer/application_look.h"
#include "designer/command_ids.h"
#include "designer/frame_texts.h"

namespace lumora {
namespace {

TEST(CommandCatalog, IdsAreUniqueAndFindable) {
    std::set<int> seen;
    for (const CommandInfo& info : CommandCatalog()) {
        EXPECT_TRUE(seen.insert(info.id).second) << info.id;
        // Comparing addresses shows that FindCommand returns the catalog's own entry, not a copy
        // of it.
        EXPECT_EQ(FindCommand(info.id), &info);
    }
    EXPECT_EQ(FindCommand(12345), nullptr);
}

TEST(CommandCatalog, RibbonTextsAreTheProgramsOwn) {
    struct Case {
        int id;
        std::u16string_view caption;
        std::u16string_view toolTip;
        std::u16string_view statusTip;
    };
    // Compared exactly, including ampersands and an empty tool tip.
    const Case cases[] = {
        {104, u"Properties", u"Toggle Properties Window", u"Show or hide the properties window"},
        {221, u"Caption Bar", u"Toggle Caption Bar", u"Show or hide the caption bar"},
        {182, u"Bitmap", u"Add Existing Bitmap to Form", u"Add a bitmap object to a from"},
        {191, u"Add Bitmap", u"Add New Bitmap to Application", u"Add Bitmap to Application"},
        {32784, u"Build App", u"Generate App Spin Source Code", u"Generate App Spin Source Code"},
        {57609, u"Print Pre&view", u"Print Preview", u"Display full pages"},
        {216, u"Office 2007 (B&lack Style)", u"", u"Activate the Office 2007 black look"},
    };
    for (const Case& c : cases) {
        const CommandInfo* info = FindCommand(c.id);
        ASSERT_NE(info, nullptr) << c.id;
        EXPECT_EQ(info->caption, c.caption) << c.id;
        EXPECT_EQ(info->toolTip, c.toolTip) << c.id;
        EXPECT_EQ(info->statusTip, c.statusTip) << c.id;
    }
}

TEST(CommandCatalog, StripMnemonicKeepsDoubledAmpersands) {
    EXPECT_EQ(StripMnemonic(u"Save &As..."), u"Save As...");
    EXPECT_EQ(StripMnemonic(u"Tom && Jerry"), u"Tom & Jerry");
    // A lone trailing ampersand has nothing to mark, so it is kept.
    EXPECT_EQ(StripMnemonic(u"trailing&"), u"trailing&");
}

TEST(ApplicationLook, StoredValuesOutsideTheStylesFallBack) {
    // Both ends, 210 and 218, are kept. Just outside them, 209 and 219 fall back to the default,
    // as do zero, a negative value and 1 << 40.
    EXPECT_EQ(ValidApplicationLook(210), 210);
    EXPECT_EQ(ValidApplicationLook(218), 218);
    for (long long bad : {0LL, 209LL, 219LL, -215LL, 1LL << 40}) {
        EXPECT_EQ(ValidApplicationLook(bad), kDefaultApplicationLook) << bad;
    }
}

TEST(FrameTexts, PromptTitleAndRecentEntries) {
    EXPECT_EQ(SaveChangesPrompt(u"Untitled"), u"Save changes to Untitled?");
    EXPECT_EQ(FrameTitle(u"Demo.lmd"), u"Demo.lmd - Lumora");
    struct Case {
        int index;
        const char* path;
        std::u16string shown;
    };
    // Index 9 shows as 1&0, ampersands in names and folders are doubled so they print, and a long
    // folder is cut from the left behind "...".
    const Case cases[] = {
        {0, "/home/u/Demo.lmd", u"&1 Demo.lmd  (/home/u)"},
        {1, "/home/v/Demo.lmd", u"&2 Demo.lmd  (/home/v)"},
        {9, "/x&y/R&D.lmd", u"1&0 R&&D.lmd  (/x&&y)"},
        {2, "/home/someone/projects/2026/customer-panels/front-door/a.lmd",
         u"&3 a.lmd  (.../projects/2026/customer-panels/front-door)"},
        {3, "/home/someone/an-extremely-long-single-folder-name-without-any-slash/b.lmd",
         u"&4 b.lmd  (...ely-long-single-folder-name-without-any-slash)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFileMenuText(c.index, c.path), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace lumora
