// Feeds arbitrary typed values to the toolchain settings checks: compiler, library folder,
// serial port, loader command line, editor font file and the search path, separated by NUL
// bytes. A note appears only for a value that was given, quotes no more than it, and the same
// values give the same notes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "toolchain/toolchain_settings_check.h"

namespace {

using lumora::fuzz::Check;

constexpr std::size_t kFields = 6;

void CheckNote(const std::optional<std::string>& note, const std::string& value) {
    if (value.empty()) {
        Check(!note.has_value(), "a note for a value that was not given");
        return;
    }
    if (note) {
        Check(!note->empty() && note->size() <= value.size() + 128,
              "a note is empty or holds more than its value");
    }
}

bool SameNotes(const lumora::ToolchainSettingsNotes& a, const lumora::ToolchainSettingsNotes& b) {
    return a.compilerPath == b.compilerPath && a.libraryFolder == b.libraryFolder &&
           a.serialPort == b.serialPort && a.externalLoader == b.externalLoader &&
           a.editorFontFile == b.editorFontFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (fields.size() + 1 < kFields) {
        const std::size_t end = input.find('\0', begin);
        if (end == std::string_view::npos) {
            break;
        }
        fields.emplace_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    fields.emplace_back(input.substr(std::min(begin, input.size())));
    fields.resize(kFields);

    lumora::ToolchainSettings settings;
    settings.compilerPath = fields[0];
    settings.libraryFolder = fields[1];
    settings.serialPort = fields[2];
    settings.externalLoader = fields[3];
    const lumora::ToolchainSettingsNotes notes =
        lumora::CheckToolchainSettings(settings, fields[4], fields[5]);
    CheckNote(notes.compilerPath, fields[0]);
    CheckNote(notes.libraryFolder, fields[1]);
    CheckNote(notes.serialPort, fields[2]);
    CheckNote(notes.externalLoader, fields[3]);
    CheckNote(notes.editorFontFile, fields[4]);
    Check(SameNotes(notes, lumora::CheckToolchainSettings(settings, fields[4], fields[5])),
          "the same values gave other notes");
    return 0;
}
