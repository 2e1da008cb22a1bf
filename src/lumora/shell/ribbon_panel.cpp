/*
 * One ribbon group. A content row holds large buttons, columns of small buttons and check-box
 * columns, each driven by a QAction, with the title label beneath. A hidden drop-down button
 * stands for the whole panel, and every added action also goes into its menu. SetCollapsed can
 * therefore swap the content for that button without losing a command. SetCompact strips captions
 * from small buttons and hides widgets added with AddWidget. WidthNeeded clears cached layout
 * hints so the ribbon can measure the result. Elements carry their command id in a commandId
 * property for ElementFor.
 */
#include "shell/ribbon_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora::shell {

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

// A check box that shows one checkable command and triggers it when clicked.
QCheckBox* CheckBoxFor(QAction* action, QWidget* parent) {
    // The action's icon text becomes the check box caption.
    auto* box = new QCheckBox(action->iconText(), parent);
    box->setToolTip(action->toolTip());
    box->setStatusTip(action->statusTip());
    box->setWhatsThis(action->whatsThis());
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty("commandId", action->data());
    // sync copies enabled and checked from the action. Through the changed connection, the box
    // follows when the command's state is changed elsewhere.
    auto sync = [box, action] {
        box->setEnabled(action->isEnabled());
        box->setChecked(action->isChecked());
    };
    sync();
    QObject::connect(action, &QAction::changed, box, sync);
    // A click has already toggled the box. After the action runs, sync makes the box show the
    // action's state, not the one the click gave it.
    QObject::connect(box, &QCheckBox::clicked, action, [action, sync] {
        action->trigger();
        sync();
    });
    return box;
}

QToolButton* ButtonFor(QAction* action, bool large, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("commandId", action->data());
    if (large) {
        button->setIconSize(QSize(kLargeIcon, kLargeIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Large buttons stretch to the panel's height. The minimum width keeps them from shrinking
        // around short captions.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        button->setMinimumWidth(52);
    } else {
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    return button;
}

}  // namespace

RibbonPanel::RibbonPanel(const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ribbonPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 1);
    layout->setSpacing(1);
    content_ = new QWidget(this);
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(2);
    layout->addWidget(content_, 1);
    collapsed_ = new QToolButton(this);
    collapsed_->setObjectName(QStringLiteral("collapsedPanel"));
    collapsed_->setText(title);
    collapsed_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    collapsed_->setIconSize(QSize(kLargeIcon, kLargeIcon));
    collapsed_->setPopupMode(QToolButton::InstantPopup);
    collapsed_->setAutoRaise(true);
    collapsed_->setFocusPolicy(Qt::NoFocus);
    collapsed_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The menu is parented to the button and filled by the Add methods.
    collapsed_->setMenu(new QMenu(title, collapsed_));
    collapsed_->hide();
    layout->addWidget(collapsed_, 1);
    title_ = new QLabel(title, this);
    title_->setAlignment(Qt::AlignCenter);
    QFont small = title_->font();
    // The title uses 90% of the default size, so 10 points becomes 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    title_->setFont(small);
    title_->setObjectName(QStringLiteral("panelTitle"));
    layout->addWidget(title_);
}

void RibbonPanel::AddLarge(QAction* action) {
    QToolButton* button = ButtonFor(action, true, content_);
    row_->addWidget(button);
    elements_.append(button);
    actions_.append(action);
    collapsed_->menu()->addAction(action);
    // The first large action's icon becomes the collapsed button's icon. Small and check columns
    // never set it, so a panel without large buttons collapses to a text-only button.
    if (collapsed_->icon().isNull()) {
        collapsed_->setIcon(action->icon());
    }
}

void RibbonPanel::AddSmallColumn(std::initializer_list<QAction*> actions) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (QAction* action : actions) {
        QToolButton* button = ButtonFor(action, false, content_);
        column->addWidget(button);
        // small_ holds only small buttons, and SetCompact changes only these.
        small_.append(button);
        elements_.append(button);
        actions_.append(action);
        collapsed_->menu()->addAction(action);
    }
    column->addStretch(1);
    row_->addLayout(column);
}

void RibbonPanel::AddCheckColumn(std::initializer_list<QAction*> actions) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (QAction* action : actions) {
        QCheckBox* box = CheckBoxFor(action, content_);
        column->addWidget(box);
        // Check boxes are not in small_, so compact mode leaves their captions in place.
        elements_.append(box);
        actions_.append(action);
        collapsed_->menu()->addAction(action);
    }
    column->addStretch(1);
    row_->addLayout(column);
}

void RibbonPanel::AddWidget(QWidget* widget) {
    // Reparenting to content_ makes the widget hide with the content on collapse. It is not in
    // elements_ or the collapsed menu, so ElementFor never returns it and the drop-down does not
    // offer it.
    widget->setParent(content_);
    row_->addWidget(widget);
    shows_.append(widget);
}

void RibbonPanel::SetCompact(bool compact) {
    compact_ = compact;
    // A meter gives way first: the commands matter more than what it shows.
    for (QWidget* widget : shows_) {
        widget->setVisible(!compact);
    }
    for (QToolButton* button : small_) {
        // In compact mode only the icon shows. The caption comes back when compact is switched
        // off.
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
}

void RibbonPanel::SetCollapsed(bool collapsed) {
    content_->setVisible(!collapsed);
    collapsed_->setVisible(collapsed);
}

int RibbonPanel::WidthNeeded() {
    // Button styles changed since the last layout pass leave cached hints behind.
    for (QLayout* column : row_->findChildren<QLayout*>()) {
        column->invalidate();
    }
    row_->invalidate();
    content_->updateGeometry();
    layout()->invalidate();
    updateGeometry();
    // The width reflects the current compact and collapsed state.
    return sizeHint().width();
}

bool RibbonPanel::IsCollapsed() const {
    // isHidden reports the panel's own choice even while the ribbon or the window is not shown.
    return !collapsed_->isHidden();
}

void RibbonPanel::SetTitleColor(const QColor& color) {
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, color);
    title_->setPalette(palette);
}

QString RibbonPanel::Title() const {
    return title_->text();
}

QWidget* RibbonPanel::ElementFor(int id) const {
    for (QWidget* element : elements_) {
        // The first element whose commandId equals the id wins. Ids not on this panel give null.
        if (element->property("commandId").toInt() == id) {
            return element;
        }
    }
    return nullptr;
}

}  // namespace lumora::shell
