#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>

class QSettings;

namespace lumora {
class CLumoraDoc;
class DocumentSession;
}  // namespace lumora

namespace lumora::shell {

class MainFrame;
class ShellDialogs;

// Times this run's recovery copy: written while the document has unsaved changes, removed
// once it has none (saved, closed, replaced) and when the window closes normally.
class Autosave : public QObject {
  public:
    Autosave(const CLumoraDoc& doc, const DocumentSession& session, std::filesystem::path folder,
             std::chrono::seconds interval, QObject* parent);

    // Writes or removes the copy now, as the timer does.
    void Update();
    void Remove();

  private:
    const CLumoraDoc& doc_;
    const DocumentSession& session_;
    std::filesystem::path folder_;
    QTimer timer_;
};

// A normal close removes the copy; a save or a new document removes it at once, not at the
// next tick.
void WatchForRecoveryCopy(MainFrame& frame, Autosave& autosave);

// Group "Autosave", key "IntervalSeconds": 60 unless a whole number of seconds from 1 to a day
// is stored.
std::chrono::seconds ReadAutosaveInterval(const QSettings& settings);
// "recovery" under the user's data folder for this program.
std::filesystem::path RecoveryFolder();

// Offers each copy a crashed run left, newest first, until one is recovered; true when the
// session now holds a recovered document.
bool OfferRecovery(const std::filesystem::path& folder, DocumentSession& session,
                   ShellDialogs& dialogs);

}  // namespace lumora::shell
