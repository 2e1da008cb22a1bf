#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

#include "screen/glyph_sheet.h"
#include "screen/screen_compositor.h"

namespace lumora {
class CLumoraDoc;
class RuntimePreview;
}  // namespace lumora

namespace lumora::designer {

// The running GUI in the designer's place: the runtime preview's screen composed as the view
// composes the design, with the mouse (in whole tiles), the left button and the keyboard fed
// to the preview. Handler calls come out as lines for the Output pane.
class RunView : public QWidget {
    Q_OBJECT
  public:
    explicit RunView(QWidget* parent = nullptr);
    ~RunView() override;

    // A fresh run of the document's application (the preview copies what it needs).
    void Start(const CLumoraDoc& doc, bool half);
    void Stop();
    RuntimePreview* Preview() const { return preview_.get(); }

    // The composed screen at content scale; borrows the compositor's pixels.
    QImage ContentImage();
    // Where a tile's centre lies in the widget.
    QPointF PositionOf(int column, int row) const;
    // The keyboard driver's code of a key event (character in bits 7..0, shift, control and alt
    // in bits 8, 9 and 10), 0 for a key the runtime cannot see.
    static int KeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers);

  signals:
    void handlerCalled(const QString& line);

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

    std::unique_ptr<RuntimePreview> preview_;
    GlyphSheet sheet_;
    ScreenCompositor compositor_;
    bool half_ = false;
};

}  // namespace lumora::designer
