/*
 * Tests the object-list operations: deriving a file's stem and title, decoding object bytes as
 * UTF-16LE or 8-bit text, and reading object files within size and type limits. It also tests the
 * document operations that add, find, rename, edit, remove and reload objects. AppObjectsTest
 * starts each test from a new application with its four drivers and a cleared modified flag, so
 * each test can tell whether an operation marked the document changed. Files are written into a
 * scratch directory. Failed operations must leave the objects and the modified flag as they were
 * and show a message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/new_application.h"
#include "model/resource_texts.h"
#include "recording_messages.h"
#include "test_files.h"
#include "toolchain/app_objects.h"
#include "toolchain/spin_object_file.h"

namespace lumora {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode with truncation writes exactly these bytes, including NULs and byte-order marks,
    // over any earlier contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each byte becomes one UTF-16 unit, so the result is exact only for ASCII text.
std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

TEST(SpinObjectFile, StemAndTitle) {
    struct Case {
        const char16_t* fileName;
        const char16_t* stem;
        const char16_t* title;
    };
    // The stem drops a final ".spin" in any letter case and keeps any other extension. The title
    // drops whatever final extension there is, so "Driver.spin.bak" gives "Driver.spin.bak" and
    // "Driver.spin". A name that is only ".spin" has an empty stem but keeps ".spin" as its title.
    const std::vector<Case> cases = {
        {u"/home/u/lib/Servo.spin", u"Servo", u"Servo"},
        {u"/home/u/lib/SERVO.SPIN", u"SERVO", u"SERVO"},
        {u"C:\\Spin\\Motor.Spin", u"Motor", u"Motor"},
        {u"relative/Driver.spin.bak", u"Driver.spin.bak", u"Driver.spin"},
        {u"NoExtension", u"NoExtension", u"NoExtension"},
        {u"/dir/.spin", u"", u".spin"},
        {u"a.b.spin", u"a.b", u"a.b"},
    };
    for (const Case& c : cases) {
        const std::u16string_view name(c.fileName);
        EXPECT_EQ(SpinFileStem(name), c.stem) << std::string(name.begin(), name.end());
        EXPECT_EQ(SpinFileTitle(name), c.title) << std::string(name.begin(), name.end());
    }
}

TEST(SpinObjectFile, DecodingRules) {
    struct Case {
        std::string bytes;
        std::u16string code;
    };
    // Text starting with FF FE is read as UTF-16LE with the mark kept. Anything else maps each
    // byte to the code unit of the same value and ends every line with CR LF, plus one more CR LF.
    // For example, "CON\n  x = 1" becomes "CON\r\n  x = 1\r\n\r\n".
    const std::vector<Case> cases = {
        // UTF-16LE: taken whole, byte-order mark first, a final odd byte dropped.
        {std::string("\xFF\xFE"
                     "A\0\r\0\n\0",
                     8),
         u"\uFEFFA\r\n"},
        {std::string("\xFF\xFE"
                     "B\0C",
                     5),
         u"\uFEFFB"},
        {std::string("\xFF\xFE", 2), u"\uFEFF"},
        // 8-bit: CR LF after every line, one more at the end.
        {"CON\r\n  x = 1\r\n", u"CON\r\n  x = 1\r\n\r\n"},
        {"CON\n  x = 1", u"CON\r\n  x = 1\r\n\r\n"},
        {"a\n\nb\n", u"a\r\n\r\nb\r\n\r\n"},
        {std::string("\xE9\xFF", 2), u"\u00E9\u00FF\r\n\r\n"},
        {std::string("\xFE\xFF"
                     "x",
                     3),
         u"\u00FE\u00FFx\r\n\r\n"},  // big-endian mark: 8-bit
        // Shorter than two bytes: 8-bit text.
        {"A", u"A\r\n\r\n"},
        {std::string("\xFF", 1), u"\u00FF\r\n\r\n"},
        {"", u"\r\n"},
    };
    for (const Case& c : cases) {
        // Reading the bytes as unsigned keeps values above 0x7F from being taken as negative.
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(DecodeSpinObjectBytes({data, c.bytes.size()}), c.code) << c.bytes;
    }
}

TEST(SpinObjectFile, ReadingRefusesWhatIsNotASmallRegularFile) {
    testing::ScratchDir dir;
    EXPECT_EQ(ReadSpinObjectFile(dir / "missing.spin").status, SpinFileStatus::OpenFailed);
    // A directory fails to open just as a missing file does.
    EXPECT_EQ(ReadSpinObjectFile(dir).status, SpinFileStatus::OpenFailed);
    // A file one byte over the limit is refused as TooLarge instead of being read.
    WriteBytes(dir / "big.spin", std::string(kMaxSpinObjectFileBytes + 1, 'x'));
    EXPECT_EQ(ReadSpinObjectFile(dir / "big.spin").status, SpinFileStatus::TooLarge);
    WriteBytes(dir / "ok.spin", "PUB A\n");
    const SpinFileText read = ReadSpinObjectFile(dir / "ok.spin");
    EXPECT_EQ(read.status, SpinFileStatus::Read);
    EXPECT_EQ(read.code, u"PUB A\r\n\r\n");
}

struct AppObjectsTest : ::testing::Test {
    AppObjectsTest() {
        StartNewApplication(doc);
        // The flag is cleared so that later IsModified checks reflect only the operation under
        // test.
        doc.SetModifiedFlag(false);
    }
    std::u16string PathText(const std::string& name) { return U16((dir / name).string()); }

    CLumoraDoc doc;
    testing::RecordingMessages messages;
    testing::ScratchDir dir;
};

TEST_F(AppObjectsTest, LabelsOfADriverAndOfAUserObject) {
    // Drivers show as required, with their file name without the extension. A user object shows
    // "No " with a trailing space and its full path.
    const ObjectLabels driver = LabelsFor(*doc.objects.front());
    EXPECT_EQ(driver.name, u"Name: vga");
    EXPECT_EQ(driver.required, u"Required:  Yes");
    EXPECT_EQ(driver.fileName, u"Filename: VGA_1024x768_Tile_Driver_With_Cursor");
    CLmObject user;
    user.name = u"servo";
    user.fileName = u"/x/Servo.spin";
    const ObjectLabels labels = LabelsFor(user);
    EXPECT_EQ(labels.required, u"Required:  No ");
    EXPECT_EQ(labels.fileName, u"Filename: /x/Servo.spin");
}

TEST_F(AppObjectsTest, AddingReadsTheFileAndAppendsAUserObject) {
    WriteBytes(dir / "Servo.SPIN", "PUB Move\n  return");
    // A new object is appended at the end with resourceId 0, which marks a user object. Its stem
    // drops ".SPIN" regardless of case, its code is decoded by the 8-bit rule, and the document is
    // marked modified.
    CLmObject* added = AddObjectFromFile(doc, u"servo", PathText("Servo.SPIN"), messages);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(doc.objects.size(), 5u);
    EXPECT_EQ(doc.objects.back().get(), added);
    EXPECT_EQ(added->resourceId, 0);
    EXPECT_EQ(added->name, u"servo");
    EXPECT_EQ(added->fileName, PathText("Servo.SPIN"));
    EXPECT_EQ(added->fileStem, u"Servo");
    EXPECT_EQ(added->code, u"PUB Move\r\n  return\r\n\r\n");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AppObjectsTest, AFileThatCannotBeReadAddsNothing) {
    EXPECT_EQ(AddObjectFromFile(doc, u"x", PathText("missing.spin"), messages), nullptr);
    // A directory given as the file also fails and shows the same message.
    EXPECT_EQ(AddObjectFromFile(
                  doc, u"x", U16(dir.operator const std::filesystem::path&().string()), messages),
              nullptr);
    EXPECT_EQ(doc.objects.size(), 4u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Failed to open given filename.",
                                                           u"Failed to open given filename."}));
}

TEST_F(AppObjectsTest, RepeatedNamesAreAcceptedAndTheLaterObjectIsSelected) {
    WriteBytes(dir / "a.spin", "A");
    WriteBytes(dir / "b.spin", "B");
    CLmObject* first = AddObjectFromFile(doc, u"same", PathText("a.spin"), messages);
    CLmObject* second = AddObjectFromFile(doc, u"same", PathText("b.spin"), messages);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Duplicate names are allowed, and lookup returns the later of the two objects.
    EXPECT_EQ(FindObjectByName(doc, u"same"), second);
    EXPECT_EQ(FindObjectByName(doc, u"vga"), doc.objects.front().get());
    EXPECT_EQ(FindObjectByName(doc, u"VGA"), nullptr);  // names compare exactly
    EXPECT_EQ(FindObjectByName(doc, u"none"), nullptr);
}

TEST(AppObjects, LaterNamesGoBeforeTheFirstEntryThatSortsAfterThem) {
    // The opening order is the document's, so the list need not be sorted already.
    const std::vector<std::u16string> entries = {u"vga", u"mouse", u"num", u"kb"};
    struct Case {
        const char16_t* name;
        std::size_t at;
    };
    // The result is the index of the first entry that sorts after the name, ignoring case. For
    // "VGA", the entry "vga" compares equal and does not stop the scan, and no later entry sorts
    // after it, so the result is 4. For "motor" in the second list, "mouse" sorts after it, which
    // gives 1.
    for (const Case& c : std::vector<Case>{{u"servo", 0},
                                           {u"zeta", 4},
                                           {u"Alpha", 0},
                                           {u"VGA", 4},  // equal without case: after it
                                           {u"", 0}}) {
        const std::u16string_view name(c.name);
        EXPECT_EQ(SortedInsertPosition(entries, name), c.at)
            << std::string(name.begin(), name.end());
    }
    const std::vector<std::u16string> sorted = {u"Kb", u"mouse", u"Num"};
    EXPECT_EQ(SortedInsertPosition(sorted, u"motor"), 1u);
    EXPECT_EQ(SortedInsertPosition(sorted, u"nUm"), 3u);
    EXPECT_EQ(SortedInsertPosition({}, u"x"), 0u);
}

TEST_F(AppObjectsTest, EntryChecksAndBrowse) {
    // The name is checked first, so an entry with neither name nor file reports the missing name.
    EXPECT_EQ(CheckObjectEntry(u"", u""), u"Objects require a name.");
    EXPECT_EQ(CheckObjectEntry(u"", u"f.spin"), u"Objects require a name.");
    EXPECT_EQ(CheckObjectEntry(u"n", u""), u"A filename must be provided.");
    EXPECT_EQ(CheckObjectEntry(u"n", u"f.spin"), std::nullopt);

    // A name already typed is kept, and only the file changes. An empty name is filled from the
    // chosen file's name without its extension.
    const ObjectEntry named = AfterBrowse({u"keep", u"old.spin"}, u"/lib/Servo.SPIN");
    EXPECT_EQ(named.name, u"keep");
    EXPECT_EQ(named.fileName, u"/lib/Servo.SPIN");
    const ObjectEntry unnamed = AfterBrowse({u"", u""}, u"/lib/Servo.SPIN");
    EXPECT_EQ(unnamed.name, u"Servo");
}

TEST_F(AppObjectsTest, DriversCanBeRenamedAndEditedButNotRemoved) {
    CLmObject& vga = *doc.objects.front();
    const std::u16string file = vga.fileName;
    // Renaming to the same name returns false and leaves the document unmodified. A real rename
    // keeps fileName and shows a message.
    EXPECT_FALSE(RenameObject(doc, vga, u"vga", messages));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(RenameObject(doc, vga, u"screen", messages));
    EXPECT_EQ(vga.name, u"screen");
    EXPECT_EQ(vga.fileName, file);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(messages.shown.back(), u"Object Name Changed");

    doc.SetModifiedFlag(false);
    EXPECT_TRUE(ReplaceObjectCode(doc, vga, u"PUB Start\r\n"));
    EXPECT_EQ(vga.code, u"PUB Start\r\n");
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // Every object in a new application is a driver, so each removal is refused with the same
    // message and nothing changes.
    for (const auto& object : doc.objects) {
        EXPECT_FALSE(RemoveObject(doc, *object, messages));
        EXPECT_EQ(messages.shown.back(), u"This is a GUI required resource and connot be removed.");
    }
    EXPECT_EQ(doc.objects.size(), 4u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(AppObjectsTest, RemovingAUserObjectDestroysOnlyIt) {
    WriteBytes(dir / "a.spin", "A");
    CLmObject* first = AddObjectFromFile(doc, u"same", PathText("a.spin"), messages);
    CLmObject* second = AddObjectFromFile(doc, u"same", PathText("a.spin"), messages);
    doc.SetModifiedFlag(false);
    // Both objects share a name and a file, and only the one passed by reference is removed,
    // leaving six objects back at five.
    ASSERT_TRUE(RemoveObject(doc, *second, messages));
    EXPECT_EQ(doc.objects.size(), 5u);
    EXPECT_EQ(FindObjectByName(doc, u"same"), first);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(AppObjectsTest, ReloadReadsAUserObjectsFileAgain) {
    WriteBytes(dir / "Servo.spin", "PUB Old");
    CLmObject* servo = AddObjectFromFile(doc, u"servo", PathText("Servo.spin"), messages);
    ASSERT_NE(servo, nullptr);
    // The file now starts with FF FE, so the reload decodes it as UTF-16LE and keeps the mark at
    // the front of the code.
    WriteBytes(dir / "Servo.spin", std::string("\xFF\xFEN\0e\0w\0", 8));
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(ReloadObject(doc, *servo, {}, messages));
    EXPECT_EQ(servo->code, u"\uFEFFNew");
    EXPECT_TRUE(doc.IsModified());

    std::filesystem::remove(dir / "Servo.spin");
    doc.SetModifiedFlag(false);
    // With the file gone, the reload fails and leaves the code and the modified flag as they were.
    EXPECT_FALSE(ReloadObject(doc, *servo, {}, messages));
    EXPECT_EQ(servo->code, u"\uFEFFNew");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages.shown.back(), u"Failed to open given filename.");
}

TEST_F(AppObjectsTest, ReloadTakesADriverFromTheLibraryFolderByItsStem) {
    CLmObject& mouse = *FindObjectByName(doc, u"mouse");
    const std::u16string standIn = mouse.code;
    // Without a folder, or without the file, nothing changes.
    EXPECT_FALSE(ReloadObject(doc, mouse, {}, messages));
    EXPECT_FALSE(ReloadObject(doc, mouse, dir, messages));
    EXPECT_EQ(mouse.code, standIn);
    EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Failed to open given filename.",
                                                           u"Failed to open given filename."}));
    EXPECT_FALSE(doc.IsModified());

    // On success the driver's fileName and fileStem both become "mouse". The code is decoded by
    // the 8-bit rule, which adds the trailing CR LF pairs.
    WriteBytes(dir / "Mouse.SPIN", "PUB start\r\n");  // found without regard to case
    ASSERT_TRUE(ReloadObject(doc, mouse, dir, messages));
    EXPECT_EQ(mouse.code, u"PUB start\r\n\r\n");
    EXPECT_EQ(mouse.fileName, u"mouse");
    EXPECT_EQ(mouse.fileStem, u"mouse");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(AppObjectsTest, NewApplicationsTakeTheLibraryDriversOnlyWhenAllFourAreThere) {
    const std::vector<std::string> files = {"VGA_1024x768_Tile_Driver_With_Cursor.spin",
                                            "mouse.spin", "numbers.spin", "Keyboard.spin"};
    std::vector<std::u16string> standIns;
    for (const auto& object : doc.objects) {
        standIns.push_back(object->code);
    }
    auto codes = [this] {
        std::vector<std::u16string> result;
        for (const auto& object : doc.objects) {
            result.push_back(object->code);
        }
        return result;
    };

    // Library drivers are used all or nothing, and using them never marks the document modified.
    LibraryDriversResult none = UseLibraryDrivers(doc, {});
    EXPECT_FALSE(none.used);
    EXPECT_TRUE(none.outputLine.empty());

    // The first three files are written, leaving Keyboard.spin missing, so the output line names
    // it and no driver is replaced.
    for (std::size_t i = 0; i + 1 < files.size(); ++i) {
        WriteBytes(dir / files[i], "' real " + files[i]);
    }
    LibraryDriversResult partial = UseLibraryDrivers(doc, dir);
    EXPECT_FALSE(partial.used);
    EXPECT_NE(partial.outputLine.find(u"stand-in"), std::u16string::npos);
    EXPECT_NE(partial.outputLine.find(u"Keyboard.spin"), std::u16string::npos);
    EXPECT_EQ(codes(), standIns);

    WriteBytes(dir / files[3], "' real " + files[3]);
    LibraryDriversResult all = UseLibraryDrivers(doc, dir);
    EXPECT_TRUE(all.used);
    EXPECT_NE(all.outputLine.find(U16(dir.operator const std::filesystem::path&().string())),
              std::u16string::npos);
    const std::vector<std::u16string> real = codes();
    // With all four files present, each driver takes the file at the same index, because the
    // document's object order matches the files list.
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(real[i], U16("' real " + files[i] + "\r\n\r\n"));
    }
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumora
