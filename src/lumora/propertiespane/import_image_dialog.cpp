/*
 * Turns an image file into a 1-bit bitmap through a preview loop. LoadImage reads and scales the
 * file into scaled_, and Reshade shades that image into bitmap_ using the current Conversion
 * settings. Reshade then draws preview_ the way the bitmap view would and updates the size text
 * and the OK button. Every shading control re-runs Reshade, so scaled_ stays fixed while bitmap_
 * and preview_ follow the controls. On OK the last shaded bitmap and the typed name are stored for
 * Result.
 */
#include "import_image_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/qt_text.h"
#include "image_file_reader.h"
#include "model/colors.h"
#include "model/document.h"
#include "model/records.h"
#include "screen/screen_compositor.h"

namespace lumora::ui {

namespace {

constexpr int kPreviewScale = 2;
// The preview's side is the largest importable size at twice scale; the label adds 4 pixels for
// its frame.
constexpr int kPreviewSide = kMaxImportPixels * kPreviewScale;
constexpr std::int32_t kNewBitmapColor = 4;  // what AddBitmap gives every new bitmap

QString ChooseImageFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import Image"), {},
                                        QStringLiteral("Images (*.png *.bmp *.jpg *.jpeg)"));
}

// The bitmap view's own composition, one sample per bitmap pixel, then enlarged by a whole
// factor so that every bitmap pixel stays a square.
QImage Preview(const ImportedBitmap& imported, const ColorTable& colors) {
    // The imported tiles are wrapped in a 1-bit bitmap record so the view's own composition can
    // draw them. tileCount is width times height, so 3 x 2 tiles gives 6.
    CLmBitmap shown;
    shown.widthTiles = imported.widthTiles;
    shown.heightTiles = imported.heightTiles;
    shown.tileCount = imported.widthTiles * imported.heightTiles;
    shown.bitDepth = 1;
    shown.color = kNewBitmapColor;
    shown.tiles = imported.tiles;
    const PixelBuffer view = ComposeBitmapView(shown, colors, kPropellerPalette,
                                               shown.widthTiles * kBitmapViewTilePixels,
                                               shown.heightTiles * kBitmapViewTilePixels);
    // The composed view has kBitmapViewTilePixels per tile and the preview one pixel per bitmap
    // pixel. Taking every kStep-th sample reads the top-left screen pixel of each bitmap pixel.
    constexpr int kStep = kBitmapViewTilePixels / TileImage::kSize;
    QImage pixels(shown.widthTiles * TileImage::kSize, shown.heightTiles * TileImage::kSize,
                  QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            line[x] = view.At(x * kStep, y * kStep);
        }
    }
    // FastTransformation enlarges without smoothing, so each bitmap pixel becomes a sharp 2 x 2
    // block.
    return pixels.scaled(pixels.width() * kPreviewScale, pixels.height() * kPreviewScale,
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

ImportImageDialog::ImportImageDialog(const CLumoraDoc& doc, QWidget* parent, FileChooser chooseFile)
    : QDialog(parent),
      doc_(doc),
      chooseFile_(chooseFile ? std::move(chooseFile) : FileChooser(ChooseImageFile)),
      file_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("Browse..."), this)),
      threshold_(new QRadioButton(QStringLiteral("Threshold"), this)),
      dither_(new QRadioButton(QStringLiteral("Ordered dither"), this)),
      opaque_(new QRadioButton(QStringLiteral("Opaque pixels are set"), this)),
      invert_(new QCheckBox(QStringLiteral("Invert (dark pixels set)"), this)),
      level_(new QSlider(Qt::Horizontal, this)),
      levelText_(new QLabel(this)),
      name_(new QLineEdit(this)),
      previewLabel_(new QLabel(this)),
      size_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Import Image"));
    file_->setObjectName(QStringLiteral("fileField"));
    file_->setReadOnly(true);
    file_->setMinimumWidth(280);
    browse_->setObjectName(QStringLiteral("browseButton"));
    threshold_->setObjectName(QStringLiteral("thresholdButton"));
    dither_->setObjectName(QStringLiteral("ditherButton"));
    opaque_->setObjectName(QStringLiteral("opaqueButton"));
    invert_->setObjectName(QStringLiteral("invertBox"));
    // Opacity shading needs transparency, so it stays off until LoadImage finds an image that has
    // some.
    opaque_->setEnabled(false);
    level_->setObjectName(QStringLiteral("thresholdSlider"));
    name_->setObjectName(QStringLiteral("nameField"));
    previewLabel_->setObjectName(QStringLiteral("preview"));
    size_->setObjectName(QStringLiteral("sizeLabel"));

    threshold_->setChecked(true);
    level_->setRange(0, kMaxImportThreshold);
    level_->setValue(kDefaultImportThreshold);
    levelText_->setNum(kDefaultImportThreshold);
    // The label is kept at least three digits wide, so the fixed-size layout does not change width
    // as the value changes.
    levelText_->setMinimumWidth(levelText_->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    // The placeholder shows the document's next automatic name. The field itself stays empty, and
    // accept passes the empty name through unchecked.
    name_->setPlaceholderText(ToQt(NextImportedBitmapName(doc_)));
    previewLabel_->setFixedSize(kPreviewSide + 4, kPreviewSide + 4);
    previewLabel_->setAlignment(Qt::AlignCenter);
    previewLabel_->setFrameShape(QFrame::StyledPanel);
    previewLabel_->setText(QStringLiteral("No image chosen"));
    size_->setText(QStringLiteral("Note:  Each tile is 16x16 pixels; at most 10 x 10 tiles"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);

    auto* shading = new QGroupBox(QStringLiteral("Pixels"), this);
    auto* shadingLayout = new QVBoxLayout(shading);
    shadingLayout->addWidget(threshold_);
    shadingLayout->addWidget(dither_);
    shadingLayout->addWidget(opaque_);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Threshold:"), shading));
    levelRow->addWidget(level_, 1);
    levelRow->addWidget(levelText_);
    shadingLayout->addLayout(levelRow);
    shadingLayout->addWidget(invert_);
    shadingLayout->addWidget(new QLabel(
        QStringLiteral("Pixels at least this bright are set;\nwith dither it moves the middle "
                       "grey.\nTransparent pixels stay clear.\n\nThe preview shows set pixels "
                       "light,\nclear pixels dark."),
        shading));
    shadingLayout->addStretch(1);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Image file:"), fileRow);
    fields->addRow(QStringLiteral("Bitmap name:"), name_);

    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(previewLabel_);
    previewRow->addWidget(shading, 1);

    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttonBox->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    // OK is enabled only by Reshade, once a shaded bitmap exists.
    ok_->setEnabled(false);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(previewRow);
    layout->addWidget(size_);
    layout->addWidget(buttonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse_, &QPushButton::clicked, this, &ImportImageDialog::Browse);
    // opaque_ needs no connection of its own: checking it unchecks threshold or dither, whose
    // toggled signal runs Reshade. Switching between two buttons therefore runs Reshade twice,
    // once per toggle.
    connect(threshold_, &QRadioButton::toggled, this, &ImportImageDialog::Reshade);
    connect(dither_, &QRadioButton::toggled, this, &ImportImageDialog::Reshade);
    connect(invert_, &QCheckBox::toggled, this, &ImportImageDialog::Reshade);
    connect(level_, &QSlider::valueChanged, this, [this](int value) {
        levelText_->setNum(value);
        Reshade();
    });
    browse_->setFocus();
}

void ImportImageDialog::Browse() {
    const QString path = chooseFile_(this);
    // An empty path, meaning the chooser was cancelled, leaves the dialog as it was.
    if (!path.isEmpty()) {
        LoadImage(path);
    }
}

bool ImportImageDialog::LoadImage(const QString& path) {
    ScaledImage scaled = imagefile::ReadImageForImport(path);
    if (!scaled.Ok()) {
        // On failure scaled_ is not touched, so the previous image, its bitmap and its preview all
        // stay.
        doc_.ShowMessage(ImageProblemMessage(scaled.problem, FromQt(path)));
        return false;
    }
    scaled_ = std::move(scaled);
    file_->setText(path);
    const bool transparent = HasTransparentPixels(scaled_);
    // If the new image has no transparent pixels, a checked opacity choice is moved to threshold
    // before the button is disabled, so a disabled choice is never left selected.
    if (!transparent && opaque_->isChecked()) {
        threshold_->setChecked(true);
    }
    opaque_->setEnabled(transparent);
    Reshade();
    return true;
}

void ImportImageDialog::Reshade() {
    // Controls can change before any image is loaded; with nothing scaled there is nothing to
    // shade.
    if (!scaled_.Ok() || scaled_.luminance.empty()) {
        return;
    }
    const ImageConversion conversion = Conversion();
    // Brightness plays no part when opacity alone decides.
    level_->setEnabled(conversion.shading != BitmapShading::Opaque);
    invert_->setEnabled(conversion.shading != BitmapShading::Opaque);
    bitmap_ = ShadeImage(scaled_, conversion);
    ok_->setEnabled(bitmap_.Ok());
    // A shading failure clears the preview and shows the problem text in the preview's place.
    if (!bitmap_.Ok()) {
        preview_ = QImage();
        previewLabel_->setText(ToQt(ImageProblemMessage(bitmap_.problem, FromQt(file_->text()))));
        return;
    }
    preview_ = Preview(bitmap_, doc_.appColors);
    previewLabel_->setPixmap(QPixmap::fromImage(preview_));
    QString size = QStringLiteral("%1 x %2 tiles (%3 x %4 pixels")
                       .arg(bitmap_.widthTiles)
                       .arg(bitmap_.heightTiles)
                       .arg(bitmap_.pixelWidth)
                       .arg(bitmap_.pixelHeight);
    // The size text reads, for example, "3 x 2 tiles (40 x 30 pixels, scaled down from 80 x 60)".
    // The "scaled down" part appears only when either dimension differs from the source's.
    if (scaled_.sourceWidth != scaled_.width || scaled_.sourceHeight != scaled_.height) {
        size.append(QStringLiteral(", scaled down from %1 x %2")
                        .arg(scaled_.sourceWidth)
                        .arg(scaled_.sourceHeight));
    }
    size.append(QLatin1Char(')'));
    size_->setText(size);
}

ImageConversion ImportImageDialog::Conversion() const {
    ImageConversion conversion;
    conversion.threshold = level_->value();
    // Opacity takes precedence over dither. With the threshold button checked, the shading keeps
    // ImageConversion's default value.
    if (opaque_->isChecked()) {
        conversion.shading = BitmapShading::Opaque;
    } else if (dither_->isChecked()) {
        conversion.shading = BitmapShading::Dither;
    }
    conversion.invert = invert_->isChecked();
    return conversion;
}

void ImportImageDialog::accept() {
    // Guards against accept being called directly, for instance from a test, while OK is disabled.
    if (!bitmap_.Ok() || bitmap_.tiles.empty()) {
        return;  // OK is disabled until an image is shown
    }
    const std::u16string name = FromQt(name_->text());
    // Only a typed name is checked. A refused name keeps the dialog open with the name selected.
    if (!name.empty() && !CheckImportedBitmapName(doc_, name)) {
        name_->setFocus();
        name_->selectAll();
        return;
    }
    result_ = {bitmap_, name};
    QDialog::accept();
}

}  // namespace lumora::ui
