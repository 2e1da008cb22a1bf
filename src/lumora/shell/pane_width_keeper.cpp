/*
 * Puts the side docks back to sensible widths whenever the main window grows wider or is shown,
 * using an event filter on the window. The restore is deferred by a zero-delay timer, and queued_
 * keeps at most one restore pending however many events arrive. Restore gathers the visible docked
 * left and right panes, asks RestoredPaneWidths for new widths and applies them with resizeDocks
 * only if any width differs.
 */
#include "shell/pane_width_keeper.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QResizeEvent>
#include <QTimer>

#include "designer/pane_widths.h"

namespace lumora::shell {

PaneWidthKeeper::PaneWidthKeeper(QMainWindow& frame,
                                 std::vector<std::pair<QDockWidget*, int>> panes)
    : QObject(&frame), frame_(frame) {
    // Docks are held as QPointer, so a deleted dock reads as null in Restore instead of dangling.
    for (const auto& [dock, sensible] : panes) {
        panes_.emplace_back(dock, sensible);
    }
    frame.installEventFilter(this);
}

bool PaneWidthKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Only growth counts. Narrowing the window leaves the panes as the layout or the user set
    // them.
    const bool widened =
        event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size().width() >
                                               static_cast<QResizeEvent*>(event)->oldSize().width();
    if (watched == &frame_ && (widened || event->type() == QEvent::Show) && !queued_) {
        // Once the layout has handed out the new room.
        queued_ = true;
        // The timer fires after the current event has been handled, when the layout has already
        // given out the new width.
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            Restore();
        });
    }
    return QObject::eventFilter(watched, event);
}

void PaneWidthKeeper::Restore() {
    QWidget* centre = frame_.centralWidget();
    // With no centre or a hidden window nothing can be measured, so nothing changes.
    if (centre == nullptr || !frame_.isVisible()) {
        return;
    }
    QList<QDockWidget*> docks;
    std::vector<PaneWidth> widths;
    for (const auto& [dock, sensible] : panes_) {
        const Qt::DockWidgetArea area = dock ? frame_.dockWidgetArea(dock) : Qt::NoDockWidgetArea;
        // Only panes beside the centre share its width.
        if (dock && dock->isVisible() && !dock->isFloating() &&
            (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)) {
            docks.append(dock);
            widths.push_back({dock->width(), sensible});
        }
    }
    // The centre keeps kCentreKeeps pixels before panes regain width. restored holds one width per
    // entry of widths, in the same order as docks.
    const std::vector<int> restored = RestoredPaneWidths(widths, centre->width(), kCentreKeeps);
    bool changed = false;
    QList<int> sizes;
    for (std::size_t i = 0; i < restored.size(); ++i) {
        changed = changed || restored[i] != widths[i].current;
        sizes.append(restored[i]);
    }
    // When every width is unchanged, resizeDocks is not called and the dock layout is left alone.
    if (changed) {
        frame_.resizeDocks(docks, sizes, Qt::Horizontal);
    }
}

}  // namespace lumora::shell
