#include "toolchain/app_build_dialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>
#include <utility>

#include "common/qt_text.h"
#include "model/output_sink.h"
#include "model/text_encoding.h"
#include "model/user_messages.h"
#include "toolchain/child_stop.h"
#include "view/handler_code_editor.h"

namespace lumora::toolchain {

namespace {

// Hands each call to the interface thread, in the order made; context's thread runs them.
template <typename Fn>
void Post(QObject* context, Fn fn) {
    // A queued connection runs fn later from context's event loop, never on the calling thread.
    // Calls posted from one thread therefore keep their order.
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

// Lets the worker thread write to an OutputSink that belongs to the interface thread: each call
// becomes a posted lambda.
class QueuedOutput : public OutputSink {
  public:
    QueuedOutput(QObject* context, OutputSink& target) : context_(context), target_(&target) {}
    void ClearOutput() override {
        Post(context_, [target = target_] { target->ClearOutput(); });
    }
    void AddOutputLine(std::u16string_view line) override {
        // The line is copied into an owned string because the caller's view may be gone by the
        // time the posted lambda runs.
        Post(context_,
             [target = target_, text = std::u16string(line)] { target->AddOutputLine(text); });
    }
    void ScrollOutputToEnd() override {
        Post(context_, [target = target_] { target->ScrollOutputToEnd(); });
    }

  private:
    QObject* context_;
    OutputSink* target_;
};

// Does for messages what QueuedOutput does for output lines, copying the text for the same reason.
class QueuedMessages : public UserMessages {
  public:
    QueuedMessages(QObject* context, UserMessages& target) : context_(context), target_(&target) {}
    void ShowMessage(std::u16string_view text) override {
        Post(context_,
             [target = target_, message = std::u16string(text)] { target->ShowMessage(message); });
    }

  private:
    QObject* context_;
    UserMessages* target_;
};

// Stands in when no library was given: loading fails as for a missing library file.
class NoLibrary : public PropellentLoader {
  public:
    // Returns a failed status with no library, so a build without a loader goes through the same
    // failure path as a missing file.
    LoadedPropellent Load() override { return {PropellentLoadStatus::kLoadFailed, nullptr}; }
};

}  // namespace

// A question the build thread has handed to the interface thread. The dialog's end answers No,
// so a build never waits on a window that is gone.
class PendingAnswer {
  public:
    // Only the first answer counts. A later Give, such as the destructor's false after a real
    // answer, leaves it unchanged but still wakes any waiter.
    void Give(bool answer) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!answer_) {
                answer_ = answer;
            }
        }
        given_.notify_all();
    }
    // Blocks the worker thread until some Give has stored an answer, and returns that first
    // answer.
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        given_.wait(lock, [this] { return answer_.has_value(); });
        return *answer_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable given_;
    std::optional<bool> answer_;
};

