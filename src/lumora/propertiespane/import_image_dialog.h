#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

#include "properties/image_to_bitmap.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lumora {
class CLumoraDoc;
}

namespace lumora::ui {

// "Import Image": an image file becomes a new bitmap, shown as the designer will show it while
// the shading is chosen. Problems are shown through the document's messages; nothing is added
// before the command receives the result of OK.
class ImportImageDialog : public QDialog {
    Q_OBJECT

  public:
    // Asks for the file to import; empty when the user cancels. Tests answer it themselves.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit ImportImageDialog(const CLumoraDoc& doc, QWidget* parent = nullptr,
                               FileChooser chooseFile = {});

    // Reads the image as Browse does after a file is chosen. An unreadable file is reported and
    // the image shown before stays.
    bool LoadImage(const QString& path);

    // The bitmap and name after OK.
    const ImageImport& Result() const { return result_; }

    // The preview in the designer's bitmap colours, two screen pixels per bitmap pixel.
    QImage PreviewImage() const { return preview_; }

    QLineEdit* FileField() const { return file_; }
    QPushButton* BrowseButton() const { return browse_; }
    QRadioButton* ThresholdButton() const { return threshold_; }
    QRadioButton* DitherButton() const { return dither_; }
    // Offered only for an image with transparent pixels.
    QRadioButton* OpaqueButton() const { return opaque_; }
    QCheckBox* InvertBox() const { return invert_; }
    QSlider* ThresholdSlider() const { return level_; }
    QLineEdit* NameField() const { return name_; }
    QLabel* SizeLabel() const { return size_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

  private:
    void Browse();
    void Reshade();
    ImageConversion Conversion() const;

    const CLumoraDoc& doc_;
    FileChooser chooseFile_;
    QLineEdit* file_;
    QPushButton* browse_;
    QRadioButton* threshold_;
    QRadioButton* dither_;
    QRadioButton* opaque_;
    QCheckBox* invert_;
    QSlider* level_;
    QLabel* levelText_;
    QLineEdit* name_;
    QLabel* previewLabel_;
    QLabel* size_;
    QPushButton* ok_ = nullptr;
    ScaledImage scaled_;
    ImportedBitmap bitmap_;
    QImage preview_;
    ImageImport result_;
};

}  // namespace lumora::ui
