/*
 * Keeps a crash-recovery copy of the open document under this process's id. A timer and the
 * frame's save, document-replaced and close signals write or remove it. At start-up, copies found
 * in the folder are offered back to the user one at a time. The interval is read from settings and
 * bounded to between one second and one day.
 */
#include "app/autosave.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>
#include <QStandardPaths>

#include <signal.h>
#include <cerrno>
#include <ctime>

#include "common/qt_text.h"
#include "designer/command_ids.h"
#include "designer/document_session.h"
#include "designer/recovery_copies.h"
#include "model/document.h"
#include "shell/main_frame.h"
#include "shell/shell_dialogs.h"

namespace lumora::shell {

namespace {

const QString kIntervalKey = QStringLiteral("Autosave/IntervalSeconds");
constexpr long long kDefaultSeconds = 60;
constexpr long long kMaxSeconds = 24 * 60 * 60;

long OwnId() {
    return static_cast<long>(QCoreApplication::applicationPid());
}

// Signal 0 only checks that the process exists; the OwnId test lets this run count as running
// without a system call.
bool IsRunning(long pid) {
    // EPERM: the process exists but belongs to someone else.
    return pid == OwnId() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

Autosave::Autosave(const CLumoraDoc& doc, const DocumentSession& session,
                   std::filesystem::path folder, std::chrono::seconds interval, QObject* parent)
    : QObject(parent), doc_(doc), session_(session), folder_(std::move(folder)) {
    connect(&timer_, &QTimer::timeout, this, &Autosave::Update);
    timer_.start(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
}

void Autosave::Update() {
    // An unmodified document needs no copy, so each tick after a save removes any stale one.
    if (doc_.IsModified()) {
        WriteRecoveryCopy(folder_, OwnId(), session_, doc_, QDateTime::currentSecsSinceEpoch());
    } else {
        Remove();
    }
}

void Autosave::Remove() {
    RemoveRecoveryCopy(folder_, OwnId());
}

void WatchForRecoveryCopy(MainFrame& frame, Autosave& autosave) {
    QObject::connect(&frame, &MainFrame::closing, &autosave, &Autosave::Remove);
    QObject::connect(&frame, &MainFrame::documentReplaced, &autosave, &Autosave::Update);
    // Either save command refreshes the copy at once; commands the frame lacks are skipped.
    for (const int id : {cmd::kFileSave, cmd::kFileSaveAs}) {
        if (QAction* action = frame.command(id)) {
            QObject::connect(action, &QAction::triggered, &autosave, &Autosave::Update);
        }
    }
}

std::chrono::seconds ReadAutosaveInterval(const QSettings& settings) {
    bool ok = false;
    const long long stored = settings.value(kIntervalKey, kDefaultSeconds).toLongLong(&ok);
    // Values that are not numbers, or fall below 1 or above a day, fall back to 60: e.g. 0 or
    // 90000 give 60 seconds, while 300 stays 300.
    return std::chrono::seconds(ok && stored >= 1 && stored <= kMaxSeconds ? stored
                                                                           : kDefaultSeconds);
}

std::filesystem::path RecoveryFolder() {
    return PathFromQt(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) /
           "recovery";
}

bool OfferRecovery(const std::filesystem::path& folder, DocumentSession& session,
                   ShellDialogs& dialogs) {
    for (const RecoveryCopy& copy : FindRecoveryCopies(folder, IsRunning)) {
        const std::time_t when = static_cast<std::time_t>(copy.savedAt);
        std::tm local{};
        localtime_r(&when, &local);
        const std::optional<RecoveryChoice> choice =
            dialogs.AskRecover(RecoveryQuestion(copy, local));
        if (!choice) {
            continue;  // kept for the next start
        }
        // Only a Recover that applies ends the search; other choices, or a failed apply, move on
        // to the next copy.
        if (ApplyRecoveryChoice(copy, *choice, session) && *choice == RecoveryChoice::Recover) {
            return true;
        }
    }
    return false;
}

}  // namespace lumora::shell
