/*
 * Checks the typed toolchain settings against the file system and gives one note per setting that
 * looks wrong, and separately checks that a compiler path answers a version query naming a Spin
 * compiler. TypeOf turns any status error into not_found, so every check branches on a single file
 * type. CheckProgram serves both the compiler path and a loader given with a slash. A loader
 * command line is reduced to its first word, unquoted, and then checked directly or searched along
 * the given search path split on colons. CheckCompilerIdentity runs the program through a query
 * passed in, so the process run can be replaced without changing the check.
 */
#include "toolchain/toolchain_settings_check.h"

#include "child_process.h"
#include "compiler_locator.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumora {

namespace {

namespace fs = std::filesystem;

// before "value" after, built by appending (no chains of temporaries).
std::string Note(std::string_view before, std::string_view value, std::string_view after) {
    std::string note;
    // Two more bytes than the three parts, for the two quote marks, so the appends never
    // reallocate.
    note.reserve(before.size() + value.size() + after.size() + 2);
    note.append(before);
    note.push_back('"');
    note.append(value);
    note.push_back('"');
    note.append(after);
    return note;
}

fs::file_type TypeOf(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Any error from status is reported as not_found, so a path that cannot be examined gets the
    // same note as a missing one.
    return error ? fs::file_type::not_found : status.type();
}

bool IsExecutableFile(const std::string& path) {
    // status follows symbolic links, so a link to an executable regular file passes; access then
    // checks execute permission for this process.
    return TypeOf(path) == fs::file_type::regular && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> CheckProgram(const std::string& path) {
    // Checks go from the plainest failure to the subtlest: missing, then a folder, then anything
    // else that is not an executable regular file, such as a device or a file without execute
    // permission.
    const fs::file_type type = TypeOf(path);
    if (type == fs::file_type::not_found) {
        return Note("There is no file ", path, ".");
    }
    if (type == fs::file_type::directory) {
        return Note("", path, " is a folder, not a program.");
    }
    if (!IsExecutableFile(path)) {
        return Note("", path, " is not an executable program.");
    }
    return std::nullopt;
}

// The program word of a loader command line: the first word, quotes removed.
std::string FirstWord(std::string_view line) {
    // A blank line gives npos, the loop never runs and the word is empty. Example: a"b c"d -p
    // gives ab cd, because the space inside the quotes is kept and the first unquoted space ends
    // the word; an unclosed quote takes the rest of the line.
    std::size_t i = line.find_first_not_of(" \t");
    std::string word;
    char quote = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word.push_back(c);
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            break;
        } else {
            word.push_back(c);
        }
    }
    return word;
}

bool FoundOnPath(const std::string& name, const std::string& searchPath) {
    std::size_t begin = 0;
    // Using <= lets the last entry be read when there is no trailing colon. Empty entries are
    // skipped rather than searched: "/usr/bin::/bin" checks only /usr/bin/NAME and /bin/NAME, and
    // an empty search path finds nothing.
    while (begin <= searchPath.size()) {
        std::size_t end = searchPath.find(':', begin);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        std::string candidate = searchPath.substr(begin, end - begin);
        if (!candidate.empty()) {
            candidate.push_back('/');
            candidate.append(name);
            if (IsExecutableFile(candidate)) {
                return true;
            }
        }
        begin = end + 1;
    }
    return false;
}

// Only ASCII A to Z change; other bytes, including those of UTF-8 sequences, pass through as they
// are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> RunCompilerVersionQuery(const std::string& program,
                                                   const std::string& argument) {
    // The query runs in "/" for at most 10 seconds and keeps up to 64 KiB of output; any end other
    // than kExited counts as no answer.
    propellent::ProcessLimits limits;
    limits.timeout = std::chrono::milliseconds(10000);
    limits.maxOutput = 64 * 1024;
    const propellent::ProcessResult run = propellent::RunProcess(program, {argument}, "/", limits);
    if (run.end != propellent::ProcessResult::End::kExited) {
        return std::nullopt;
    }
    return run.output;
}

std::optional<std::string> CheckCompilerIdentity(const std::string& compilerPath,
                                                 const CompilerVersionQuery& query) {
    if (compilerPath.empty()) {
        return std::nullopt;
    }
    if (std::optional<std::string> note = CheckProgram(compilerPath)) {
        return note;
    }
    // The argument depends only on what KindOf makes of the path, not on what the program turns
    // out to be.
    const bool flexSpin = propellent::KindOf(compilerPath) == propellent::CompilerKind::kFlexSpin;
    const std::optional<std::string> output = query(compilerPath, flexSpin ? "--version" : "-h");
    if (!output) {
        return Note("", compilerPath, " did not answer when asked its version.");
    }
    // Lowercasing lets any capitalisation match, and a name anywhere in the output is enough:
    // output containing "FastSpin Compiler" passes on "fastspin".
    const std::string answer = Lower(*output);
    for (const char* name : {"openspin", "flexspin", "fastspin"}) {
        if (answer.find(name) != std::string::npos) {
            return std::nullopt;
        }
    }
    return Note("", compilerPath,
                " is not a Spin compiler: asked its version, it names neither OpenSpin nor "
                "FlexSpin.");
}

ToolchainSettingsNotes CheckToolchainSettings(const ToolchainSettings& settings,
                                              const std::string& editorFontFile,
                                              const std::string& searchPath) {
    ToolchainSettingsNotes notes;
    // Each setting is checked only when it is non-empty, and independently of the others; a field
    // stays empty when its value is fine.
    if (!settings.compilerPath.empty()) {
        notes.compilerPath = CheckProgram(settings.compilerPath);
    }
    if (!settings.libraryFolder.empty()) {
        const fs::file_type type = TypeOf(settings.libraryFolder);
        if (type == fs::file_type::not_found) {
            notes.libraryFolder = Note("There is no folder ", settings.libraryFolder, ".");
        } else if (type != fs::file_type::directory) {
            notes.libraryFolder = Note("", settings.libraryFolder, " is not a folder.");
        }
    }
    if (!settings.serialPort.empty()) {
        // A serial port must be a character device; a regular file at that path is refused as not
        // a serial device.
        const fs::file_type type = TypeOf(settings.serialPort);
        if (type == fs::file_type::not_found) {
            notes.serialPort =
                Note("There is no port ", settings.serialPort, " now: is the adapter plugged in?");
        } else if (type != fs::file_type::character) {
            notes.serialPort = Note("", settings.serialPort, " is not a serial device.");
        }
    }
    if (!settings.externalLoader.empty()) {
        const std::string program = FirstWord(settings.externalLoader);
        if (program.empty()) {
            notes.externalLoader = std::string("The loader command line names no program.");
        } else if (program.find('/') != std::string::npos) {
            notes.externalLoader = CheckProgram(program);
        } else if (!FoundOnPath(program, searchPath)) {
            notes.externalLoader = Note("The loader program ", program, " is not on PATH.");
        }
    }
    if (!editorFontFile.empty()) {
        // Only the kind of file is checked; its contents are not read, so any regular file passes.
        const fs::file_type type = TypeOf(editorFontFile);
        if (type == fs::file_type::not_found) {
            notes.editorFontFile = Note("There is no file ", editorFontFile, ".");
        } else if (type != fs::file_type::regular) {
            notes.editorFontFile = Note("", editorFontFile, " is not a font file.");
        }
    }
    return notes;
}

}  // namespace lumora
