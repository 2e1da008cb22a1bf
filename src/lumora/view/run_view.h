#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "screen/glyph_sheet.h"
#include "screen/screen_compositor.h"

#include "simulate/simulator_build.h"

class QLabel;
class QTimer;

namespace lumora {
class CLumoraDoc;
class RuntimePreview;
class SimulatedApp;
}  // namespace lumora

namespace lumora::designer {

// Compiles the application for the simulated chip; nothing when no Spin compiler is set up.
using SimulatorCompile = std::function<std::optional<SimulatorImage>(const CLumoraDoc&)>;

inline constexpr const char* kNoCompilerNote =
    "Handler code runs when a Spin compiler is set in Toolchain Settings.";

// The running GUI in the designer's place, composed as the view composes the design, with the
// mouse (in whole tiles), the left button and the keyboard fed to it. With a Spin compiler the
// compiled application runs on the simulated chip, a frame's worth per frame; without one the
// runtime preview plays the GUI and handler calls come out as lines for the Output pane.
class RunView : public QWidget {
    Q_OBJECT
  public:
    explicit RunView(QWidget* parent = nullptr);
    ~RunView() override;

    void SetSimulatorCompile(SimulatorCompile compile) { compile_ = std::move(compile); }
    // A fresh run of the document's application; false when its compile failed (the reason is
    // in errorText). The document must outlive the run.
    bool Start(const CLumoraDoc& doc, bool half, QString* errorText = nullptr);
    void Stop();
    bool Running() const { return preview_ != nullptr || simulated_ != nullptr; }
    RuntimePreview* Preview() const { return preview_.get(); }
    SimulatedApp* Simulated() const { return simulated_.get(); }
    QString InfoText() const;

    // The composed screen at content scale; borrows the compositor's pixels.
    QImage ContentImage();
    // Where a tile's centre lies in the widget.
    QPointF PositionOf(int column, int row) const;
    // The keyboard driver's code of a key event (character in bits 7..0, shift, control and alt
    // in bits 8, 9 and 10), 0 for a key the runtime cannot see.
    static int KeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers);

  signals:
    void handlerCalled(const QString& line);
    void stopRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Backtab are keys of the running GUI, not focus moves.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    // Screen pixels to widget pixels: at most 1, less when the widget is smaller.
    double Scale() const;
    void MoveTo(const QPointF& position);
    void Delivered();
    void Frame();
    void Restart();
    void ShowChipState();
    int Top() const;

    SimulatorCompile compile_;
    const CLumoraDoc* doc_ = nullptr;
    std::unique_ptr<SimulatedApp> simulated_;
    QTimer* frames_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* info_ = nullptr;
    std::int64_t mouseColumn_ = -1;
    std::int64_t mouseRow_ = -1;
    std::unique_ptr<RuntimePreview> preview_;
    GlyphSheet sheet_;
    ScreenCompositor compositor_;
    bool half_ = false;
};

}  // namespace lumora::designer
