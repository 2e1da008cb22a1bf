/*
 * Lets the user edit and store toolchain settings while two kinds of background work report on
 * them. Each edit reruns the settings check over all fields and refreshes the red note under each
 * one. Finishing an edit of the compiler path starts a probe of the propellent library, which
 * names the compiler it would run and lists the ports. It also starts an identity check of the
 * named program. Both run on threads of their own and report back through finished handlers, and
 * flags queue one rerun when an edit arrives mid-run. accept waits for the current path's identity
 * check.
 */
#include "toolchain/toolchain_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>

#include "common/qt_text.h"
#include "toolchain/stand_in_drivers.h"
#include "toolchain/toolchain_settings_check.h"
#include "toolchain/toolchain_settings_store.h"

namespace lumora::toolchain {

namespace {

// What the probe thread leaves for the interface thread; held by a shared pointer so it lives
// until both the thread and the finished handler are done with it.
struct ProbeResult {
    bool loaded = false;
    std::string description;
    std::vector<std::string> ports;
};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// No note becomes an empty string, which ShowNote takes as a reason to hide the label.
QString Note(const std::optional<std::string>& note) {
    return note ? FromUtf8(*note) : QString();
}

QLabel* NoteLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #a00000;"));
    label->hide();
    return label;
}

void ShowNote(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

}  // namespace

ToolchainSettingsDialog::ToolchainSettingsDialog(QSettings& settings,
                                                 std::shared_ptr<PropellentLoader> loader,
                                                 QWidget* parent)
    : QDialog(parent), settings_(settings), loader_(std::move(loader)) {
    setWindowTitle(QStringLiteral("Toolchain Settings"));
    // Fields start from the stored settings; the editor font comes from a setting of its own, not
    // from ToolchainSettings.
    const ToolchainSettings stored = ReadToolchainSettings(settings_);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    compilerPath_ = AddPathRow(form, QStringLiteral("Spin compiler:"),
                               FromUtf8(stored.compilerPath), [this](const QString& current) {
                                   return QFileDialog::getOpenFileName(
                                       this, QStringLiteral("Spin Compiler"), current);
                               });
    compilerPath_->setPlaceholderText(
        QStringLiteral("LUMORA_SPIN_COMPILER, else openspin or flexspin on PATH"));
    found_ = new QLabel(QStringLiteral(""), this);
    found_->setWordWrap(true);
    found_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Found:"), found_);

    libraryFolder_ = AddPathRow(form, QStringLiteral("Propeller library folder:"),
                                FromUtf8(stored.libraryFolder), [this](const QString& current) {
                                    return QFileDialog::getExistingDirectory(
                                        this, QStringLiteral("Propeller Library Folder"), current);
                                });
    libraryHelp_ = new QLabel(ToQt(LibraryDriversHelp()), this);
    libraryHelp_->setWordWrap(true);
    libraryHelp_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString(), libraryHelp_);

    serialPort_ = new QComboBox(this);
    serialPort_->setEditable(true);
    // Typed ports stay as the current text but are not added to the list, which ProbeEnded
    // rebuilds from the ports found.
    serialPort_->setInsertPolicy(QComboBox::NoInsert);
    serialPort_->setCurrentText(FromUtf8(stored.serialPort));
    form->addRow(QStringLiteral("Serial port:"), serialPort_);
    portNote_ = NoteLabel(this);
    form->addRow(QString(), portNote_);

    loadToEeprom_ =
        new QCheckBox(QStringLiteral("Load to EEPROM (the program stays after a reset)"), this);
    loadToEeprom_->setChecked(stored.loadToEeprom);
    form->addRow(QString(), loadToEeprom_);

    externalLoader_ = new QLineEdit(FromUtf8(stored.externalLoader), this);
    externalLoader_->setPlaceholderText(
        QStringLiteral("Built-in loader; or a command such as: myloader -p {port} {image}"));
    externalLoader_->setToolTip(
        QStringLiteral("{image} is the program image, {port} the serial port, {mode} \"ram\" or "
                       "\"eeprom\"; without {image} the image is added last."));
    form->addRow(QStringLiteral("External loader:"), externalLoader_);
    QLabel* loaderNote = NoteLabel(this);
    form->addRow(QString(), loaderNote);
    // The external loader has no browse button, so its note label is paired here by hand;
    // AddPathRow pairs the other fields.
    notes_.emplace_back(externalLoader_, loaderNote);

