#pragma once

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QDockWidget;
class QMainWindow;

namespace lumora::shell {

// Gives the side panes their sensible widths back when the window has room again (after it was
// widened, and once shown with a stored layout); the user may still narrow them by hand.
class PaneWidthKeeper : public QObject {
    Q_OBJECT
  public:
    PaneWidthKeeper(QMainWindow& frame, std::vector<std::pair<QDockWidget*, int>> panes);

    // The room the centre keeps before a pane gets any of it back.
    static constexpr int kCentreKeeps = 400;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Restore();

    QMainWindow& frame_;
    std::vector<std::pair<QPointer<QDockWidget>, int>> panes_;
    bool queued_ = false;
};

}  // namespace lumora::shell
