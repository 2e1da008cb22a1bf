/*
 * Runs the document's GUI where the designer was. Start compiles the document through compile_,
 * when set, and boots a simulated Propeller on the image. With no image it falls back to a
 * RuntimePreview instead. A precise timer calls Frame only for the simulated chip: each call
 * advances the chip by one frame's time, updates the info bar and repaints. Mouse and key events
 * become whole-tile positions and driver key codes, delivered to whichever run exists. Delivered
 * then sends the preview's handler calls out as handlerCalled lines.
 */
#include "view/run_view.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/qt_text.h"
#include "preview/runtime_preview.h"
#include "screen/rom_font.h"
#include "simulate/simulated_app.h"

namespace lumora::designer {

namespace {

const QColor kBackground(50, 180, 130);
// Sixty frames a second. The timer interval truncates the 16.67 ms to 16, while RunFor still
// advances the chip by the exact 16.67.
constexpr double kFrameMs = 1000.0 / 60.0;

QPushButton* BarButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);  // keys belong to the running GUI
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// Wraps the buffer's pixels without copying: four bytes a pixel and rows of width * 4 bytes. The
// image is therefore only good until the compositor composes again.
QImage Borrow(const PixelBuffer& buffer) {
    return QImage(reinterpret_cast<const uchar*>(buffer.pixels.data()), buffer.width, buffer.height,
                  static_cast<qsizetype>(buffer.width) * 4, QImage::Format_RGB32);
}

}  // namespace

RunView::RunView(QWidget* parent) : QWidget(parent), sheet_(BuiltInFont()) {
    setObjectName(QStringLiteral("runView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);  // the runtime's inverted tiles are the cursor
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("runInfoBar"));
    bar_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(6, 2, 6, 2);
    info_ = new QLabel(bar_);
    info_->setObjectName(QStringLiteral("runInfo"));
    row->addWidget(info_, 1);
    QPushButton* restart = BarButton(QStringLiteral("Restart"), bar_);
    restart->setObjectName(QStringLiteral("runRestart"));
    QPushButton* stop = BarButton(QStringLiteral("Stop"), bar_);
    stop->setObjectName(QStringLiteral("runStop"));
    row->addWidget(restart);
    row->addWidget(stop);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar_);
    column->addStretch(1);
    frames_ = new QTimer(this);
    frames_->setTimerType(Qt::PreciseTimer);
    frames_->setInterval(static_cast<int>(kFrameMs));
    connect(frames_, &QTimer::timeout, this, &RunView::Frame);
    connect(restart, &QPushButton::clicked, this, &RunView::Restart);
    connect(stop, &QPushButton::clicked, this, &RunView::stopRequested);
}

RunView::~RunView() = default;

// Any earlier run is torn down first. An image that carries an error text, or a chip that refuses
// to start, fails with that text and leaves no run in place. With no compile function, or none
// giving an image, the preview runs and Start succeeds.
bool RunView::Start(const CLumoraDoc& doc, bool half, QString* errorText) {
    Stop();
    half_ = half;
    doc_ = &doc;
    std::optional<SimulatorImage> image = compile_ ? compile_(doc) : std::nullopt;
    if (image) {
        auto app = std::make_unique<SimulatedApp>(doc, MakePropellerChip());
        std::string failure =
            image->error.empty() ? app->Start(std::move(image->bytes)) : image->error;
        if (!failure.empty()) {
            if (errorText != nullptr) {
                *errorText = QString::fromStdString(failure);
            }
            return false;
        }
        simulated_ = std::move(app);
        frames_->start();
        ShowChipState();
    } else {
        preview_ = std::make_unique<RuntimePreview>(doc);
        info_->setText(
            QStringLiteral("Runtime preview: handler calls are listed in the Output pane"));
    }
    compositor_.Invalidate();
    update();
    return true;
}

// Afterwards Frame finds no chip. The mouse tile is set to -1, which no clamped tile equals, so
// the next run's first move is always sent to the chip.
void RunView::Stop() {
    frames_->stop();
    simulated_.reset();
    preview_.reset();
    mouseColumn_ = mouseRow_ = -1;
    compositor_.Invalidate();
}

QString RunView::InfoText() const {
    return info_->text();
}

