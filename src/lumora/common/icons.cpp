/*
 * Loads an icon from the Qt resources at ":/icons/<name>.svg", given the bare file name.
 */
#include "common/icons.h"

#include <QString>

namespace lumora {

QIcon LumoraIcon(std::string_view name) {
    // A string_view need not end in a null, so its size is passed along rather than relying on a
    // terminator.
    const QString file =
        QStringLiteral(":/icons/%1.svg")
            .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return QIcon(file);
}

}  // namespace lumora
