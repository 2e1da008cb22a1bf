/*
 * Reads and writes the toolchain settings and the editor's font file in a QSettings store, each
 * under a key in the "Toolchain" group. Every text read goes through ReadText, which accepts only
 * string values and cuts them to kMaxValueLength characters. The EEPROM flag accepts either a bool
 * value or the exact text "true". Writes store paths as strings and the flag as a bool under the
 * same keys, so a read right after a write sees the same values.
 */
#include "toolchain/toolchain_settings_store.h"

#include <QSettings>

namespace lumora::toolchain {

namespace {

// Longer than any path or command line a person types; a damaged file cannot hand more on.
constexpr qsizetype kMaxValueLength = 4096;

// Joins group and name with a slash, e.g. kSerialPortKey gives "Toolchain/SerialPort".
QString Key(const char* name) {
    return QLatin1String(kToolchainGroup) + QLatin1Char('/') + QLatin1String(name);
}

QString ReadText(const QSettings& settings, const char* name) {
    const QVariant value = settings.value(Key(name));
    // A missing key gives an invalid QVariant, whose type is not QString, so absent and wrongly
    // typed values alike read as empty.
    if (value.typeId() != QMetaType::QString) {
        return {};
    }
    return value.toString().left(kMaxValueLength);
}

std::string ReadUtf8(const QSettings& settings, const char* name) {
    // toStdString yields UTF-8, which is the encoding ToolchainSettings receives here.
    return ReadText(settings, name).toStdString();
}

}  // namespace

ToolchainSettings ReadToolchainSettings(const QSettings& settings) {
    ToolchainSettings toolchain;
    toolchain.compilerPath = ReadUtf8(settings, kCompilerPathKey);
    toolchain.libraryFolder = ReadUtf8(settings, kLibraryFolderKey);
    toolchain.serialPort = ReadUtf8(settings, kSerialPortKey);
    toolchain.externalLoader = ReadUtf8(settings, kExternalLoaderKey);
    const QVariant eeprom = settings.value(Key(kLoadToEepromKey));
    // Any other stored form counts as true only when its text is exactly "true"; "True", "1" or a
    // missing key all read false.
    toolchain.loadToEeprom = eeprom.typeId() == QMetaType::Bool
                                 ? eeprom.toBool()
                                 : eeprom.toString() == QStringLiteral("true");
    return toolchain;
}

void WriteToolchainSettings(QSettings& settings, const ToolchainSettings& toolchain) {
    // Stored as QString because ReadText accepts only string values.
    settings.setValue(Key(kCompilerPathKey), QString::fromStdString(toolchain.compilerPath));
    settings.setValue(Key(kLibraryFolderKey), QString::fromStdString(toolchain.libraryFolder));
    settings.setValue(Key(kSerialPortKey), QString::fromStdString(toolchain.serialPort));
    settings.setValue(Key(kLoadToEepromKey), toolchain.loadToEeprom);
    settings.setValue(Key(kExternalLoaderKey), QString::fromStdString(toolchain.externalLoader));
}

QString ReadEditorFontFile(const QSettings& settings) {
    return ReadText(settings, kEditorFontFileKey);
}

void WriteEditorFontFile(QSettings& settings, const QString& fontFile) {
    settings.setValue(Key(kEditorFontFileKey), fontFile);
}

}  // namespace lumora::toolchain