// A chip that halts during RunFor has its stop reason shown by that frame's ShowChipState; the
// next tick then stops the timer.
void RunView::Frame() {
    if (!simulated_ || !simulated_->Running()) {
        frames_->stop();
        return;
    }
    simulated_->RunFor(kFrameMs);
    ShowChipState();
    update();
}

// The preview is rebuilt from the document Start kept, so that document must still exist. The chip
// restarts in place, and the timer resumes only when Restart reports no failure.
void RunView::Restart() {
    if (preview_) {
        preview_ = std::make_unique<RuntimePreview>(*doc_);
    } else if (simulated_) {
        const std::string failure = simulated_->Restart();
        if (failure.empty()) {
            frames_->start();
        }
        ShowChipState();
    }
    mouseColumn_ = mouseRow_ = -1;
    compositor_.Invalidate();
    update();
}

// RunningCogs is a mask with bit n for cog n. For example 0x05 reads "2 cogs running (cogs 0, 2)".
// The speed is printed with one decimal, so 0.83 shows as "0.8×".
void RunView::ShowChipState() {
    if (!simulated_) {
        return;
    }
    if (!simulated_->Running()) {
        const std::string& reason = simulated_->StopReason();
        info_->setText(QStringLiteral("The program stopped: %1")
                           .arg(reason.empty() ? QStringLiteral("no reason given")
                                               : QString::fromStdString(reason)));
        return;
    }
    QStringList cogs;
    const std::uint8_t running = simulated_->RunningCogs();
    for (int cog = 0; cog < 8; ++cog) {
        if (running & (1U << cog)) {
            cogs << QString::number(cog);
        }
    }
    // A frame's worth runs per frame, so the chip's own speed is the most it can show.
    const double ratio = std::min(1.0, simulated_->SpeedRatio());
    // Counted and named, so that "cog 0" never reads as "no cogs".
    QString cogText = QStringLiteral("no cog running");
    if (cogs.size() == 1) {
        cogText = QStringLiteral("1 cog running (cog %1)").arg(cogs.front());
    } else if (cogs.size() > 1) {
        cogText = QStringLiteral("%1 cogs running (cogs %2)")
                      .arg(cogs.size())
                      .arg(cogs.join(QStringLiteral(", ")));
    }
    info_->setText(QStringLiteral("Simulated chip: %1\u00D7 chip speed, %2")
                       .arg(ratio, 0, 'f', 1)
                       .arg(cogText));
}

int RunView::Top() const {
    return bar_->isVisible() ? bar_->height() : 0;
}

// The simulated chip comes first; with neither run the image is null, which paintEvent takes as
// nothing to draw.
QImage RunView::ContentImage() {
    if (simulated_) {
        return Borrow(compositor_.Compose(simulated_->Screen(), sheet_, half_));
    }
    if (!preview_) {
        return {};
    }
    return Borrow(compositor_.Compose(preview_->Screen(), sheet_, half_));
}

// Named keys map to fixed codes; anything else maps to its printable ASCII character. With
// Control, whose text is a control character or empty, the key's own code is used, lower-cased for
// an unshifted letter. Ctrl+C: key 0x43 becomes 0x63 | 0x200 = 0x263. Ctrl+Shift+C stays 0x43 and
// gains 0x100 as well, giving 0x343. A code of 0 gets no modifier bits.
int RunView::KeyCode(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    int code = 0;
    switch (key) {
        case Qt::Key_Left:
            code = 0xC0;
            break;
        case Qt::Key_Right:
            code = 0xC1;
            break;
        case Qt::Key_Up:
            code = 0xC2;
            break;
        case Qt::Key_Down:
            code = 0xC3;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            code = 0x0D;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            code = 0x09;
            break;
        default:
            // Only ASCII: the driver's codes from $80 on are other keys (arrows from $C0).
            if (text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() < 0x7F) {
                code = text.at(0).unicode();
            } else if ((modifiers & Qt::ControlModifier) && key > Qt::Key_Space &&
                       key <= Qt::Key_AsciiTilde) {
                // The driver reports the character with the control bit, not a control code.
                code = key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier)
                           ? key + 0x20
                           : key;
            }
            break;
    }
    if (code != 0 && (modifiers & Qt::ShiftModifier)) {
        code |= 0x100;
    }
    if (code != 0 && (modifiers & Qt::ControlModifier)) {
        code |= 0x200;
    }
    if (code != 0 && (modifiers & Qt::AltModifier)) {
        code |= 0x400;
    }
    return code;
}

