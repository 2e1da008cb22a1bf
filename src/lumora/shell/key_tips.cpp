/*
 * Watches every key and mouse event in the application and drives the ribbon's key tips. An Alt
 * press and release with nothing in between toggles the tab-row tips. While tips show, Escape
 * steps back, arrows move a highlight through NextTip, Enter or Space acts on the highlighted tip,
 * a matching letter acts on its tip, and any other unmodified key hides them. Show rebuilds the
 * labels each time; shownTips_ maps each label to its index in tips_, and current_ indexes
 * labels_. The filter does nothing while the window is inactive or a modal dialog or popup is
 * open.
 */
#include "shell/key_tips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <vector>

#include "designer/ribbon_keys.h"

namespace lumora::shell {

KeyTips::KeyTips(QWidget* window) : QObject(window), window_(window) {
    // Installed on the application rather than the window, so keys are seen whichever child has
    // focus.
    qApp->installEventFilter(this);
}

void KeyTips::Add(Level level, const QString& key, QWidget* anchor, std::function<void()> action) {
    // Stored in upper case; HandleKey upper-cases the pressed text too, so matching ignores case.
    tips_.append({level, key.toUpper(), anchor, std::move(action)});
}

// Deletes the previous labels and clears the highlight first, so only one level's tips are ever on
// screen; Hidden stops there. Tips whose anchor is gone, or on another level, or not visible get
// no label.
void KeyTips::Show(Level level) {
    qDeleteAll(labels_);
    labels_.clear();
    shownTips_.clear();
    current_ = -1;
    level_ = level;
    if (level == Level::Hidden) {
        return;
    }
    for (int index = 0; index < tips_.size(); ++index) {
        const Tip& tip = tips_[index];
        if (tip.level != level || !tip.anchor || !tip.anchor->isVisible()) {
            continue;
        }
        auto* label = new QLabel(tip.key, window_);
        label->setObjectName(QStringLiteral("keyTip"));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setFrameShape(QFrame::Box);
        label->setEnabled(tip.anchor->isEnabled());
        label->setMargin(1);
        label->adjustSize();
        // Widened to at least 16 pixels so a one-character tip stays legible.
        label->resize(qMax(label->width(), 16), label->height());
        const QWidget* anchor = tip.anchor;
        // A row-shaped element (a small button, a check box) keeps its caption readable with
        // the tip over its icon; a large button takes it below its caption.
        const bool row = anchor->width() > 2 * anchor->height();
        // For a 200×40 anchor (200 > 80, a row), the spot is half the label's width plus 2 in from
        // the left and 30 down. For a 60×80 anchor it is (30, 80), the bottom centre.
        const QPoint spot = row ? QPoint(label->width() / 2 + 2, anchor->height() * 3 / 4)
                                : QPoint(anchor->width() / 2, anchor->height());
        const QPoint at = anchor->mapTo(window_, spot);
        // Centres the label on the spot.
        label->move(at.x() - label->width() / 2, at.y() - label->height() / 2);
        label->show();
        label->raise();
        labels_.append(label);
        shownTips_.append(index);
    }
}

QWidget* KeyTips::Current() const {
    // current_ indexes the labels, and shownTips_ turns that into a tip index. The result is null
    // if the anchor has since been deleted.
    return current_ >= 0 ? tips_[shownTips_[current_]].anchor.data() : nullptr;
}

void KeyTips::MarkCurrent() {
    for (int i = 0; i < labels_.size(); ++i) {
        const bool current = i == current_;
        labels_[i]->setBackgroundRole(current ? QPalette::Highlight : QPalette::ToolTipBase);
        labels_[i]->setForegroundRole(current ? QPalette::HighlightedText : QPalette::ToolTipText);
    }
}

// Returns false for a non-arrow key, so HandleKey keeps looking. It returns true for every arrow,
// even when NextTip finds nothing in that direction, so the arrow is swallowed. Rectangles are in
// window coordinates, one per label in label order. An anchor deleted since Show gives an empty
// rectangle that keeps the indexes aligned. With no highlight yet, from is empty and NextTip picks
// the start.
bool KeyTips::Walk(int key) {
    TipDirection direction = TipDirection::Right;
    switch (key) {
        case Qt::Key_Left:
            direction = TipDirection::Left;
            break;
        case Qt::Key_Right:
            direction = TipDirection::Right;
            break;
        case Qt::Key_Up:
            direction = TipDirection::Up;
            break;
        case Qt::Key_Down:
            direction = TipDirection::Down;
            break;
        default:
            return false;
    }
    std::vector<TipRect> rects;
    for (int index : shownTips_) {
        const QWidget* anchor = tips_[index].anchor;
        const QRect r = anchor != nullptr
                            ? QRect(anchor->mapTo(window_, QPoint(0, 0)), anchor->size())
                            : QRect();
        rects.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    std::optional<std::size_t> from;
    if (current_ >= 0) {
        from = static_cast<std::size_t>(current_);
    }
    if (const auto next = NextTip(rects, from, direction)) {
        current_ = static_cast<int>(*next);
        MarkCurrent();
    }
    return true;
}

// A disabled or deleted anchor does nothing and the tips stay up. Otherwise the tips are hidden
// before the action runs, so an action that shows another level, as H shows Home, is not undone.
// The action is copied so it outlives any change to tips_ made while it runs.
void KeyTips::Act(const Tip& tip) {
    if (!tip.anchor || !tip.anchor->isEnabled()) {
        return;
    }
    const std::function<void()> action = tip.action;
    Show(Level::Hidden);
    action();
}

bool KeyTips::HandleKey(int key, const QString& text) {
    if (key == Qt::Key_Escape) {
        // From Home back to the tab row; from the tab row, hidden.
        Show(level_ == Level::Home ? Level::TabRow : Level::Hidden);
        return true;
    }
    if (Walk(key)) {
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && current_ >= 0) {
        Act(tips_[shownTips_[current_]]);
        return true;
    }
    const QString pressed = text.toUpper();
    for (const Tip& tip : tips_) {
        // The first tip on the shown level whose key matches and whose anchor still exists wins.
        // If that anchor is disabled, Act does nothing but the key is still consumed.
        if (tip.level == level_ && tip.key == pressed && tip.anchor) {
            Act(tip);
            return true;
        }
    }
    // Any other key leaves keyboard access, as clicking elsewhere does.
    Show(Level::Hidden);
    return false;
}

bool KeyTips::eventFilter(QObject* watched, QEvent* event) {
    if (!window_->isActiveWindow() || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Key events also pass through non-widget objects such as the native window. Only the
            // widget delivery is handled, so one press acts once; auto-repeat never counts.
            if (key->isAutoRepeat() || !watched->isWidgetType()) {
                break;
            }
            if (key->key() == Qt::Key_Alt) {
                // Platforms differ in whether the Alt press itself carries the Alt modifier.
                altArmed_ = (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
                break;
            }
            // Any other key disarms, so a combination such as Alt+F does not toggle the tips on
            // release.
            altArmed_ = false;
            // Keys with modifiers pass through untouched while tips show.
            if (level_ != Level::Hidden && key->modifiers() == Qt::NoModifier) {
                return HandleKey(key->key(), key->text());
            }
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt && altArmed_ && !key->isAutoRepeat() &&
                watched->isWidgetType()) {
                altArmed_ = false;
                // Any shown level hides; hidden shows the tab row. The release is consumed.
                Show(level_ == Level::Hidden ? Level::TabRow : Level::Hidden);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // A click disarms a pending Alt and hides any tips.
            altArmed_ = false;
            if (level_ != Level::Hidden) {
                Show(Level::Hidden);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lumora::shell