CLmAppBuildDlg::CLmAppBuildDlg(AppBuild build, AppBuildDialogSeams seams, QWidget* parent)
    : QDialog(parent), build_(std::move(build)), seams_(std::move(seams)) {
    setWindowTitle(QStringLiteral("Build Application"));
    // Falls back to NoLibrary when no loader is given, so the worker can always dereference
    // seams_.loader.
    if (!seams_.loader) {
        seams_.loader = std::make_shared<NoLibrary>();
    }
    // plainEditor_ owns the fallback editor, and seams_.editor points into it for as long as the
    // dialog lives.
    if (seams_.editor == nullptr) {
        plainEditor_ = std::make_unique<designer::PlainHandlerCodeEditor>();
        seams_.editor = plainEditor_.get();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lumora Source Code has been Compiled."), this));
    auto addButton = [this](int id, const QString& text) {
        auto* button = new QPushButton(text, this);
        // No button is auto-default, so Enter reaches only Done, the one button marked default.
        button->setAutoDefault(false);
        buttons_[id] = button;
        return button;
    };
    auto* actions = new QVBoxLayout;
    actions->addWidget(addButton(kCopyCodeButtonId, QStringLiteral("Copy Code to Clipboard")));
    actions->addWidget(addButton(kViewOrEditCodeButtonId, QStringLiteral("View or Edit Code")));
    // An empty settings function gives default settings, so the Program label can still be built.
    const ToolchainSettings settings = seams_.settings ? seams_.settings() : ToolchainSettings{};
    actions->addWidget(addButton(kProgramButtonId, ToQt(ProgramButtonLabel(settings))));
    actions->addWidget(
        addButton(kLibraryDriversButtonId, QStringLiteral("Use the library's drivers")));
    layout->addLayout(actions);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* cancel = addButton(kCancelBuildButtonId, QStringLiteral("Cancel"));
    // Cancel starts disabled; SetBusy enables it only while a build runs.
    cancel->setEnabled(false);
    bottom->addWidget(cancel);
    QPushButton* done = addButton(kDoneButtonId, QStringLiteral("Done"));
    done->setDefault(true);
    bottom->addWidget(done);
    stopping_ = new QTimer(this);
    // Every 50 ms while a cancel is in progress, the timer kills any child process that has
    // started since the last pass.
    stopping_->setInterval(50);
    connect(stopping_, &QTimer::timeout, this, [] { StopChildProcesses(); });
    connect(cancel, &QPushButton::clicked, this, &CLmAppBuildDlg::CancelProgram);
    layout->addLayout(bottom);

    connect(Button(kCopyCodeButtonId), &QPushButton::clicked, this,
            &CLmAppBuildDlg::CopyCodeToClipboard);
    connect(Button(kViewOrEditCodeButtonId), &QPushButton::clicked, this,
            &CLmAppBuildDlg::ViewOrEditCode);
    connect(Button(kProgramButtonId), &QPushButton::clicked, this,
            &CLmAppBuildDlg::ProgramPropellerRam);
    connect(Button(kLibraryDriversButtonId), &QPushButton::clicked, this,
            &CLmAppBuildDlg::UseLibraryDrivers);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    ShowLibraryDriversOffer();
}

CLmAppBuildDlg::~CLmAppBuildDlg() {
    // The worker uses this dialog's seams: it must end first. Every wait in it is bounded.
    if (worker_ != nullptr) {
        if (pending_) {
            pending_->Give(false);
        }
        worker_->wait();
        delete worker_;
    }
}

QPushButton* CLmAppBuildDlg::Button(int id) const {
    const auto found = buttons_.find(id);
    return found == buttons_.end() ? nullptr : found->second;
}

void CLmAppBuildDlg::CopyCodeToClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    clipboard->setText(QString::fromStdU16String(build_.CodeText()));
    seams_.messages.ShowMessage(kCopiedToClipboardMessage);
}

void CLmAppBuildDlg::ViewOrEditCode() {
    // The object files are written before the editor opens and held until it returns. They are
    // then released by the reset below.
    std::optional<ActionDirectory> objectFiles =
        build_.WriteObjectsForEditing(seams_.temporaryParent);
    std::optional<std::u16string> edited = seams_.editor->Edit(this, build_.CodeText(), u"");
    // An empty optional means the edit was abandoned, and the build is left as it was.
    if (edited) {
        build_.AcceptEditedCode(std::move(*edited), seams_.messages);
    }
    objectFiles.reset();
}

void CLmAppBuildDlg::ProgramPropellerRam() {
    // Refuses a second run while a worker exists, because worker_, result_ and pending_ serve one
    // run at a time.
    if (Busy()) {
        return;
    }
    ProgramOptions options;
    options.window = this;
    if (seams_.settings) {
        // Settings are read again at each run, and the button's label is refreshed to match them.
        options.settings = seams_.settings();
        Button(kProgramButtonId)->setText(ToQt(ProgramButtonLabel(options.settings)));
    }
    pending_.reset();
    if (seams_.confirmStandInLoad) {
        pending_ = std::make_shared<PendingAnswer>();
        // Runs on the worker: it posts the question to the interface thread and blocks until an
        // answer arrives there or the destructor gives false.
        options.confirmStandInLoad = [this, pending = pending_] {
            Post(this, [this, pending] { pending->Give(seams_.confirmStandInLoad()); });
            return pending->Wait();
        };
    }
    SetBusy(true);
    // The lambda captures the build by value, so the worker uses its own AppBuild object while
    // build_ can still be replaced. Output and messages are captured by address and wrapped in the
    // queued forwarders inside the thread.
    worker_ = QThread::create([this, build = build_, loader = seams_.loader,
                               parent = seams_.temporaryParent, options, output = &seams_.output,
                               messages = &seams_.messages] {
        QueuedOutput queuedOutput(this, *output);
        QueuedMessages queuedMessages(this, *messages);
        BuildSeams seams{queuedOutput, queuedMessages, *loader, parent};
        result_ = build.ProgramPropellerRam(seams, options);
    });
    // Queued behind every line the worker posted, so the report is complete when it runs.
    connect(worker_, &QThread::finished, this, &CLmAppBuildDlg::ProgramEnded);
    worker_->start();
}

