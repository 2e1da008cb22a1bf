#pragma once

#include <QFont>
#include <QString>

namespace lumora::toolchain {

// The code editor's font: the user's font file (the "Parallax" font) registered for as long as
// this lives, else the system's fixed-pitch font.
class EditorFont {
  public:
    explicit EditorFont(const QString& fontFile);
    ~EditorFont();
    EditorFont(const EditorFont&) = delete;
    EditorFont& operator=(const EditorFont&) = delete;

    const QFont& Font() const { return font_; }
    bool FromFile() const { return fontId_ >= 0; }

  private:
    int fontId_ = -1;
    QFont font_;
};

}  // namespace lumora::toolchain
