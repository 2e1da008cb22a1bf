#include "toolchain/stand_in_drivers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "recording_messages.h"
#include "test_files.h"

namespace lumora {
namespace {

using testing::RecordingMessages;
using testing::ScratchDir;

// These are the stems of the files the fixture writes; the help test also requires each one to
// appear in LibraryDriversHelp and their count to match DriverFileStems.
const char* const kDriverStems[] = {"VGA_1024x768_Tile_Driver_With_Cursor", "mouse", "numbers",
                                    "Keyboard"};

class StandInDrivers : public ::testing::Test {
  protected:
    StandInDrivers() {
        StartNewApplication(doc_);
        for (const char* stem : kDriverStems) {
            // Putting the stem into the file text lets the test confirm that each object received
            // the file with its own stem.
            std::ofstream(folder_ / (std::string(stem) + ".spin"))
                << "PUB start ' the real " << stem << "\r\n";
        }
    }
    CLumoraDoc doc_;
    ScratchDir folder_;
    RecordingMessages messages_;
};

TEST_F(StandInDrivers, ANewApplicationCarriesThemUntilTheLibrarysReplaceThemAll) {
    EXPECT_TRUE(CarriesStandInDrivers(doc_.objects));
    EXPECT_TRUE(CanUseLibraryDrivers(doc_, folder_));
    EXPECT_FALSE(CanUseLibraryDrivers(doc_, {}));

    ASSERT_TRUE(ReplaceStandInDrivers(doc_, folder_, messages_));
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(CarriesStandInDrivers(doc_.objects));
    for (const auto& object : doc_.objects) {
        // rfind with start 0 returns 0 only when the code begins with the expected line, so this
        // is a prefix check.
        EXPECT_EQ(ToUtf8(object->code).rfind("PUB start ' the real " + ToUtf8(object->fileStem), 0),
                  0u);
    }
    // Nothing left to offer or replace.
    EXPECT_FALSE(CanUseLibraryDrivers(doc_, folder_));
    EXPECT_FALSE(ReplaceStandInDrivers(doc_, folder_, messages_));
    EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(StandInDrivers, AFolderMissingOneDriverChangesNothing) {
    std::filesystem::remove(folder_ / "mouse.spin");
    std::vector<std::u16string> before;
    for (const auto& object : doc_.objects) {
        before.push_back(object->code);
    }
    EXPECT_FALSE(CanUseLibraryDrivers(doc_, folder_));
    EXPECT_FALSE(ReplaceStandInDrivers(doc_, folder_, messages_));
    EXPECT_FALSE(doc_.IsModified());
    ASSERT_EQ(messages_.shown.size(), 1u);
    // The message names the missing file, so the user knows which one to supply.
    EXPECT_NE(ToUtf8(messages_.shown[0]).find("mouse.spin is not in"), std::string::npos);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(doc_.objects[i]->code, before[i]);
    }
    EXPECT_TRUE(CarriesStandInDrivers(doc_.objects));
}

// The help names exactly the files the folder is searched for, so a user who follows it is
// offered the replacement.
TEST_F(StandInDrivers, TheHelpNamesEveryFileTheFolderMustHold) {
    const std::string help = ToUtf8(LibraryDriversHelp());
    EXPECT_NE(help.find("Propeller Tool"), std::string::npos);
    for (const char* stem : kDriverStems) {
        // Each file name must start an indented line, right after a newline and four blanks.
        EXPECT_NE(help.find("\n    " + std::string(stem) + ".spin"), std::string::npos) << stem;
    }
    EXPECT_EQ(DriverFileStems().size(), std::size(kDriverStems));
}

}  // namespace
}  // namespace lumora
