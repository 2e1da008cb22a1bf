/*
 * Inline helpers for tests that drive a RunView. DocumentBytes serializes a document so that two
 * states can be compared byte for byte. ClickTile sends a move, a press and a release at the
 * widget position RunView reports for a tile.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include <string>

#include "model/archive_writer.h"
#include "model/document.h"
#include "view/run_view.h"

namespace lumora::testing {

inline std::string DocumentBytes(const CLumoraDoc& doc) {
    ArchiveWriter writer;
    doc.Serialize(writer);
    return std::string(writer.Bytes());
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    // A release reports no held buttons, while a press or move reports the given button as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void ClickTile(designer::RunView& run, int column, int row) {
    const QPointF at = run.PositionOf(column, row);
    SendMouse(&run, QEvent::MouseMove, at, Qt::NoButton);
    SendMouse(&run, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(&run, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

}  // namespace lumora::testing
