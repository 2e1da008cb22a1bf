/*
 * Stores shell preferences in QSettings: the application look as a number, the recent files as one
 * numbered key each, and the main window's geometry and dock state as byte arrays. Each reader
 * tolerates missing or malformed values by falling back or skipping. Each writer removes or
 * overwrites keys so that the matching reader gets back exactly what was written.
 */
#include "shell/frame_settings.h"

#include <QMainWindow>
#include <QSettings>

#include <string>

#include "common/qt_text.h"
#include "designer/application_look.h"
#include "designer/recent_files.h"

namespace lumora::shell {

namespace {

const QString kLook = QStringLiteral("ApplicationLook");
// %1 is filled with a 1-based slot number, giving keys File1, File2 and so on.
const QString kRecentGroup = QStringLiteral("Recent File List/File%1");
const QString kGeometry = QStringLiteral("MainFrame/Geometry");
const QString kState = QStringLiteral("MainFrame/State");
// Passed to both saveState and restoreState. Qt rejects a state saved under a different number, so
// changing it discards older saved dock layouts.
constexpr int kLayoutVersion = 1;
// A saved layout is a few kilobytes; anything far larger is not ours.
constexpr qsizetype kMaxLayoutBytes = 1 << 20;

}  // namespace

// A missing key gives the default; a value that is not a number fails toLongLong and also gives
// the default. Any numeric value is passed through ValidApplicationLook.
int ReadApplicationLook(const QSettings& settings) {
    bool ok = false;
    const long long stored = settings.value(kLook, kDefaultApplicationLook).toLongLong(&ok);
    return ok ? ValidApplicationLook(stored) : kDefaultApplicationLook;
}

void WriteApplicationLook(QSettings& settings, int look) {
    settings.setValue(kLook, look);
}

// Only string values are taken, so a missing or non-string slot is skipped and later entries move
// up. The views handed to Load point into stored, which lives until Load returns.
void ReadRecentFiles(const QSettings& settings, RecentFileList& recent) {
    std::vector<std::string> stored;
    for (std::size_t i = 1; i <= RecentFileList::kCapacity; ++i) {
        const QVariant value = settings.value(kRecentGroup.arg(i));
        if (value.typeId() == QMetaType::QString) {
            stored.push_back(value.toString().toLocal8Bit().toStdString());
        }
    }
    recent.Load(std::vector<std::string_view>(stored.begin(), stored.end()));
}

// Keys past the current count are removed, so a shorter list does not leave old entries that
// ReadRecentFiles would load back.
void WriteRecentFiles(QSettings& settings, const RecentFileList& recent) {
    const auto& entries = recent.Entries();
    for (std::size_t i = 0; i < RecentFileList::kCapacity; ++i) {
        const QString key = kRecentGroup.arg(i + 1);
        if (i < entries.size()) {
            settings.setValue(key, PathToQt(entries[i]));
        } else {
            settings.remove(key);
        }
    }
}

// Empty values and values of kMaxLayoutBytes or more are ignored, leaving the window's current
// geometry or docks as they are.
void RestoreFrameLayout(const QSettings& settings, QMainWindow& frame) {
    const QByteArray geometry = settings.value(kGeometry).toByteArray();
    const QByteArray state = settings.value(kState).toByteArray();
    if (!geometry.isEmpty() && geometry.size() < kMaxLayoutBytes) {
        frame.restoreGeometry(geometry);
    }
    if (!state.isEmpty() && state.size() < kMaxLayoutBytes) {
        frame.restoreState(state, kLayoutVersion);
    }
}

void SaveFrameLayout(QSettings& settings, const QMainWindow& frame) {
    settings.setValue(kGeometry, frame.saveGeometry());
    settings.setValue(kState, frame.saveState(kLayoutVersion));
}

}  // namespace lumora::shell
