/*
 * Builds a strip shown above the view: an icon with a tooltip, a message that takes the spare
 * width, and a close button, all drawn in the tooltip palette colours. Clicking close hides the
 * bar and emits closed. The bar is only hidden, not deleted, so it can be shown again.
 */
#include "shell/caption_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "common/icons.h"

namespace lumora::shell {

CaptionBar::CaptionBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("captionBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    image_ = new QLabel(this);
    image_->setPixmap(LumoraIcon("caption-info").pixmap(16, 16));
    image_->setToolTip(
        QStringLiteral("<b>Important</b><br>Here is an informational message for the user."));
    text_ = new QLabel(QStringLiteral("A basic from is created with new projects."), this);
    text_->setForegroundRole(QPalette::ToolTipText);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("captionBarClose"));
    close_->setAutoRaise(true);
    close_->setIcon(LumoraIcon("close"));
    close_->setToolTip(QStringLiteral("Close"));
    layout->addWidget(image_);
    // Stretch 1 gives the text the spare width and pushes the close button to the right edge.
    layout->addWidget(text_, 1);
    layout->addWidget(close_);
    connect(close_, &QToolButton::clicked, this, [this] {
        // Hidden before emitting, so a listener such as UpdateAll already sees the bar hidden.
        hide();
        emit closed();
    });
}

}  // namespace lumora::shell
