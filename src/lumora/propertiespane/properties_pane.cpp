/*
 * Builds the Properties pane from a caption list, a toolbar whose two actions drive the grid
 * directly, and a PropertyGrid filled by applying sets_ to the document. An edit reaches
 * OnEntryEdited through the grid's entryEdited signal. OnEntryEdited brackets the edit with
 * entryEditStarting and entryEditFinished and hands it to ChangeProperty. It then refreshes
 * values, restores the old text or refills the grid, and forwards only the Render and Repaint bits
 * of the result as viewRefreshRequested. The grid uses the application's menu font, which is
 * applied again whenever the application font changes.
 */
#include "properties_pane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

#include "common/qt_text.h"
#include "model/document.h"
#include "properties/property_change.h"
#include "properties/property_set.h"
#include "property_grid.h"

namespace lumora::ui {

namespace {

// Small drawn icons, so the toolbar never depends on an icon theme being installed.
QIcon ExpandAllIcon(const QPalette& palette) {
    // Draws two boxed plus signs at y 1 and y 9, each with a line running to the right, in the
    // palette's text colour.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(palette.color(QPalette::WindowText));
    for (int y : {1, 9}) {
        painter.drawRect(1, y, 6, 6);
        painter.drawLine(3, y + 3, 5, y + 3);
        painter.drawLine(4, y + 2, 4, y + 4);
        painter.drawLine(9, y + 3, 15, y + 3);
    }
    return QIcon(pixmap);
}

// Draws an "A" over a "Z" in the left 10 pixels and a downward arrow at x 13 whose head ends at y
// 14.
QIcon AlphabeticalIcon(const QPalette& palette) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QRect(0, 0, 10, 8), Qt::AlignCenter, QStringLiteral("A"));
    painter.drawText(QRect(0, 8, 10, 8), Qt::AlignCenter, QStringLiteral("Z"));
    painter.drawLine(13, 2, 13, 14);
    painter.drawLine(11, 12, 13, 14);
    painter.drawLine(15, 12, 13, 14);
    return QIcon(pixmap);
}

}  // namespace

PropertiesPane::PropertiesPane(CLumoraDoc& doc, QWidget* parent, PropertySetSource sets)
    : QWidget(parent),
      doc_(doc),
      sets_(std::move(sets)),
      objectList_(new QComboBox(this)),
      toolBar_(new QToolBar(this)),
      grid_(new PropertyGrid(this)) {
    setObjectName(QStringLiteral("propertiesPane"));
    objectList_->setObjectName(QStringLiteral("propertiesWindowList"));
    objectList_->addItem(QStringLiteral("Properties Window"));
    objectList_->setCurrentIndex(0);
    // About 200 pixels when dropped down.
    objectList_->setMaxVisibleItems(qMax(1, 200 / qMax(1, objectList_->fontMetrics().height())));

    toolBar_->setObjectName(QStringLiteral("propertiesToolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(false);
    // Both icons are drawn from the palette as it is at construction.
    expandAll_ = toolBar_->addAction(ExpandAllIcon(palette()), QStringLiteral("Expand All"));
    expandAll_->setObjectName(QStringLiteral("expandAllAction"));
    alphabetical_ = toolBar_->addAction(AlphabeticalIcon(palette()), QStringLiteral("Sort"));
    alphabetical_->setObjectName(QStringLiteral("alphabeticalAction"));
    // Being checkable makes the action emit toggled, which carries the on/off state straight into
    // SetAlphabetical.
    alphabetical_->setCheckable(true);
    connect(expandAll_, &QAction::triggered, grid_, &PropertyGrid::ExpandAll);
    connect(alphabetical_, &QAction::toggled, grid_, &PropertyGrid::SetAlphabetical);
    connect(grid_, &PropertyGrid::entryEdited, this, &PropertiesPane::OnEntryEdited);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(objectList_);
    layout->addWidget(toolBar_);
    // Stretch 1 gives the grid all spare height, while the list and the toolbar keep their natural
    // heights.
    layout->addWidget(grid_, 1);
    // Focus given to the pane goes to the grid.
    setFocusProxy(grid_);
    // This runs after the grid exists and before any fill, so the name widths measured in Rebuild
    // already use this font.
    ApplyMenuFont();
}

void PropertiesPane::FillPropertyGrid() {
    // sets_ is called afresh on every fill, so the grid shows the document's current state;
    // gridFilled then lets a listener count each fill.
    grid_->Show(sets_(doc_));
    emit gridFilled();
}

void PropertiesPane::OnEntryEdited(Entry entry, const QString& text) {
    // The caption is computed once, so the starting and finished signals carry the same name.
    const QString caption = ToQt(EntryCaption(entry));
    emit entryEditStarting(caption);
    const PropertyChangeResult result = ChangeProperty(doc_, entry, FromQt(text));
    const bool refill = Includes(result.refresh, Refresh::RefillGrid);
    // Any outcome other than these two leaves the rows alone here; the refill below still runs if
    // the result asks for one.
    switch (result.outcome) {
        case ChangeOutcome::Accepted:
            // Every entry shows its value as stored: typed "12xyz" shows 12, and a value the
            // change forced (a width after a caption, a handler's suggestions after a rename)
            // shows at once. A refill shows them anyway.
            if (!refill) {
                grid_->ShowValues(sets_(doc_));
            }
            break;
        case ChangeOutcome::Rejected:
            // SetEntryText puts back the value the result reports and also recomputes the bold
            // changed-since-fill marking against it.
            grid_->SetEntryText(entry, ToQt(DisplayText(result.restoredValue)));
            break;
        default:
            break;
    }
    if (refill) {
        // The refill runs after the outcome is handled, and it then replaces any values shown
        // above. Because the Accepted branch skipped ShowValues in this case, it is the only set
        // build on this path.
        FillPropertyGrid();
    }
    // The result is masked to the two view bits: RefillGrid | Repaint becomes Repaint, and
    // RefillGrid alone becomes None, so no signal goes out.
    const Refresh view =
        static_cast<Refresh>(static_cast<std::uint8_t>(result.refresh) &
                             static_cast<std::uint8_t>(Refresh::Render | Refresh::Repaint));
    if (view != Refresh::None) {
        emit viewRefreshRequested(view);
    }
    // This is sent last, after any refill and view request, so the step closes around everything
    // the edit caused.
    emit entryEditFinished(caption);
}

void PropertiesPane::ApplyMenuFont() {
    // The regular interface font, sized and styled like the system's menus.
    QFont font = QApplication::font();
    // The menu font's size is taken in whichever unit it was set with, since the other unit reads
    // as -1. If neither is set, the application font's size stays.
    const QFont menu = QApplication::font("QMenu");
    if (menu.pointSizeF() > 0) {
        font.setPointSizeF(menu.pointSizeF());
    } else if (menu.pixelSize() > 0) {
        font.setPixelSize(menu.pixelSize());
    }
    // The family stays the application font's; only the weight and italic follow the menu font.
    font.setWeight(menu.weight());
    font.setItalic(menu.italic());
    // Only the grid gets this font, so the list and the toolbar keep the application font.
    grid_->setFont(font);
}

bool PropertiesPane::event(QEvent* event) {
    // The base handler runs first and its result is returned unchanged. A font set on the grid
    // with setFont is not replaced by an application font change, so the font must be computed and
    // applied again here.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        ApplyMenuFont();
    }
    return handled;
}

}  // namespace lumora::ui
