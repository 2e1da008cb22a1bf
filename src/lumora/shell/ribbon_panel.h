#pragma once

#include <QFrame>
#include <QList>

#include <initializer_list>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace lumora::shell {

// One panel of a ribbon category: large buttons, columns of up to three small buttons or
// check boxes, and the panel's title along the bottom.
class RibbonPanel : public QFrame {
    Q_OBJECT
  public:
    explicit RibbonPanel(const QString& title, QWidget* parent = nullptr);

    void AddLarge(QAction* action);
    void AddSmallColumn(std::initializer_list<QAction*> actions);
    void AddCheckColumn(std::initializer_list<QAction*> actions);
    // A widget that shows rather than commands (a meter); it is left out of the collapsed menu
    // and hidden while the panel is compact.
    void AddWidget(QWidget* widget);
    // Small buttons drop their captions (the tool tips stay) when the ribbon is short of room.
    void SetCompact(bool compact);
    bool IsCompact() const { return compact_; }
    // A collapsed panel is one button whose menu holds the panel's commands, for a window
    // too narrow for even the compact ribbon.
    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const;
    int WidthNeeded();
    QToolButton* CollapsedButton() const { return collapsed_; }

    QString Title() const;
    QLabel* TitleLabel() const { return title_; }
    void SetTitleColor(const QColor& color);
    // The button or check box that shows the command, or nullptr.
    QWidget* ElementFor(int id) const;

  private:
    QHBoxLayout* row_ = nullptr;
    QLabel* title_ = nullptr;
    QList<QToolButton*> small_;
    QList<QWidget*> shows_;  // hidden while the panel is compact
    QList<QWidget*> elements_;
    QList<QAction*> actions_;
    QWidget* content_ = nullptr;
    QToolButton* collapsed_ = nullptr;
    bool compact_ = false;
};

}  // namespace lumora::shell