// One factor for both axes keeps tiles square. For example, a 512 x 400 area below the bar and the
// 1024 x 768 screen give min(0.5, 0.52) = 0.5. The factor never exceeds 1 and never goes below
// 0.05.
double RunView::Scale() const {
    const double width = half_ ? kScreenWidth / 2 : kScreenWidth;
    const double height = half_ ? kScreenHeight / 2 : kScreenHeight;
    return std::clamp(std::min(this->width() / width, (this->height() - Top()) / height), 0.05,
                      1.0);
}

void RunView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QImage content = ContentImage();
    if (content.isNull()) {
        return;
    }
    // The whole screen stays in sight: the run has no scroll bars, and tiles stay square.
    const double scale = Scale();
    // In half mode the source is the half-size rectangle at the image's top-left corner.
    const QSize shown = half_ ? QSize(kScreenWidth / 2, kScreenHeight / 2) : content.size();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawImage(QRectF(0, Top(), shown.width() * scale, shown.height() * scale), content,
                      QRectF(QPointF(0, 0), QSizeF(shown)));
}

// Adding a half moves from the tile's corner to its centre, so MoveTo's truncation maps this point
// back to the same tile.
QPointF RunView::PositionOf(int column, int row) const {
    const double size = (half_ ? kTileSize / 2 : kTileSize) * Scale();
    return {(column + 0.5) * size, Top() + (row + 0.5) * size};
}

// Divides by the scaled tile size and truncates. The chip is told only when the tile changes,
// tracked in mouseColumn_ and mouseRow_. The preview is compared with its own mouse position
// instead.
void RunView::MoveTo(const QPointF& position) {
    if (!Running()) {
        return;
    }
    const double size = (half_ ? kTileSize / 2 : kTileSize) * Scale();
    // Outside the screen the mouse stays at its edge, as the driver's bounds keep it.
    const auto column = static_cast<std::int64_t>(
        std::clamp(position.x() / size, 0.0, static_cast<double>(kScreenColumns - 1)));
    const auto row = static_cast<std::int64_t>(
        std::clamp((position.y() - Top()) / size, 0.0, static_cast<double>(kScreenRows - 1)));
    if (simulated_) {
        if (column != mouseColumn_ || row != mouseRow_) {
            simulated_->MoveMouseTo(column, row);
            mouseColumn_ = column;
            mouseRow_ = row;
        }
    } else if (column != preview_->MouseColumn() || row != preview_->MouseRow()) {
        preview_->MoveMouse(column, row);
    }
}

// Runs after every input event: the preview's queued handler calls are emitted one line each, then
// the view repaints.
void RunView::Delivered() {
    if (!preview_) {
        update();
        return;
    }
    for (const std::u16string& event : preview_->TakeEvents()) {
        emit handlerCalled(ToQt(event));
    }
    update();
}

void RunView::mouseMoveEvent(QMouseEvent* event) {
    MoveTo(event->position());
    Delivered();
}

// Focus is taken so that later keys reach the run. The pointer moves first, so the left button
// goes down on the tile under the click.
void RunView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    MoveTo(event->position());
    if (simulated_ && event->button() == Qt::LeftButton) {
        simulated_->Deliver({PreviewEvent::Kind::Down});
    } else if (preview_ && event->button() == Qt::LeftButton) {
        preview_->ButtonDown();
    }
    Delivered();
}

void RunView::mouseReleaseEvent(QMouseEvent* event) {
    MoveTo(event->position());
    if (simulated_ && event->button() == Qt::LeftButton) {
        simulated_->Deliver({PreviewEvent::Kind::Up});
    } else if (preview_ && event->button() == Qt::LeftButton) {
        preview_->ButtonUp();
    }
    Delivered();
}

// Keys without a code, and any key while nothing runs, are passed to QWidget as unhandled.
void RunView::keyPressEvent(QKeyEvent* event) {
    const int code = KeyCode(event->key(), event->text(), event->modifiers());
    if (!Running() || code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (simulated_) {
        simulated_->Deliver({PreviewEvent::Kind::Key, code});
    } else {
        preview_->Key(code);
    }
    Delivered();
}

}  // namespace lumora::designer
