/*
 * Checks the text format of preview scripts and its playback. ParsePreviewScript turns "move COL
 * ROW", "down", "up" and "key CODE" into PreviewEvent values, or stops at the first bad event with
 * an error naming it and the reason. It refuses scripts past its size or event-count bounds.
 * PlayPreviewEvents replays the events on a RuntimePreview as the same mouse and key calls a user
 * makes, and returns the handler messages they raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "preview/preview_script.h"
#include "preview_fixture.h"

namespace lumora {
namespace {

using Kind = PreviewEvent::Kind;

TEST(PreviewScript, ReadsEventsSeparatedBySemicolonsOrLines) {
    // Empty pieces from ";;", a trailing ";" and "\r\n" give no events, and numbers take decimal
    // or 0x hex, so "0x3F" becomes 63.
    const PreviewScript script =
        ParsePreviewScript(" move 3 4;down ;\r\n\n  up\nkey 0x141; key 97;;move 0x3F 47\n");
    EXPECT_EQ(script.error, "");
    const std::vector<PreviewEvent> expected = {
        {Kind::Move, 3, 4},    {Kind::Down, 0, 0}, {Kind::Up, 0, 0},
        {Kind::Key, 0x141, 0}, {Kind::Key, 97, 0}, {Kind::Move, 63, 47},
    };
    EXPECT_EQ(script.events, expected);
}

TEST(PreviewScript, NamesTheOffendingToken) {
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"move 1 2; jump", "bad event 'jump': unknown event 'jump'"},
        {"move 64 2", "bad event 'move 64 2': column must be 0..63, not '64'"},
        {"move 1 48", "bad event 'move 1 48': row must be 0..47, not '48'"},
        {"move 1 -1", "bad event 'move 1 -1': row must be 0..47, not '-1'"},
        {"move 1", "bad event 'move 1': needs COL ROW after 'move'"},
        {"down 3", "bad event 'down 3': unexpected '3'"},
        {"key 0x1000", "bad event 'key 0x1000': key code must be 0..0xFFF, not '0x1000'"},
        {"key 0xG1", "bad event 'key 0xG1': key code must be 0..0xFFF, not '0xG1'"},
        {"key 99999999999999999999",
         "bad event 'key 99999999999999999999': key code must be "
         "0..0xFFF, not '99999999999999999999'"},
        {"key", "bad event 'key': needs one CODE after 'key'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePreviewScript(c.script).error, c.error) << c.script;
    }
}

TEST(PreviewScript, RefusesScriptsBeyondItsBounds) {
    // One byte over kMaxScriptBytes is refused, even though the spaces hold no events.
    EXPECT_NE(ParsePreviewScript(std::string(kMaxScriptBytes + 1, ' ')).error, "");
    std::string many;
    // The loop runs kMaxScriptEvents + 1 times, one event more than the bound allows.
    for (std::size_t i = 0; i <= kMaxScriptEvents; ++i) {
        many += "up;";
    }
    const PreviewScript script = ParsePreviewScript(many);
    EXPECT_EQ(script.error, "the script has more than 100000 events");
}

TEST(PreviewScript, PlayingItActsAsTheSameCallsAndReportsTheHandlers) {
    testing::PreviewFixture f;
    f.Add(ComponentType::Button, u"Go", u"Go", 14, 10, 4, 10).handler = u"OnGo";
    f.Add(ComponentType::CheckBox, u"C1", u"Chk", 3, 2, 2, 7);
    RuntimePreview& run = f.Start();
    // The main form's origin is (6, 4), so (12, 7) lands on the check box's caption row and (20,
    // 19) inside the button's screen rows 18..21, columns 16..25.
    const PreviewScript script = ParsePreviewScript("move 12 7; down; up\nmove 20 19;down;up");
    ASSERT_EQ(script.error, "");
    EXPECT_EQ(PlayPreviewEvents(run, script.events), std::vector<std::u16string>{u"OnGo called"});
    EXPECT_EQ(run.Component(u"C1")->value, 0xFF);
    EXPECT_FALSE(run.ButtonIsDown());
}

}  // namespace
}  // namespace lumora
