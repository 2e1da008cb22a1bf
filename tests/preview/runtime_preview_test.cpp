#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview_fixture.h"

namespace lumora {
namespace {

using testing::PreviewFixture;

constexpr std::string_view kOn = "g14:3";     // option mark 15 in colour 1: glyph 14, set 2 + 1
constexpr std::string_view kOff = "g32:2";    // a space in colour 1
constexpr std::string_view kCheck = "g88:2";  // 'X' (88) in colour 1

// Start-up: the main form as the designer draws it, and the cursor on tiles (1, 1) and (2, 1),
// where the first poll of the mouse put it (DrawForm had shown it at (0, 0), the runtime's
// initial cursor_x and cursor_y, and the poll took it away again).
TEST(RuntimePreview, StartsWithTheMainFormAndTheCursorAtTile1_1) {
    PreviewFixture f;
    f.Add(ComponentType::Button, u"OK1", u"OK", 14, 16, 4, 8).hotKeyIndex = 1;
    f.Add(ComponentType::Text, u"Text1", u"Hello", 2, 2, 2, 5);
    f.Add(ComponentType::GroupBox, u"Group1", u"Box", 1, 1, 10, 20).borderColor = 1;
    f.Add(ComponentType::OptionButton, u"Opt1", u"Opt", 4, 3, 2, 7).hotKeyIndex = 1;
    CLmComponent& check = f.Add(ComponentType::CheckBox, u"Chk1", u"Chk", 6, 3, 2, 7);
    check.hotKeyIndex = 2, check.value = 1;
    CLmComponent& number = f.Add(ComponentType::NumberEdit, u"Num1", u"", 3, 26, 6, 4);
    number.value = 123, number.maxValue = 3999;
    auto pic = std::make_unique<CLmBitmap>();
    pic->name = u"Pic";
    pic->widthTiles = pic->heightTiles = 2, pic->tileCount = 4, pic->bitDepth = 1;
    pic->tiles.resize(4);
    f.doc.bitmaps.push_back(std::move(pic));
    f.Add(ComponentType::Bitmap, u"Bmp1", u"Pic", 12, 30, 2, 2).textColor = 2;

    RuntimePreview& run = f.Start();
    EXPECT_EQ(run.CurrentFormName(), u"Main");
    EXPECT_EQ(run.MouseColumn(), 1);
    EXPECT_EQ(run.MouseRow(), 1);
    EXPECT_EQ(f.Token(0, 0), "b0@Back:8");
    EXPECT_EQ(f.Token(1, 0), "b0@Back:8");
    EXPECT_EQ(f.Token(1, 1), "b0@Back:40");
    EXPECT_EQ(f.Token(2, 1), "b0@Back:40");
    // "Main" centred: column 6 + 1 + (40 - 1 - 4) / 2 = 24; 'M' (77) in title colour 0.
    EXPECT_EQ(f.Token(4, 24), "g76:1");
    EXPECT_EQ(f.Token(5, 24), "g77:1");

    TileScreen rendered(f.doc.appColors);
    RenderForm(f.doc, rendered, f.messages);
    const TileScreen& screen = run.Screen();
    for (int i = 0; i < kScreenTiles; ++i) {
        const bool cursor = i == 64 + 1 || i == 128 + 1;
        EXPECT_EQ(screen.tileGlyphs[i], rendered.tileGlyphs[i]) << i;
        // The preview shows its own copies of the bitmaps.
        const TileImageRef& shown = screen.tileImages[i];
        const TileImageRef& drawn = rendered.tileImages[i];
        EXPECT_EQ(shown.bitmap == nullptr, drawn.bitmap == nullptr) << i;
        if (shown.bitmap != nullptr && drawn.bitmap != nullptr) {
            EXPECT_EQ(shown.bitmap->name, drawn.bitmap->name) << i;
            EXPECT_EQ(shown.image, drawn.image) << i;
        }
        EXPECT_EQ(screen.tileColorSets[i], rendered.tileColorSets[i] + (cursor ? 32 : 0)) << i;
    }
}

TEST(RuntimePreview, TheCursorFollowsTheMouseWithinTheDriversBounds) {
    PreviewFixture f;
    RuntimePreview& run = f.Start();
    run.MoveMouse(30, 10);
    EXPECT_EQ(f.Set(1, 1), 8);
    EXPECT_EQ(f.Set(10, 30), 2 + 32);  // form body, colour 1
    EXPECT_EQ(f.Set(11, 30), 2 + 32);
    run.MoveMouse(200, 100);  // held to 63, 47: the lower tile lies off the screen
    EXPECT_EQ(run.MouseColumn(), 63);
    EXPECT_EQ(run.MouseRow(), 47);
    EXPECT_EQ(f.Set(10, 30), 2);
    EXPECT_EQ(f.Set(47, 63), 8 + 32);
}

// Options at form (3, 2), (5, 2) in group 0 and (3, 20), (5, 20) in group 1: marks at screen
// (7, 9), (9, 9), (7, 27), (9, 27).
TEST(RuntimePreview, AnOptionClickClearsTheOthersOfItsGroupOnly) {
    PreviewFixture f;
    f.Add(ComponentType::OptionButton, u"O1", u"One", 3, 2, 2, 12).value = 1;
    f.Add(ComponentType::OptionButton, u"O2", u"Two", 5, 2, 2, 12);
    CLmComponent& o3 = f.Add(ComponentType::OptionButton, u"O3", u"Three", 3, 20, 2, 12);
    o3.group = 1, o3.value = 1;
    f.Add(ComponentType::OptionButton, u"O4", u"Four", 5, 20, 2, 12).group = 1;
    const std::string before = f.DocumentBytes();
    RuntimePreview& run = f.Start();
    EXPECT_EQ(f.Token(7, 9), kOn);
    EXPECT_EQ(f.Token(9, 9), kOff);

    f.Click(14, 9);  // on O2's caption
    f.Park();
    EXPECT_EQ(f.Token(7, 9), kOff);
    EXPECT_EQ(f.Token(9, 9), kOn);
    EXPECT_EQ(f.Token(7, 27), kOn);
    EXPECT_EQ(f.Token(9, 27), kOff);
    EXPECT_EQ(run.Component(u"O1")->value, 0);
    EXPECT_EQ(run.Component(u"O2")->value, 0xFF);  // TRUE in a byte
    EXPECT_EQ(run.Component(u"O3")->value, 1);

    f.Click(27, 9);  // O4's mark
    f.Park();
    EXPECT_EQ(f.Token(7, 27), kOff);
    EXPECT_EQ(f.Token(9, 27), kOn);
    EXPECT_EQ(f.Token(9, 9), kOn);

    f.Click(9, 9);  // the selected one stays selected
    f.Park();
    EXPECT_EQ(f.Token(9, 9), kOn);
    EXPECT_TRUE(run.TakeEvents().empty());
    EXPECT_EQ(f.DocumentBytes(), before);
    EXPECT_EQ(f.main->components[0]->value, 1);
}

TEST(RuntimePreview, ACheckBoxToggles) {
    PreviewFixture f;
    f.Add(ComponentType::CheckBox, u"C1", u"Chk", 3, 2, 2, 7);
    RuntimePreview& run = f.Start();
    EXPECT_EQ(f.Token(7, 9), kOff);
    f.Click(12, 7);
    f.Park();
    EXPECT_EQ(f.Token(7, 9), kCheck);
    EXPECT_EQ(run.Component(u"C1")->value, 0xFF);
    f.Click(12, 8);  // the lower tile row belongs to it too
    f.Park();
    EXPECT_EQ(f.Token(7, 9), kOff);
    EXPECT_EQ(run.Component(u"C1")->value, 0);
    EXPECT_EQ(f.main->components[0]->value, 0);
}

// The Number Edit at form (3, 20), 4 digits, height 6: screen rows 7..12 from column 26; up
// arrows on rows 7 and 8, digits on row 9, down arrows from row 11; the digit stepped is
// d = width - x + left - 1, i.e. column 29 the units, 26 the thousands.
TEST(RuntimePreview, ANumberEditClickStepsTheDigitWithinMaxAndMin) {
    struct Case {
        std::int32_t value, max, min;
        int column, row;
        std::int32_t expected;
        std::string shown;
    };
    const Case cases[] = {
        {123, 3999, 0, 29, 7, 124, "0124"},
        {123, 3999, 0, 26, 8, 1123, "1123"},
        {3123, 3999, 0, 26, 7, 3999, "3999"},  // 4123 is not below the maximum
        {3998, 3999, 0, 29, 7, 3999, "3999"},
        {5000, 3999, 0, 29, 7, 3999, "3999"},  // above the maximum: up gives the maximum
        {123, 3999, 0, 27, 11, 23, "0023"},
        {123, 3999, -5, 26, 12, -5, "0005"},  // -877 is not above the minimum; no sign shown
        {-3, 3999, -5, 29, 11, -4, "0004"},
        {123, 3999, 0, 27, 9, 123, "0123"},  // the digit rows step nothing
        {123, 3999, 0, 27, 10, 123, "0123"},
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        CLmComponent& k = f.Add(ComponentType::NumberEdit, u"N", u"", 3, 20, 6, 4);
        k.value = c.value, k.maxValue = c.max, k.minValue = c.min;
        RuntimePreview& run = f.Start();
        f.Click(c.column, c.row);
        f.Park();
        EXPECT_EQ(run.Component(u"N")->number, c.expected) << c.value << " at " << c.column;
        EXPECT_EQ(f.TextAt(9, 26, 4), c.shown) << c.value << " at " << c.column;
        EXPECT_EQ(k.value, c.value);
    }
}

// Sums that wrap past 32 bits and digits beyond the tenth give the limit, as the runtime checks.
TEST(RuntimePreview, NumberEditStepsThatWrapOrPassTenDigitsGiveTheLimit) {
    struct Case {
        int width;
        std::int32_t value;
        int column, row;
        std::int32_t expected;
        std::string shown;
    };
    // Form-relative left 2: screen column 8; d = width - x + 8 - 1.
    const Case cases[] = {
        {10, 2147483000, 14, 7, 2147483647, "2147483647"},         // d 3: + 1000 wraps
        {10, -2147483000, 14, 11, -2147483647 - 1, "2147483648"},  // - 1000 wraps
        {12, 5, 8, 7, 2147483647, "002147483647"},                 // d 11
        {12, 5, 8, 12, -2147483647 - 1, "002147483648"},
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        CLmComponent& k = f.Add(ComponentType::NumberEdit, u"N", u"", 3, 2, 6, c.width);
        k.value = c.value, k.maxValue = 2147483647, k.minValue = -2147483647 - 1;
        RuntimePreview& run = f.Start();
        f.Click(c.column, c.row);
        f.Park();
        EXPECT_EQ(run.Component(u"N")->number, c.expected) << c.value;
        EXPECT_EQ(f.TextAt(9, 8, c.width), c.shown) << c.value;
    }
}

// The button at form (14, 10), 4 x 10, border colour 0 (set 10): screen rows 18..21, columns
// 16..25. Pressed, its border is drawn in set 11.
TEST(RuntimePreview, AButtonPressHighlightsItsBorderAndAReleaseOutsideDoesNotClick) {
    PreviewFixture f;
    f.Add(ComponentType::Button, u"Go", u"Go", 14, 10, 4, 10).handler = u"OnGo";
    RuntimePreview& run = f.Start();
    const std::string idle = f.Token(18, 16);
    EXPECT_EQ(idle, "g0:10");

    run.MoveMouse(20, 19);
    run.ButtonDown();
    EXPECT_EQ(f.Token(18, 16), "g0:11");
    EXPECT_EQ(f.Token(18, 17), "g12:11");
    EXPECT_EQ(f.Token(21, 25), "g9:11");
    EXPECT_EQ(f.Token(19, 16), "g10:11");
    run.MoveMouse(21, 20);  // still on it
    EXPECT_EQ(f.Token(18, 16), "g0:11");
    run.MoveMouse(40, 30);  // off it (and off the form)
    EXPECT_EQ(f.Token(18, 16), "g0:10");
    EXPECT_EQ(f.Token(21, 25), "g9:10");
    run.ButtonUp();
    EXPECT_TRUE(run.TakeEvents().empty());

    // Released elsewhere on the form: the form flickers, nothing is clicked.
    run.MoveMouse(20, 19);
    run.ButtonDown();
    run.MoveMouse(30, 12);
    run.ButtonUp();
    EXPECT_TRUE(run.TakeEvents().empty());

    f.Click(20, 19);
    EXPECT_EQ(run.TakeEvents(), std::vector<std::u16string>{u"OnGo called"});
    EXPECT_EQ(f.Token(18, 16), "g0:10");
}

TEST(RuntimePreview, AnOptionPressInvertsItsMarkerUntilReleased) {
    PreviewFixture f;
    f.Add(ComponentType::OptionButton, u"O1", u"Opt", 3, 2, 2, 7);
    RuntimePreview& run = f.Start();
    run.MoveMouse(13, 8);  // caption, lower row
    run.ButtonDown();
    for (int c = 8; c <= 10; ++c) {
        EXPECT_GE(f.Set(7, c), 32) << c;
        EXPECT_GE(f.Set(8, c), 32) << c;
    }
    EXPECT_LT(f.Set(7, 11), 32);
    run.ButtonUp();
    f.Park();
    EXPECT_EQ(f.Token(7, 8), "g40:2");  // '(' back in colour 1
    EXPECT_EQ(f.Token(7, 9), kOn);
}

TEST(RuntimePreview, AHotKeyActsLikeAClickOnItsComponent) {
    struct Case {
        std::int64_t key;
        std::u16string changed;  // the component whose value turns on, or none
        std::vector<std::u16string> events;
    };
    const Case cases[] = {
        {'g', u"", {u"OnGo called"}},
        {'G' | 0x100, u"", {u"OnGo called"}},
        {'g' | 0x200, u"", {u"OnGo called"}},  // only the low eight bits are compared
        {'a', u"Alpha", {u"OnAlpha called"}},
        {'A' | 0x100, u"Alpha", {u"OnAlpha called"}},
        {'e', u"Beta", {}},  // hot-key index 2 of "Beta"
        {'z', u"", {}},      // "Zed" has index 0
        {'t', u"", {}},      // "Cat" names index 5, past its end
        {0x0D, u"", {}},
        {0xC1, u"", {}},  // arrows become Tab, which does nothing
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        CLmComponent& go = f.Add(ComponentType::Button, u"Go", u"Go", 14, 10, 4, 10);
        go.hotKeyIndex = 1, go.handler = u"OnGo";
        CLmComponent& alpha = f.Add(ComponentType::OptionButton, u"Alpha", u"alpha", 3, 2, 2, 9);
        alpha.hotKeyIndex = 1, alpha.handler = u"OnAlpha";
        f.Add(ComponentType::OptionButton, u"Zed", u"Zed", 5, 2, 2, 7);
        f.Add(ComponentType::CheckBox, u"Beta", u"Beta", 7, 2, 2, 8).hotKeyIndex = 2;
        f.Add(ComponentType::CheckBox, u"Cat", u"Cat", 9, 2, 2, 7).hotKeyIndex = 5;
        RuntimePreview& run = f.Start();
        run.Key(c.key);
        for (const auto* name : {u"Alpha", u"Zed", u"Beta", u"Cat"}) {
            EXPECT_EQ(run.Component(name)->value != 0, name == c.changed)
                << c.key << " " << static_cast<int>(name[0]);
        }
        EXPECT_EQ(run.TakeEvents(), c.events) << c.key;
    }
}

TEST(RuntimePreview, KeysTypedWhileTheButtonIsHeldAreDropped) {
    PreviewFixture f;
    f.Add(ComponentType::CheckBox, u"Beta", u"Beta", 7, 2, 2, 8).hotKeyIndex = 1;
    RuntimePreview& run = f.Start();
    run.MoveMouse(60, 40);
    run.ButtonDown();
    run.Key('b');
    run.ButtonUp();
    EXPECT_EQ(run.Component(u"Beta")->value, 0);
    run.Key('b');
    EXPECT_EQ(run.Component(u"Beta")->value, 0xFF);
    // The hot-key letter is drawn in the next text colour: 'B' (66) in colour 2 at column 12.
    EXPECT_EQ(f.Token(11, 12), "g66:4");
}

// Grabbed at title tile (10, 4), 4 columns right of the form's left edge, and let go at
// (14, 9): the form's new top-left is (9, 10).
TEST(RuntimePreview, DraggingTheFormByItsTitleMovesItAndThePositionHolds) {
    PreviewFixture f;
    f.Add(ComponentType::Text, u"T", u"Text", 3, 3, 2, 4);
    CLmForm& other = f.AddForm(u"Other", u"Other");
    RuntimePreview& run = f.Start();
    run.MoveMouse(10, 4);
    run.ButtonDown();
    EXPECT_EQ(f.Set(4, 6), 32);         // outline on: the title's first tile inverted
    EXPECT_EQ(f.Set(23, 45), 14 + 32);  // and the bottom-right corner
    run.MoveMouse(14, 9);
    EXPECT_EQ(f.Set(4, 6), 0);  // the old outline is gone, the old form still shown
    EXPECT_EQ(f.Set(9, 10), 2 + 32);
    EXPECT_EQ(f.Set(28, 49), 8 + 32);  // bottom-right of the new outline, over the background
    run.ButtonUp();
    EXPECT_EQ(run.Form(u"Main")->top, 9);
    EXPECT_EQ(run.Form(u"Main")->left, 10);
    EXPECT_EQ(f.main->top, 4);  // the document keeps its design

    // The screen is the form drawn at its new place, with the cursor on (14, 9) and (14, 10).
    f.main->top = 9, f.main->left = 10;
    TileScreen rendered(f.doc.appColors);
    RenderForm(f.doc, rendered, f.messages);
    for (int i = 0; i < kScreenTiles; ++i) {
        const bool cursor = i == 9 * 64 + 14 || i == 10 * 64 + 14;
        EXPECT_EQ(run.Screen().tileGlyphs[i], rendered.tileGlyphs[i]) << i;
        EXPECT_EQ(run.Screen().tileColorSets[i], rendered.tileColorSets[i] + (cursor ? 32 : 0))
            << i;
    }

    ASSERT_TRUE(run.ShowForm(other.name));
    EXPECT_EQ(f.Token(9, 28), "g32:2");
    ASSERT_TRUE(run.ShowForm(u"Main"));
    EXPECT_EQ(f.Token(9, 28), "g76:1");  // 'M' at 10 + 1 + 17
}

TEST(RuntimePreview, ADraggedFormIsKeptOnTheScreen) {
    PreviewFixture f;
    RuntimePreview& run = f.Start();
    run.MoveMouse(10, 5);  // the title's lower tile row grabs too
    run.ButtonDown();
    run.MoveMouse(63, 47);
    run.ButtonUp();
    // top at most 46 - 20, left at most 62 - 40
    EXPECT_EQ(run.Form(u"Main")->top, 26);
    EXPECT_EQ(run.Form(u"Main")->left, 22);

    // The body does not grab the form.
    run.MoveMouse(30, 35);
    run.ButtonDown();
    run.MoveMouse(20, 40);
    run.ButtonUp();
    EXPECT_EQ(run.Form(u"Main")->top, 26);
}

// The message box form: top 10, left 15, height 14, width 30; its OK button at (18, 25),
// 4 x 8, caption "OK" on row 19 from column 25 + 1 + (8 - 1 - 2) / 2 = 28, the 'O' repainted in
// colour 2 (hot-key index 1).
TEST(RuntimePreview, TheMessageBoxShowsOverTheFormAndItsOkRestoresTheForm) {
    for (const bool byKey : {false, true}) {
        PreviewFixture f;
        f.Add(ComponentType::Button, u"Go", u"Go", 14, 10, 4, 10).handler = u"OnGo";
        RuntimePreview& run = f.Start();
        run.MoveMouse(28, 19);
        const std::string formScreen = DumpTiles(run.Screen());

        run.MessageBox("Hello", "Hi there");
        EXPECT_TRUE(run.MessageBoxShown());
        EXPECT_EQ(run.CurrentFormName(), u"msgbox");
        EXPECT_EQ(f.Token(10, 28), "g72:0");  // 'H' (72) of the title, centred
        EXPECT_EQ(f.Token(14, 18), "g72:2");  // the text at (top + 4, left + 3), colour 1
        EXPECT_EQ(f.Token(19, 29), "g74:3");  // 'K' (75)
        EXPECT_EQ(f.Token(12, 15), "g0:14");  // border corner, set 14
        EXPECT_EQ(f.Token(4, 24), "g76:1");   // the form's title is still there

        // A click on the form behind the box is nothing to the runtime.
        f.Click(8, 6);
        EXPECT_TRUE(run.MessageBoxShown());
        // Nor does the box move by its title.
        run.MoveMouse(20, 10);
        run.ButtonDown();
        run.MoveMouse(25, 15);
        run.ButtonUp();
        EXPECT_EQ(f.Token(10, 28), "g72:0");

        run.MoveMouse(28, 19);
        EXPECT_EQ(f.Token(19, 28), "g78:37");  // 'O' in colour 2 (set 5), under the cursor
        if (byKey) {
            run.Key('o');
        } else {
            run.ButtonDown();
            run.ButtonUp();
        }
        EXPECT_FALSE(run.MessageBoxShown());
        EXPECT_EQ(run.CurrentFormName(), u"Main");
        EXPECT_TRUE(run.TakeEvents().empty());
        EXPECT_EQ(DumpTiles(run.Screen()), formScreen);
    }
}

TEST(RuntimePreview, ABoxOpenedOverABoxReturnsToTheForm) {
    PreviewFixture f;
    RuntimePreview& run = f.Start();
    run.MessageBox("One", "");
    run.MessageBox("Two", "");
    EXPECT_EQ(f.Token(10, 29), "g84:0");  // 'T' (84): "Two" centred at 15 + 1 + 26 / 2
    run.Key('O' | 0x100);
    EXPECT_EQ(run.CurrentFormName(), u"Main");
}

// Where the runtime and the designer's renderer part, the preview follows the runtime: captions
// are the generated bytes ('?' for a unit above 255), and a bitmap component narrower than its
// bitmap reads the row pair's shared image (tiles 0 and 2 of a 2 x 2 bitmap in one column).
TEST(RuntimePreview, FollowsTheRuntimeWhereTheRendererDiffers) {
    PreviewFixture f;
    f.Add(ComponentType::Text, u"T", u"x\u0141y", 3, 2, 2, 3);
    auto pic = std::make_unique<CLmBitmap>();
    pic->name = u"Pic";
    pic->widthTiles = pic->heightTiles = 2, pic->tileCount = 4, pic->bitDepth = 1;
    pic->tiles.resize(4);
    f.doc.bitmaps.push_back(std::move(pic));
    f.Add(ComponentType::Bitmap, u"B", u"Pic", 6, 2, 2, 1);
    RuntimePreview& run = f.Start();
    EXPECT_EQ(f.TextAt(7, 8, 3), "x?y");
    EXPECT_EQ(f.Token(10, 8), "b0@Pic:2");
    EXPECT_EQ(f.Token(11, 8), "b2@Pic:2");
    EXPECT_EQ(f.Token(11, 9), "g32:2");  // one column only: the body beside it
    EXPECT_EQ(run.CurrentFormName(), u"Main");
}

TEST(RuntimePreview, WithoutAMainFormOnlyTheBackgroundShowsAndNothingReacts) {
    PreviewFixture f;
    f.doc.mainFormName = u"Missing";
    RuntimePreview& run = f.Start();
    EXPECT_EQ(run.CurrentFormName(), u"");
    f.Click(10, 4);
    run.Key('a');
    EXPECT_EQ(f.Token(4, 24), "b0@Back:8");
    EXPECT_EQ(f.Token(4, 10), "b0@Back:40");
}

}  // namespace
}  // namespace lumora
