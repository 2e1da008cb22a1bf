/*
 * Runs the designer's run mode on the simulated chip instead of the preview. SimulatedRunTest
 * replaces RunView's compile step with a lambda that counts its calls and returns either a fixed
 * SimulatorImage or none. Starting run mode then takes one of three paths: it boots the image in a
 * SimulatedApp, or falls back to the RuntimePreview with a note in the caption when no image comes
 * back, or stays in the design and writes the failure to the output pane. A RuntimePreview of the
 * same document serves as the reference for what the compiled program must draw.
 */
#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <iterator>

#include "frame_fixture.h"
#include "preview/runtime_preview.h"
#include "run_view_input.h"
#include "shell/caption_bar.h"
#include "shell/output_pane.h"
#include "simulate/simulated_app.h"
#include "view/run_view.h"

namespace lumora {
namespace {

using testing::FrameTest;

// The new application's check box: its mark at column 16, row 21, its caption from column 17.
constexpr int kCheckMark = 21 * 64 + 16;

using testing::ClickTile;

// Reads the whole fixture image as bytes. If the file cannot be opened, the stream iterators meet
// at once and the vector is empty.
std::vector<std::uint8_t> NewApplicationImage() {
    std::ifstream file(LUMORA_FIXTURES_DIR "/simulator/new_application.binary", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Bytes(const CLumoraDoc& doc) {
    return testing::DocumentBytes(doc);
}

class SimulatedRunTest : public FrameTest {
  protected:
    designer::RunView& Run() { return *frame().findChild<designer::RunView*>(); }
    // The image is copied into the lambda, so every start of run mode gets the same image. The
    // address check makes sure the run compiles the fixture's own document and not a copy.
    void CompileTo(std::optional<SimulatorImage> image) {
        Run().SetSimulatorCompile([this, image](const CLumoraDoc& doc) {
            EXPECT_EQ(&doc, &this->doc());
            ++compiles;
            return image;
        });
    }
    // Counts the calls to the compile step; each test starts from 0.
    int compiles = 0;
};

TEST_F(SimulatedRunTest, RunsTheCompiledApplicationOnTheSimulatedChip) {
    ASSERT_NE(frame().findChild<designer::RunView*>(), nullptr);
    // An image with no error text is the case in which the simulated chip runs.
    CompileTo(SimulatorImage{NewApplicationImage(), {}});
    const std::string bytes = Bytes(doc());
    Trigger(cmd::kRunMode);
    EXPECT_EQ(compiles, 1);
    ASSERT_NE(Run().Simulated(), nullptr);
    EXPECT_EQ(Run().Preview(), nullptr);
    EXPECT_TRUE(command(cmd::kRunMode)->isChecked());
    EXPECT_FALSE(command(cmd::kEditUndo)->isEnabled());
    SimulatedApp& app = *Run().Simulated();
    ASSERT_EQ(app.RunUntilIdle(), "");

    // The same click on the preview shows what the program must show.
    RuntimePreview preview(doc());
    const std::uint16_t unchecked = preview.Screen().tileGlyphs[kCheckMark];
    EXPECT_EQ(app.Screen().tileGlyphs[kCheckMark], unchecked);
    const QImage before = Run().ContentImage().copy();
    ASSERT_FALSE(before.isNull());
    // Column 20 of row 21 lies on the check box's caption; the mark itself is at column 16.
    ClickTile(Run(), 20, 21);
    ASSERT_EQ(app.RunUntilIdle(), "");
    preview.MoveMouse(20, 21);
    preview.ButtonDown();
    preview.ButtonUp();
    EXPECT_NE(app.Screen().tileGlyphs[kCheckMark], unchecked);
    EXPECT_EQ(app.Screen().tileGlyphs[kCheckMark], preview.Screen().tileGlyphs[kCheckMark]);
    // At 16 pixels a tile, the rectangle at (256, 336), one tile square, is the mark's tile.
    EXPECT_NE(Run().ContentImage().copy(16 * 16, 21 * 16, 16, 16),
              before.copy(16 * 16, 21 * 16, 16, 16));

    // The frame timer keeps the chip running and reports it.
    QTest::qWait(100);
    EXPECT_TRUE(Run().InfoText().contains(QStringLiteral("chip speed")))
        << Run().InfoText().toStdString();
    EXPECT_TRUE(Run().InfoText().contains(QStringLiteral("1 cog running (cog 0)")))
        << Run().InfoText().toStdString();

    // Restart boots the image again: the check box is clear.
    Run().findChild<QPushButton*>(QStringLiteral("runRestart"))->click();
    ASSERT_EQ(Run().Simulated()->RunUntilIdle(), "");
    EXPECT_EQ(Run().Simulated()->Screen().tileGlyphs[kCheckMark], unchecked);

    // Stop leaves run mode altogether: the command is unchecked, file commands are back, and the
    // document bytes are those taken before the run.
    Run().findChild<QPushButton*>(QStringLiteral("runStop"))->click();
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(command(cmd::kRunMode)->isChecked());
    EXPECT_TRUE(command(cmd::kFileNew)->isEnabled());
    EXPECT_EQ(Bytes(doc()), bytes);
}

TEST_F(SimulatedRunTest, WithoutACompilerThePreviewRunsAndSaysSo) {
    // With no image the run falls back to the preview and shows kNoCompilerNote in the caption;
    // leaving run mode puts the earlier caption text back.
    CompileTo(std::nullopt);
    QLabel* info = frame().Caption().Text();
    const QString designInfo = info->text();
    Trigger(cmd::kRunMode);
    EXPECT_EQ(compiles, 1);
    ASSERT_NE(Run().Preview(), nullptr);
    EXPECT_EQ(Run().Simulated(), nullptr);
    EXPECT_EQ(info->text(), QString::fromLatin1(designer::kNoCompilerNote));
    Trigger(cmd::kRunMode);
    EXPECT_FALSE(Run().Running());
    EXPECT_EQ(info->text(), designInfo);
}

TEST_F(SimulatedRunTest, AFailedCompileOrARefusedImageStaysInTheDesign) {
    // There are two failures: a compile that returns an error text and no image, and a three-byte
    // image with no error. Neither enters run mode, and each leaves a line in the output pane that
    // starts with the same prefix.
    for (const SimulatorImage& image :
         {SimulatorImage{{}, "compile error: Expected an instruction or variable"},
          SimulatorImage{{1, 2, 3}, {}}}) {
        CompileTo(image);
        Trigger(cmd::kRunMode);
        EXPECT_FALSE(Run().Running());
        EXPECT_FALSE(command(cmd::kRunMode)->isChecked());
        EXPECT_TRUE(command(cmd::kFileNew)->isEnabled());
        EXPECT_TRUE(frame().Output().Lines().back().startsWith(
            QStringLiteral("Cannot run on the simulated chip: ")))
            << frame().Output().Lines().back().toStdString();
    }
}

}  // namespace
}  // namespace lumora