    editorFont_ = AddPathRow(form, QStringLiteral("Code editor font file:"),
                             ReadEditorFontFile(settings_), [this](const QString& current) {
                                 return QFileDialog::getOpenFileName(
                                     this, QStringLiteral("Code Editor Font"), current,
                                     QStringLiteral("Fonts (*.ttf *.otf);;All files (*)"));
                             });
    editorFont_->setPlaceholderText(QStringLiteral("Optional: the \"Parallax\" font file"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ToolchainSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Any text change rechecks every field, because all notes come from one CheckToolchainSettings
    // call over all the values.
    for (QLineEdit* edit : {compilerPath_, libraryFolder_, externalLoader_, editorFont_}) {
        connect(edit, &QLineEdit::textChanged, this, &ToolchainSettingsDialog::UpdateNotes);
    }
    connect(serialPort_, &QComboBox::currentTextChanged, this,
            &ToolchainSettingsDialog::UpdateNotes);
    // The probe and the identity check start only when editing finishes or Browse picks a path,
    // not on each keystroke.
    connect(compilerPath_, &QLineEdit::editingFinished, this, &ToolchainSettingsDialog::StartProbe);
    connect(compilerPath_, &QLineEdit::editingFinished, this,
            &ToolchainSettingsDialog::StartCompilerCheck);
    // Picks out the label AddPathRow made for the compiler path.
    for (const auto& [field, label] : notes_) {
        if (field == compilerPath_) {
            compilerNote_ = label;
        }
    }
    // Notes are filled before any edit, so stored values with problems show their notes at once.
    UpdateNotes();
    resize(620, sizeHint().height());
    // The dialog opens with a probe and an identity check of the stored path already running.
    StartProbe();
    StartCompilerCheck();
}

QLineEdit* ToolchainSettingsDialog::AddPathRow(
    QFormLayout* form, const QString& label, const QString& value,
    const std::function<QString(const QString&)>& browse) {
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value, row);
    auto* button = new QPushButton(QStringLiteral("Browse..."), row);
    rowLayout->addWidget(edit, 1);
    rowLayout->addWidget(button);
    // The chooser starts from the trimmed current text; a cancelled chooser returns an empty
    // string and leaves the field alone. Emitting editingFinished makes a browsed path start the
    // same probe and check as a typed one.
    connect(button, &QPushButton::clicked, this, [edit, browse] {
        const QString chosen = browse(edit->text().trimmed());
        if (!chosen.isEmpty()) {
            edit->setText(chosen);
            emit edit->editingFinished();
        }
    });
    form->addRow(label, row);
    QLabel* note = NoteLabel(this);
    form->addRow(QString(), note);
    notes_.emplace_back(edit, note);
    return edit;
}

ToolchainSettings ToolchainSettingsDialog::Values() const {
    ToolchainSettings values;
    values.compilerPath = compilerPath_->text().trimmed().toStdString();
    values.libraryFolder = libraryFolder_->text().trimmed().toStdString();
    values.serialPort = serialPort_->currentText().trimmed().toStdString();
    values.loadToEeprom = loadToEeprom_->isChecked();
    values.externalLoader = externalLoader_->text().trimmed().toStdString();
    return values;
}

QString ToolchainSettingsDialog::EditorFontFile() const {
    return editorFont_->text().trimmed();
}

// Returns the text of the label paired with this field; a field with no paired label gives an
// empty string.
QString ToolchainSettingsDialog::NoteFor(const QLineEdit* edit) const {
    for (const auto& [field, label] : notes_) {
        if (field == edit) {
            return label->text();
        }
    }
    return {};
}

QString ToolchainSettingsDialog::SerialPortNote() const {
    return portNote_->text();
}

void ToolchainSettingsDialog::UpdateNotes() {
    // An unset PATH is passed as empty, so the check still runs.
    const char* path = std::getenv("PATH");
    const ToolchainSettingsNotes notes = CheckToolchainSettings(
        Values(), EditorFontFile().toStdString(), path != nullptr ? path : "");
    for (const auto& [field, label] : notes_) {
        if (field == compilerPath_) {
            // The identity note shows only when the settings check found nothing and the last
            // finished check was for exactly the path now typed. For example, after "/a/spin" was
            // checked and "/a/spin2" typed, no identity note shows until the new check ends.
            const bool checked = checkedPath_ == compilerPath_->text().trimmed();
            ShowNote(label, Note(notes.compilerPath ? notes.compilerPath
                                 : checked          ? identityNote_
                                                    : std::nullopt));
        } else if (field == libraryFolder_) {
            ShowNote(label, Note(notes.libraryFolder));
        } else if (field == externalLoader_) {
            ShowNote(label, Note(notes.externalLoader));
        } else if (field == editorFont_) {
            ShowNote(label, Note(notes.editorFontFile));
        }
    }
    ShowNote(portNote_, Note(notes.serialPort));
}

void ToolchainSettingsDialog::StartProbe() {
    // An edit during a probe starts no second thread; it marks one more probe to run when this one
    // ends.
    if (probing_) {
        probeAgain_ = true;
        return;
    }
    if (!loader_) {
        found_->setText(QStringLiteral("The propellent library is not available."));
        return;
    }
    probing_ = true;
    found_->setText(QStringLiteral("Looking for a Spin compiler..."));
    // A compiler that hangs when asked its version must not hang the dialog: the library
    // bounds the wait, and it happens on a thread of its own that may outlive the dialog.
    auto result = std::make_shared<ProbeResult>();
    // The work captures the loader, a copy of the values and the result pointer, but not this, so
    // the thread touches nothing the dialog owns.
    QThread* thread = QThread::create([loader = loader_, values = Values(), result] {
        LoadedPropellent loaded = loader->Load();
        // On a failed load, result->loaded stays false and the finished handler reports that
        // nothing could be looked for.
        if (loaded.status != PropellentLoadStatus::kLoaded || !loaded.api) {
            return;
        }
        result->loaded = true;
        // The API is set up, given the typed settings, asked, and finalised, all within this one
        // thread.
        loaded.api->InitPropellent(nullptr);
        loaded.api->ApplySettings(values);
        result->description = loaded.api->DescribeCompiler();
        result->ports = loaded.api->SerialPorts();
        loaded.api->FinalizePropellent();
    });
    // With the dialog as context, the handler runs on the dialog's thread and is dropped if the
    // dialog has been destroyed.
    connect(thread, &QThread::finished, this, [this, result] {
        if (!result->loaded) {
            ProbeEnded(QStringLiteral("The propellent library could not be loaded, so no "
                                      "compiler or port can be looked for."),
                       {});
        } else if (result->description.empty()) {
            ProbeEnded(QStringLiteral("The propellent library does not tell which compiler it "
                                      "would run."),
                       result->ports);
        } else {
            ProbeEnded(FromUtf8(result->description), result->ports);
        }
    });
    // The thread object deletes itself once its work is done.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ToolchainSettingsDialog::ProbeEnded(const QString& description,
                                         const std::vector<std::string>& ports) {
    probing_ = false;
    found_->setText(description);
    // A long finding wraps onto more lines than the dialog was first sized for.
    layout()->activate();
    // With wrapped text, the height depends on the width, so it is measured for the current width;
    // the dialog grows when needed but never shrinks here.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : sizeHint().height();
    if (needed > height()) {
        resize(width(), needed);
    }
    // The typed text is kept across the refill, and signals are blocked so that clearing the list
    // does not run UpdateNotes against an empty port.
    const QString typed = serialPort_->currentText();
    serialPort_->blockSignals(true);
    serialPort_->clear();
    for (const std::string& port : ports) {
        serialPort_->addItem(FromUtf8(port));
    }
    serialPort_->setCurrentText(typed);
    serialPort_->blockSignals(false);
    QString automatic;
    // The placeholder shows only while the port field is empty, and its wording depends on how
    // many ports were found.
    if (ports.size() == 1) {
        automatic = QStringLiteral("Automatic: %1, the only port present").arg(FromUtf8(ports[0]));
    } else if (ports.empty()) {
        automatic = QStringLiteral("No serial port found: plug in the Propeller's adapter");
    } else {
        automatic = QStringLiteral("Choose one of the %1 ports present").arg(ports.size());
    }
    serialPort_->lineEdit()->setPlaceholderText(automatic);
    emit probeFinished();
    // A probe asked for while this one ran starts now, with the values as they are now.
    if (probeAgain_) {
        probeAgain_ = false;
        StartProbe();
    }
}

void ToolchainSettingsDialog::StartCompilerCheck() {
    const QString path = compilerPath_->text().trimmed();
    // A check is not started while one is running, or for a path already checked; a path changed
    // during a running check is picked up in CompilerCheckEnded.
    if (checking_ || path == checkedPath_) {
        return;
    }
    checking_ = true;
    // The check runs the named program: never on the interface thread, and its thread may
    // outlive the dialog.
    auto note = std::make_shared<std::optional<std::string>>();
    // The path is copied into the work as a std::string, so the thread shares only the note with
    // the dialog.
    QThread* thread = QThread::create(
        [program = path.toStdString(), note] { *note = CheckCompilerIdentity(program); });
    connect(thread, &QThread::finished, this,
            [this, path, note] { CompilerCheckEnded(path, *note); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ToolchainSettingsDialog::CompilerCheckEnded(const QString& path,
                                                 const std::optional<std::string>& note) {
    checking_ = false;
    // The result is recorded for the path that was checked, even if the field has changed since;
    // UpdateNotes then hides the note until the field matches that path again.
    checkedPath_ = path;
    identityNote_ = note;
    UpdateNotes();
    emit compilerChecked();
    // A path typed during the check is checked now, and a pending accept waits for that check
    // instead.
    if (path != compilerPath_->text().trimmed()) {
        StartCompilerCheck();
        return;
    }
    // An accept that waited is tried again now that the current path has a result; it still
    // refuses if that result is a note.
    if (acceptWhenChecked_) {
        acceptWhenChecked_ = false;
        accept();
    }
}

bool ToolchainSettingsDialog::CompilerRuns() const {
    // A path that is not there keeps its note and may still be stored; a program that runs
    // and is no Spin compiler would fail every build.
    const char* path = std::getenv("PATH");
    const ToolchainSettingsNotes notes = CheckToolchainSettings(
        Values(), EditorFontFile().toStdString(), path != nullptr ? path : "");
    // An empty path, or one the settings check already gives a note for, does not count as
    // running, so accept stores it without waiting for an identity check.
    return !compilerPath_->text().trimmed().isEmpty() && !notes.compilerPath;
}

void ToolchainSettingsDialog::accept() {
    const bool runs = CompilerRuns();
    // A runnable path that has not been checked yet defers the accept: the flag is set, and
    // CompilerCheckEnded calls accept again. If a check of an older path is still running,
    // StartCompilerCheck returns at once, and the new check starts when that one ends.
    if (runs && checkedPath_ != compilerPath_->text().trimmed()) {
        acceptWhenChecked_ = true;
        StartCompilerCheck();
        return;
    }
    // A runnable program that failed the identity check keeps the dialog open, with the path
    // selected for correction; nothing is stored.
    if (runs && identityNote_) {
        compilerPath_->setFocus(Qt::OtherFocusReason);
        compilerPath_->selectAll();
        return;
    }
    // Settings are written only here, so Cancel leaves them as they were; sync flushes them before
    // the dialog closes.
    WriteToolchainSettings(settings_, Values());
    WriteEditorFontFile(settings_, EditorFontFile());
    settings_.sync();
    QDialog::accept();
}

}  // namespace lumora::toolchain
