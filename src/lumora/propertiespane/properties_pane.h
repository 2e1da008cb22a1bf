#pragma once

#include <QWidget>
#include <functional>

#include "properties/property_set.h"
#include "properties/refresh.h"

class QAction;
class QComboBox;
class QToolBar;

namespace lumora::ui {

class PropertyGrid;

// Where the pane's property sets come from; BuildPropertySet unless a test counts the builds.
using PropertySetSource = std::function<PropertySet(const CLumoraDoc&)>;

// The "Properties" dock's content: the "Properties Window" list, the toolbar (expand all;
// alphabetical order) and the grid. It fills the grid from the document and sends each edit
// to the core's rules, then does what their result asks; the view's part of that (render or
// repaint) is asked for through viewRefreshRequested.
class PropertiesPane : public QWidget {
    Q_OBJECT

  public:
    explicit PropertiesPane(CLumoraDoc& doc, QWidget* parent = nullptr,
                            PropertySetSource sets = BuildPropertySet);

    // Rebuilds the grid from the document's selection.
    void FillPropertyGrid();

    PropertyGrid* Grid() const { return grid_; }
    QComboBox* ObjectList() const { return objectList_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QAction* ExpandAllAction() const { return expandAll_; }
    QAction* AlphabeticalAction() const { return alphabetical_; }

  signals:
    void viewRefreshRequested(lumora::Refresh refresh);
    // Around each edit handed to the rules, so that it can be undone as one step; name is the
    // entry's caption.
    void entryEditStarting(const QString& name);
    void entryEditFinished(const QString& name);
    // After each fill, so that a refill too many shows.
    void gridFilled();

  protected:
    bool event(QEvent* event) override;

  private:
    void OnEntryEdited(Entry entry, const QString& text);
    void ApplyMenuFont();

    CLumoraDoc& doc_;
    PropertySetSource sets_;
    QComboBox* objectList_;
    QToolBar* toolBar_;
    QAction* expandAll_;
    QAction* alphabetical_;
    PropertyGrid* grid_;
};

}  // namespace lumora::ui
