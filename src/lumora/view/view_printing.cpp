/*
 * Prints the view's content image. PrintTarget fits the screen's proportions into a page,
 * PaintPage draws the image's 1024 x 768 area there, and PrintContent paints one page on a
 * printer. The preview dialog calls PrintContent for each repaint of its widget and prints through
 * that widget.
 */
#include "view/view_printing.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "screen/tile_screen.h"

namespace lumora::designer {

// A page without area gives an empty target. Widths go to 64 bits so the cross products cannot
// overflow. Example: a 2000 x 3000 page gives 2000 * 768 <= 3000 * 1024, so the width fills and
// the height is 2000 * 768 / 1024 = 1500.
QRect PrintTarget(const QRect& page) {
    const qint64 w = page.width();
    const qint64 h = page.height();
    if (w <= 0 || h <= 0) {
        return {page.topLeft(), QSize(0, 0)};
    }
    // The wider of the two fills its side; integer arithmetic keeps the ratio exact.
    if (w * kScreenHeight <= h * kScreenWidth) {
        return {page.topLeft(),
                QSize(static_cast<int>(w), static_cast<int>(w * kScreenHeight / kScreenWidth))};
    }
    return {page.topLeft(),
            QSize(static_cast<int>(h * kScreenWidth / kScreenHeight), static_cast<int>(h))};
}

void PaintPage(QPainter& painter, const QRect& page, const QImage& content) {
    const QRect target = PrintTarget(page);
    painter.drawImage(target, content, QRect(0, 0, kScreenWidth, kScreenHeight));
}

void PrintContent(QPrinter& printer, const QImage& content) {
    QPainter painter;
    // A printer that cannot begin painting is left as it is, and the caller is told nothing.
    if (!painter.begin(&printer)) {
        return;
    }
    // The painter's origin is the printable area's top-left corner.
    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    PaintPage(painter, page, content);
}

PrintPreviewWindow::PrintPreviewWindow(QPrinter& printer, QImage content, QWidget* parent)
    : QDialog(parent), printer_(printer), content_(std::move(content)) {
    setWindowTitle(QStringLiteral("Print Preview"));
    // The window deletes itself on close, so a holder must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    preview_ = new QPrintPreviewWidget(&printer_, this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { PrintContent(*target, content_); });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print =
        buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(print, &QPushButton::clicked, this, &PrintPreviewWindow::Print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(preview_);
    layout->addWidget(buttons);
    resize(800, 640);
}

// Prints on the preview's printer, then closes and so deletes the window.
void PrintPreviewWindow::Print() {
    preview_->print();
    close();
}

}  // namespace lumora::designer
