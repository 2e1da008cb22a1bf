/*
 * Registers a font file with the application for the editor, or falls back to the system's
 * fixed-pitch font when nothing usable is loaded. A registration that yields no family is removed
 * at once.
 */
#include "toolchain/editor_font.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace lumora::toolchain {

namespace {

// Font files are well under this; a larger "font" is not read into memory.
constexpr qint64 kMaxFontFileBytes = 16 * 1024 * 1024;

}  // namespace

EditorFont::EditorFont(const QString& fontFile) {
    const QFileInfo info(fontFile);
    // Empty paths, non-files and files over the size cap are never handed to the font database, so
    // fontId_ stays -1.
    if (!fontFile.isEmpty() && info.isFile() && info.size() <= kMaxFontFileBytes) {
        fontId_ = QFontDatabase::addApplicationFont(fontFile);
    }
    const QStringList families =
        fontId_ >= 0 ? QFontDatabase::applicationFontFamilies(fontId_) : QStringList();
    if (families.isEmpty()) {
        if (fontId_ >= 0) {
            QFontDatabase::removeApplicationFont(fontId_);
            fontId_ = -1;
        }
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return;
    }
    // The first family of the file is used, at 18 px and normal weight, marked fixed-pitch for
    // typewriter matching.
    font_ = QFont(families.front());
    font_.setPixelSize(18);
    font_.setWeight(QFont::Normal);
    font_.setFixedPitch(true);
    font_.setStyleHint(QFont::TypeWriter);
}

EditorFont::~EditorFont() {
    if (fontId_ >= 0) {
        QFontDatabase::removeApplicationFont(fontId_);
    }
}

}  // namespace lumora::toolchain
