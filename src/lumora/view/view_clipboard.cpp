/*
 * Moves component clips between the designer and the system clipboard. PutOnClipboard stores the
 * record bytes under the component MIME type, with the Spin text as plain text beside it. The two
 * readers look for that type only.
 */
#include "view/view_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "designer/component_clipboard.h"

namespace lumora::designer {

namespace {

// Built with an explicit length, so kComponentMimeType needs no terminating zero.
QString MimeType() {
    return QString::fromLatin1(kComponentMimeType.data(),
                               static_cast<qsizetype>(kComponentMimeType.size()));
}

}  // namespace

void PutOnClipboard(const ComponentClip& clip) {
    auto* data = new QMimeData;
    data->setData(MimeType(),
                  QByteArray(clip.record.data(), static_cast<qsizetype>(clip.record.size())));
    data->setText(QString::fromStdU16String(clip.spinText));
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardOffersComponent() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(MimeType());
}

std::optional<std::string> ComponentRecordOnClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(MimeType())) {
        return std::nullopt;
    }
    const QByteArray bytes = data->data(MimeType());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace lumora::designer
