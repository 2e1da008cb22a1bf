#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolchain/propellent_api.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSettings;

namespace lumora::toolchain {

// The compiler, the Propeller library folder, the serial port, EEPROM loading, an external
// loader and the code editor's font, with what the library finds on this machine. OK stores
// them; Cancel leaves the settings as they were.
class ToolchainSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    ToolchainSettingsDialog(QSettings& settings, std::shared_ptr<PropellentLoader> loader,
                            QWidget* parent = nullptr);

    // The values as typed, trimmed.
    ToolchainSettings Values() const;
    QString EditorFontFile() const;

    QLineEdit* CompilerPathEdit() const { return compilerPath_; }
    QLineEdit* LibraryFolderEdit() const { return libraryFolder_; }
    QComboBox* SerialPortBox() const { return serialPort_; }
    QCheckBox* LoadToEepromBox() const { return loadToEeprom_; }
    QLineEdit* ExternalLoaderEdit() const { return externalLoader_; }
    QLineEdit* EditorFontEdit() const { return editorFont_; }
    QLabel* FoundLabel() const { return found_; }
    // The note under a field, empty when the value looks sound.
    QString NoteFor(const QLineEdit* edit) const;
    QString SerialPortNote() const;
    bool Probing() const { return probing_; }
    // Whether the named compiler is still being asked what it is.
    bool CheckingCompiler() const { return checking_; }
    QLabel* LibraryHelp() const { return libraryHelp_; }

  public slots:
    void accept() override;

  signals:
    // The library was asked which compiler it would run and which ports are present.
    void probeFinished();
    void compilerChecked();

  private:
    QLineEdit* AddPathRow(QFormLayout* form, const QString& label, const QString& value,
                          const std::function<QString(const QString&)>& browse);
    void UpdateNotes();
    void StartProbe();
    void ProbeEnded(const QString& description, const std::vector<std::string>& ports);
    void StartCompilerCheck();
    void CompilerCheckEnded(const QString& path, const std::optional<std::string>& note);
    // A compiler is named and is a program that can be run.
    bool CompilerRuns() const;

    QSettings& settings_;
    std::shared_ptr<PropellentLoader> loader_;
    QLineEdit* compilerPath_ = nullptr;
    QLineEdit* libraryFolder_ = nullptr;
    QComboBox* serialPort_ = nullptr;
    QCheckBox* loadToEeprom_ = nullptr;
    QLineEdit* externalLoader_ = nullptr;
    QLineEdit* editorFont_ = nullptr;
    QLabel* found_ = nullptr;
    QLabel* libraryHelp_ = nullptr;
    QLabel* compilerNote_ = nullptr;
    QString checkedPath_;  // the path the identity note below is for
    std::optional<std::string> identityNote_;
    bool checking_ = false;
    bool acceptWhenChecked_ = false;
    std::vector<std::pair<const QLineEdit*, QLabel*>> notes_;
    QLabel* portNote_ = nullptr;
    bool probing_ = false;
    bool probeAgain_ = false;
};

}  // namespace lumora::toolchain
