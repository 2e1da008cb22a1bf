#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace lumora {

// The model's UTF-16 text and Qt's share one encoding: a copy, not a conversion, so no character
// (not even a leading byte-order mark) is lost on the way.
inline QString ToQt(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQt(const QString& text) {
    return text.toStdU16String();
}

// Paths go through the local 8-bit encoding.
inline QString PathToQt(const std::filesystem::path& path) {
    return QString::fromLocal8Bit(path.string());
}

inline std::filesystem::path PathFromQt(const QString& path) {
    return std::filesystem::path(path.toLocal8Bit().toStdString());
}

}  // namespace lumora
