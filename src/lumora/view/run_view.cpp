#include "view/run_view.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/qt_text.h"
#include "preview/runtime_preview.h"
#include "screen/rom_font.h"

namespace lumora::designer {

namespace {

const QColor kBackground(50, 180, 130);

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
}

RunView::~RunView() = default;

void RunView::Start(const CLumoraDoc& doc, bool half) {
    half_ = half;
    preview_ = std::make_unique<RuntimePreview>(doc);
    compositor_.Invalidate();
    update();
}

void RunView::Stop() {
    preview_.reset();
    compositor_.Invalidate();
}

QImage RunView::ContentImage() {
    if (!preview_) {
        return {};
    }
    return Borrow(compositor_.Compose(preview_->Screen(), sheet_, half_));
}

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

double RunView::Scale() const {
    const double width = half_ ? kScreenWidth / 2 : kScreenWidth;
    const double height = half_ ? kScreenHeight / 2 : kScreenHeight;
    return std::clamp(std::min(this->width() / width, this->height() / height), 0.05, 1.0);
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
    const QSize shown = half_ ? QSize(kScreenWidth / 2, kScreenHeight / 2) : content.size();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawImage(QRectF(0, 0, shown.width() * scale, shown.height() * scale), content,
                      QRectF(QPointF(0, 0), QSizeF(shown)));
}

QPointF RunView::PositionOf(int column, int row) const {
    const double size = (half_ ? kTileSize / 2 : kTileSize) * Scale();
    return {(column + 0.5) * size, (row + 0.5) * size};
}

void RunView::MoveTo(const QPointF& position) {
    if (!preview_) {
        return;
    }
    const double size = (half_ ? kTileSize / 2 : kTileSize) * Scale();
    // Outside the screen the mouse stays at its edge, as the driver's bounds keep it.
    const auto column = static_cast<std::int64_t>(
        std::clamp(position.x() / size, 0.0, static_cast<double>(kScreenColumns - 1)));
    const auto row = static_cast<std::int64_t>(
        std::clamp(position.y() / size, 0.0, static_cast<double>(kScreenRows - 1)));
    if (column != preview_->MouseColumn() || row != preview_->MouseRow()) {
        preview_->MoveMouse(column, row);
    }
}

void RunView::Delivered() {
    if (!preview_) {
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

void RunView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    MoveTo(event->position());
    if (preview_ && event->button() == Qt::LeftButton) {
        preview_->ButtonDown();
    }
    Delivered();
}

void RunView::mouseReleaseEvent(QMouseEvent* event) {
    MoveTo(event->position());
    if (preview_ && event->button() == Qt::LeftButton) {
        preview_->ButtonUp();
    }
    Delivered();
}

void RunView::keyPressEvent(QKeyEvent* event) {
    const int code = KeyCode(event->key(), event->text(), event->modifiers());
    if (preview_ == nullptr || code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    preview_->Key(code);
    Delivered();
}

}  // namespace lumora::designer
