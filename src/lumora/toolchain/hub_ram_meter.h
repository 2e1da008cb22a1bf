#pragma once

#include <QWidget>

#include <optional>

#include "toolchain/hub_ram_figures.h"

class QLabel;
class QProgressBar;

namespace lumora::toolchain {

// The Build panel's meter of the last compile's hub RAM use, out of 32 KB; its tool tip holds
// the figures themselves.
class HubRamMeter : public QWidget {
    Q_OBJECT
  public:
    explicit HubRamMeter(QWidget* parent = nullptr);

    void ShowFigures(const std::optional<HubRamFigures>& figures);
    QString Text() const;
    QProgressBar* Bar() const { return bar_; }

  private:
    QProgressBar* bar_ = nullptr;
};

}  // namespace lumora::toolchain
