/*
 * Checks ReplaceTabs and ReplaceTabsFrom, which expand each tab to the next multiple of
 * kTabStopWidth columns. Columns are counted from the last CR or LF and measured after the earlier
 * tabs on the line have been expanded. ReplaceTabs returns whether it found any tab and shows at
 * most one message per call, however many tabs there are; with a null sink it still expands.
 * ReplaceTabsFrom starts at a given offset and must give the same text as one ReplaceTabs over the
 * whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "codegen/tab_replacement.h"
#include "model/text_encoding.h"
#include "recording_messages.h"

namespace lumora {
namespace {

using testing::RecordingMessages;

// abc\tx: the tab is at column 3 and the next stop is 5, so two spaces. abcde\tx: column 5 is
// already a stop, so a full five.
TEST(ReplaceTabs, ExpandsToTheNextMultipleOfFiveColumns) {
    struct Case {
        std::u16string text;
        std::u16string expanded;
    };
    const Case cases[] = {
        {u"\tx", u"     x"},
        {u"abc\tx", u"abc  x"},
        {u"abcd\tx", u"abcd x"},
        {u"abcde\tx", u"abcde     x"},
        // Later tabs are measured after the earlier ones have been expanded.
        {u"a\tb\tc", u"a    b    c"},
        {u"\t\t", u"          "},
        {u"ab\t\tc", u"ab        c"},
        // Columns start after the last CR or LF.
        {u"xyz\r\n\ty", u"xyz\r\n     y"},
        {u"xyz\r\tz", u"xyz\r     z"},
        {u"ab\ncd\te", u"ab\ncd   e"},
        {u"long first line\r\nab\tc", u"long first line\r\nab   c"},
        {u"\t", u"     "},
    };
    for (const Case& c : cases) {
        RecordingMessages messages;
        std::u16string text = c.text;
        EXPECT_TRUE(ReplaceTabs(text, &messages));
        EXPECT_EQ(ToUtf8(text), ToUtf8(c.expanded)) << ToUtf8(c.text);
        // ASSERT ends this case on a wrong count, so messages.shown[0] is never read out of range.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0],
                  u"Tab characters detected in code.  Tabs will be replaced by uniform 5 space "
                  u"tabstops.");
    }
}

TEST(ReplaceTabs, LeavesATextWithoutTabsAloneAndSilent) {
    RecordingMessages messages;
    std::u16string text = u"PUB Start\r\n    return\r\n";
    // Without a tab the result is false, and the text is left untouched with no message; an empty
    // string behaves the same.
    EXPECT_FALSE(ReplaceTabs(text, &messages));
    EXPECT_EQ(text, u"PUB Start\r\n    return\r\n");
    EXPECT_TRUE(messages.shown.empty());

    std::u16string empty;
    EXPECT_FALSE(ReplaceTabs(empty, &messages));
    EXPECT_TRUE(messages.shown.empty());
}

TEST(ReplaceTabs, ManyTabsGiveOneMessageAndNoTabIsLeft) {
    std::u16string text;
    std::u16string expected;
    // Twenty thousand lines with three tabs each still produce exactly one message.
    for (int i = 0; i < 20000; ++i) {
        text += u"\tab\t\tc\r\n";
        expected += u"     ab        c\r\n";
    }
    RecordingMessages messages;
    EXPECT_TRUE(ReplaceTabs(text, &messages));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(ReplaceTabs, WorksWithoutAMessageBox) {
    std::u16string text = u"a\tb";
    EXPECT_TRUE(ReplaceTabs(text, nullptr));
    EXPECT_EQ(text, u"a    b");
}

TEST(ReplaceTabsFrom, ExpandingPieceByPieceGivesTheWholeTextsResult) {
    // A text expanded as it grows, the part before each piece already expanded, must come out as
    // ReplaceTabs gives it at once: columns carry across the pieces' seams.
    const std::u16string texts[] = {
        u"ab\tc\r\n\td\te\r\nxyz\t\tw",
        u"\t\t\t",
        u"no tab here\r\nat all",
        u"line one\nab\tcd\ref\tg\t",
    };
    for (const std::u16string& text : texts) {
        std::u16string whole = text;
        ReplaceTabs(whole, nullptr);
        // Every split from 0 to size is tried, both ends included; expanded marks where the
        // unexpanded part begins.
        for (std::size_t split = 0; split <= text.size(); ++split) {
            std::u16string built = text.substr(0, split);
            ReplaceTabs(built, nullptr);
            const std::size_t expanded = built.size();
            built += text.substr(split);
            // True only if a tab lies at or after the split.
            EXPECT_EQ(ReplaceTabsFrom(built, expanded),
                      text.find(u'\t', split) != std::u16string::npos);
            EXPECT_EQ(ToUtf8(built), ToUtf8(whole)) << ToUtf8(text) << " split at " << split;
        }
    }
}

TEST(ReplaceTabs, FindsATabAfterLongRunsWithout) {
    // Tabs that follow runs shorter and longer than the blocks the scanner tests at once.
    for (const std::size_t run :
         {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{200}}) {
        const std::u16string plain(run, u'x');
        std::u16string text = plain + u"\t" + plain + u"\r\n" + plain + u"\t";
        EXPECT_TRUE(ReplaceTabs(text, nullptr));
        // Both tabs stand at column run.
        const std::u16string spaces(kTabStopWidth - run % kTabStopWidth, u' ');
        EXPECT_EQ(text, plain + spaces + plain + u"\r\n" + plain + spaces);
    }
}

}  // namespace
}  // namespace lumora
