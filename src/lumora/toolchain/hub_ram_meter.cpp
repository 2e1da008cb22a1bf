/*
 * Shows the last compile's hub RAM use as a progress bar, or "not built" when there are no
 * figures. The widget and the bar carry the same tool tip of figures and any stack warning.
 */
#include "toolchain/hub_ram_meter.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

#include "common/qt_text.h"

namespace lumora::toolchain {

HubRamMeter::HubRamMeter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hubRamMeter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    auto* caption = new QLabel(QStringLiteral("Hub RAM"), this);
    bar_ = new QProgressBar(this);
    // The bar's range runs from zero to the hub's size in longs, so a value is a count of longs
    // used.
    bar_->setRange(0, static_cast<int>(kHubRamLongs));
    bar_->setTextVisible(true);
    bar_->setFixedWidth(84);
    layout->addWidget(caption);
    layout->addWidget(bar_);
    layout->addStretch(1);
    ShowFigures(std::nullopt);
}

void HubRamMeter::ShowFigures(const std::optional<HubRamFigures>& figures) {
    if (!figures) {
        bar_->setValue(0);
        bar_->setFormat(QStringLiteral("not built"));
        setToolTip(QStringLiteral("Hub RAM use is shown after a successful compile."));
        return;
    }
    // A damaged header could claim more than the hub holds; the bar stops at full.
    bar_->setValue(
        static_cast<int>(std::clamp<std::int64_t>(figures->UsedLongs(), 0, kHubRamLongs)));
    bar_->setFormat(ToQt(HubRamMeterText(*figures)));
    QString tip = ToQt(HubRamLine(*figures));
    if (const std::optional<std::u16string> warning = StackWarningLine(*figures)) {
        tip += QLatin1Char('\n') + ToQt(*warning);
    }
    setToolTip(tip);
    // The tip is set on the bar as well, because the bar covers most of the widget and would
    // otherwise show no tip.
    bar_->setToolTip(tip);
}

QString HubRamMeter::Text() const {
    return bar_->format();
}

}  // namespace lumora::toolchain
