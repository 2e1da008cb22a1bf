/*
 * Edits the application's colours, with one ColorButton per entry of ColorButtonSlots, each
 * started at the palette index OpenAppColors read from the document. The buttons are laid out in a
 * grid: text colour sets take two columns and graphics sets take four, separated by a spacer row.
 * On OK, accept collects each button's index in slot order and passes both the opened and the
 * chosen indices to ApplyAppColors. The Refresh it returns is kept for Result.
 */
#include "colors_dialog.h"

#include <QGridLayout>
#include <QLabel>

#include "color_button.h"
#include "common/qt_text.h"
#include "ok_cancel_layout.h"

namespace lumora::ui {

AppColorsDialog::AppColorsDialog(CLumoraDoc& doc, const Palette& palette, QWidget* parent)
    : QDialog(parent), doc_(doc), opened_(OpenAppColors(doc)) {
    setWindowTitle(QStringLiteral("View/Edit App Colors"));
    const auto& buttonSlots = ColorButtonSlots();
    for (std::size_t i = 0; i < buttonSlots.size(); ++i) {
        // opened_ is indexed by slot position, so button i starts with slot i's colour.
        auto* button = new ColorButton(palette, opened_[i], this);
        button->setObjectName(QStringLiteral("colorButton%1").arg(buttonSlots[i].controlId));
        buttons_.push_back(button);
    }

    // Columns: label, four colour columns, meaning. Text sets use the first two.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Foreground"), this), row, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Background"), this), row, 2, Qt::AlignCenter);
    ++row;
    // next walks buttons_ in slot order: first two per text set, then four per graphics set.
    // ColorButtonSlots must list the slots in that order and have at least that many entries.
    std::size_t next = 0;
    for (int t = 0; t < kTextColorSetCount; ++t, ++row) {
        grid->addWidget(new QLabel(ToQt(TextColorSetLabel(t)), this), row, 0);
        for (int p = 0; p < 2; ++p) {
            grid->addWidget(buttons_[next++], row, 1 + p);
        }
        grid->addWidget(new QLabel(ToQt(TextColorSetMeaning(t)), this), row, 5);
    }
    // Adds an empty row of at least 10 pixels between the text sets and the graphics sets.
    grid->setRowMinimumHeight(row++, 10);
    for (int g = 0; g < kGraphicsColorSetCount; ++g, ++row) {
        grid->addWidget(new QLabel(ToQt(GraphicsColorSetLabel(g)), this), row, 0);
        for (int p = 0; p < 4; ++p) {
            grid->addWidget(buttons_[next++], row, 1 + p);
        }
        grid->addWidget(new QLabel(ToQt(GraphicsColorSetMeaning(g)), this), row, 5);
    }

    LayOutAboveOkCancel(*this, grid);
}

// A linear search over the slots; the position of the matching slot is also the button's index in
// buttons_.
ColorButton* AppColorsDialog::Button(int controlId) const {
    const auto& buttonSlots = ColorButtonSlots();
    for (std::size_t i = 0; i < buttonSlots.size(); ++i) {
        if (buttonSlots[i].controlId == controlId) {
            return buttons_[i];
        }
    }
    return nullptr;
}

void AppColorsDialog::accept() {
    ColorButtonChoices chosen{};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        chosen[i] = buttons_[i]->PaletteIndex();
    }
    // The opened values go along with the chosen ones, so ApplyAppColors can compare them against
    // what the dialog started with.
    result_ = ApplyAppColors(doc_, opened_, chosen);
    QDialog::accept();
}

}  // namespace lumora::ui
