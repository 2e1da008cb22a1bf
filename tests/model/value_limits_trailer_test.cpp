// The trailer that keeps the Number Edit limits and Option Button groups, which the document's
// own records have no room for.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "model/crc32.h"
#include "model/document.h"
#include "model/document_file.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/value_limits_trailer.h"
#include "recording_messages.h"

namespace lumora {
namespace {

// Gives Crc32 and LoadDocumentBytes an unsigned view of the string's own storage. The string must
// outlive the span.
std::span<const unsigned char> AsBytes(std::string_view s) {
    return std::span(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// Lowest byte first: 0x01020304 becomes the bytes 04 03 02 01.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A trailer assembled by hand, independent of the writer.
std::string Trailer(std::uint32_t version, std::uint32_t count,
                    const std::vector<std::int32_t>& values) {
    // The header is 12 bytes: the magic, the version and the count. With 3N values and the CRC, a
    // trailer is 12 + 12N + 4 bytes. Negative values are cast, so their two's-complement bits are
    // written.
    std::string t = "LMDX" + Le32(version) + Le32(count);
    for (std::int32_t v : values) {
        t += Le32(static_cast<std::uint32_t>(v));
    }
    // The CRC covers the magic, the header and the values, but not itself.
    return t + Le32(Crc32(AsBytes(t)));
}

// Forms in order, then each form's components in order, which is the order the trailer's entries
// follow. The pointers belong to the document.
std::vector<CLmComponent*> ComponentsInFileOrder(const CLumoraDoc& doc) {
    std::vector<CLmComponent*> all;
    for (const auto& form : doc.forms) {
        for (const auto& c : form->components) {
            all.push_back(c.get());
        }
    }
    return all;
}

TEST(Crc32, MatchesTheCommonCheckValues) {
    // Empty input gives 0, because the all-ones start is inverted back at the end.
    EXPECT_EQ(Crc32(AsBytes("")), 0u);
    EXPECT_EQ(Crc32(AsBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(AsBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    // Every length and alignment agrees with the CRC computed one bit at a time.
    std::vector<unsigned char> data(100);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Multiplying by 37 and truncating to a byte fills the buffer with varied values.
        data[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    // Starts 0..7 shift every slice against any word-at-a-time path. Lengths run up to the
    // buffer's end.
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t length = 0; start + length <= data.size(); ++length) {
            // The reference is reflected CRC-32 with polynomial 0xEDB88320, starting from all
            // ones. It is inverted with ~c at the compare.
            std::uint32_t c = 0xFFFFFFFFu;
            for (std::size_t i = start; i < start + length; ++i) {
                c ^= data[i];
                for (int bit = 0; bit < 8; ++bit) {
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                }
            }
            ASSERT_EQ(Crc32(std::span(data).subspan(start, length)), ~c) << start << "+" << length;
        }
    }
}

TEST(ValueLimitsTrailer, FollowsTheDocumentsUnchangedRecordsInItsFixedLayout) {
    CLumoraDoc doc;
    StartNewApplication(doc);
    const auto components = ComponentsInFileOrder(doc);
    std::vector<std::int32_t> expected;
    // Three entries per component, in the order max, min, group.
    for (const CLmComponent* c : components) {
        expected.insert(expected.end(), {c->maxValue, c->minValue, c->group});
    }
    const std::string records = SerializeDocumentRecords(doc);
    const std::string file = SerializeDocument(doc);
    // The trailer only appends: everything before it is exactly what SerializeDocumentRecords
    // writes.
    ASSERT_EQ(file.substr(0, records.size()), records);
    EXPECT_EQ(file.substr(records.size()),
              Trailer(1, static_cast<std::uint32_t>(components.size()), expected));
}

// Every component type, spread over two forms, with values the records never held.
TEST(ValueLimitsTrailer, SaveThenOpenKeepsLimitsAndGroupsOfEveryComponent) {
    struct Case {
        AddTool tool;
        std::int32_t maxValue, minValue, group;
    };
    // INT32_MAX and INT32_MIN check the full 32-bit signed encoding. Minimums above maximums show
    // that saving does not reorder them.
    const Case cases[] = {
        {AddTool::Button, 1, 2, 3},
        {AddTool::Text, -1, -2, -3},
        {AddTool::Bitmap, 0, 0, 0},
        {AddTool::OptionButton, 0, 0, 2},
        {AddTool::GroupBox, INT32_MAX, INT32_MIN, INT32_MAX},
        {AddTool::CheckBox, INT32_MIN, INT32_MAX, INT32_MIN},
        {AddTool::NumberEdit, 3999, -3999, 7},
    };
    CLumoraDoc saved;
    StartNewApplication(saved);
    saved.AddForm();
    for (const Case& c : cases) {
        saved.AddComponent(c.tool);
        // Stops the loop if a tool leaves no current component, before it is dereferenced.
        ASSERT_NE(saved.currentComponent, nullptr);
        saved.currentComponent->maxValue = c.maxValue;
        saved.currentComponent->minValue = c.minValue;
        saved.currentComponent->group = c.group;
    }
    const std::string bytes = SerializeDocument(saved);

    CLumoraDoc loaded;
    // Starting from Absent means the check below proves ReadDocument set Read.
    ValueLimitsTrailer trailer = ValueLimitsTrailer::Absent;
    ASSERT_TRUE(ReadDocument(bytes, loaded, &trailer));
    EXPECT_EQ(trailer, ValueLimitsTrailer::Read);
    const auto before = ComponentsInFileOrder(saved);
    const auto after = ComponentsInFileOrder(loaded);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]->type, before[i]->type) << i;
        EXPECT_EQ(after[i]->maxValue, before[i]->maxValue) << i;
        EXPECT_EQ(after[i]->minValue, before[i]->minValue) << i;
        EXPECT_EQ(after[i]->group, before[i]->group) << i;
    }
    // A loaded document resaves to identical bytes, trailer included.
    EXPECT_EQ(SerializeDocument(loaded), bytes);
}

// What opening does with each kind of ending: only a trailer that is there but unreadable is
// worth telling the user about.
TEST(ValueLimitsTrailer, OpeningKeepsTheDocumentAndResetsOnlyUnreadableTrailers) {
    CLumoraDoc source;
    StartNewApplication(source);
    for (CLmComponent* c : ComponentsInFileOrder(source)) {
        c->maxValue = 50;
        c->minValue = -50;
        c->group = 4;
    }
    const std::string records = SerializeDocumentRecords(source);
    // Only the trailer part of the file: the records are cut off the front.
    const std::string good = SerializeDocument(source).substr(records.size());
    const auto count = static_cast<std::uint32_t>(ComponentsInFileOrder(source).size());
    const std::vector<std::int32_t> values(3 * count, 9);
    std::string badCrc = good;
    // Flipping the low bit of the last CRC byte leaves the values intact but the checksum wrong.
    badCrc.back() = static_cast<char>(badCrc.back() ^ 0x01);
    std::string flippedValue = good;
    // Offset 12 is the first value byte, just after magic (4), version (4) and count (4), so the
    // stored CRC no longer matches.
    flippedValue[12] = static_cast<char>(flippedValue[12] ^ 0x10);

    struct Case {
        const char* what;
        std::string after;
        bool damaged;
        std::int32_t expectedMax;
    };
    // Endings that do not start as the magic count as no trailer, and the values stay 0. Even
    // "LM", a partial magic, is damaged. So is a well-formed trailer whose count differs from the
    // document's components or whose version is not 1.
    const Case cases[] = {
        {"no trailer", "", false, 0},
        {"other trailing bytes", "written by something else", false, 0},
        {"valid trailer", good, false, 50},
        {"cut inside the magic", "LM", true, 0},
        {"cut after the header", good.substr(0, 12), true, 0},
        {"cut before the CRC", good.substr(0, good.size() - 4), true, 0},
        {"one byte short", good.substr(0, good.size() - 1), true, 0},
        {"one byte too many", good + "x", true, 0},
        {"wrong CRC", badCrc, true, 0},
        {"a value changed under its CRC", flippedValue, true, 0},
        {"N one too few", Trailer(1, count - 1, std::vector<std::int32_t>(3 * (count - 1), 9)),
         true, 0},
        {"N one too many", Trailer(1, count + 1, std::vector<std::int32_t>(3 * (count + 1), 9)),
         true, 0},
        {"N says more than the entries", Trailer(1, 0xFFFFFFFFu, values), true, 0},
        {"another version", Trailer(2, count, values), true, 0},
    };
    for (const Case& c : cases) {
        testing::RecordingMessages messages;
        CLumoraDoc doc;
        doc.AttachMessages(&messages);
        const std::string file = records + c.after;
        // Loading succeeds in every case, so a bad trailer never costs the user the document.
        ASSERT_TRUE(LoadDocumentBytes(doc, AsBytes(file))) << c.what;
        EXPECT_TRUE(doc.ready) << c.what;
        EXPECT_EQ(doc.forms.size(), source.forms.size()) << c.what;
        // A damaged trailer gives exactly one kValueLimitsResetMessage, and every other ending
        // gives none.
        const std::vector<std::u16string> expectedMessages =
            c.damaged ? std::vector<std::u16string>{std::u16string(kValueLimitsResetMessage)}
                      : std::vector<std::u16string>{};
        EXPECT_EQ(messages.shown, expectedMessages) << c.what;
        for (const CLmComponent* component : ComponentsInFileOrder(doc)) {
            EXPECT_EQ(component->maxValue, c.expectedMax) << c.what;
            EXPECT_EQ(component->minValue, -c.expectedMax) << c.what;
            // Only the valid trailer brings back 50, -50 and group 4. Every other case leaves all
            // three at 0.
            EXPECT_EQ(component->group, c.expectedMax ? 4 : 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace lumora