void CLmAppBuildDlg::CancelProgram() {
    // Ignored when idle, or when a cancel is already repeating.
    if (!Busy() || stopping_->isActive()) {
        return;
    }
    // The loader may start just after the compiler is stopped: keep stopping until the end.
    StopChildProcesses();
    stopping_->start();
}

void CLmAppBuildDlg::ProgramEnded() {
    if (worker_ == nullptr) {
        return;
    }
    // The finished signal can arrive just before the thread has fully returned. wait() makes sure
    // it has returned before the delete, and that the worker's write to result_ is visible here.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    // The timer is active only after Cancel, so the cancellation line is added only to runs that
    // were cancelled.
    if (stopping_->isActive()) {
        stopping_->stop();
        seams_.output.AddOutputLine(u"Build cancelled: the compiler or loader was stopped.");
    }
    pending_.reset();
    SetBusy(false);
    ShowLibraryDriversOffer();
    seams_.output.ScrollOutputToEnd();
    // Emitted after SetBusy(false), so receivers see an idle dialog.
    emit programFinished(result_.outcome);
}

std::optional<LocatedCompileError> CLmAppBuildDlg::LastError() const {
    if (!result_.errorPlace || !result_.error) {
        return std::nullopt;
    }
    const ErrorPlace& place = *result_.errorPlace;
    // The located text defaults to the whole generated code. It is replaced below for handler
    // code, or for an object whose name matches.
    LocatedCompileError located{place, FromUtf8(result_.error->message), build_.CodeText()};
    if (place.kind == ErrorTextKind::kCustomCode && build_.CustomCode()) {
        located.text = *build_.CustomCode();
    } else if (place.kind == ErrorTextKind::kUserObject ||
               place.kind == ErrorTextKind::kDriverObject) {
        // The loop does not stop at the first match, so if several objects share the name the last
        // one's code is used. If none matches, the generated code stays.
        for (const BuildObjectFile& object : build_.Objects()) {
            if (object.name == place.objectName) {
                located.text = object.code;
            }
        }
    }
    return located;
}

void CLmAppBuildDlg::UseLibraryDrivers() {
    if (Busy() || !seams_.useLibraryDrivers) {
        return;
    }
    // Returns nothing when the drivers were not replaced; build_ is then kept. In either case the
    // offer is checked again below.
    if (std::optional<AppBuild> replaced = seams_.useLibraryDrivers(build_.CodeText())) {
        build_ = std::move(*replaced);
    }
    ShowLibraryDriversOffer();
}

void CLmAppBuildDlg::ShowLibraryDriversOffer() {
    // The button is shown only when both functions are set and the check returns true.
    // Short-circuiting keeps an empty std::function from being called.
    Button(kLibraryDriversButtonId)
        ->setVisible(seams_.useLibraryDrivers && seams_.canUseLibraryDrivers &&
                     seams_.canUseLibraryDrivers());
}

void CLmAppBuildDlg::SetBusy(bool busy) {
    for (const auto& [id, button] : buttons_) {
        // Cancel is enabled exactly when busy, and every other button, Done included, exactly when
        // idle.
        button->setEnabled(id == kCancelBuildButtonId ? busy : !busy);
    }
    status_->setText(busy ? QStringLiteral("Compiling and loading, please wait...") : QString());
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void CLmAppBuildDlg::accept() {
    if (!Busy()) {
        QDialog::accept();
    }
}

void CLmAppBuildDlg::reject() {
    // Escape and the window's close request come through here and through closeEvent, so neither
    // can end the dialog while the worker runs.
    if (!Busy()) {
        QDialog::reject();
    }
}

void CLmAppBuildDlg::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace lumora::toolchain
